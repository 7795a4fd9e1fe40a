#include "ExactRewrite.h"

#include "DecimalFunctions.h"
#include "ExactNumber.h"
#include "OperatorRewrite.h"

#include <charconv>
#include <string>

namespace server::dialect {

namespace {

std::string functionName(const Node& node) {
    if (node.group)
        return {};
    if (node.token.kind == TokenKind::Raw)
        return node.token.text;
    return isKeyword(node) ? std::string() : upperName(node);
}

// The end of the call starting at i (f(…) or f(…) OVER (…)), or kNone.
size_t callEnd(const Seq& seq, size_t i) {
    if (i + 1 >= seq.size() || !seq[i + 1].group || functionName(seq[i]).empty())
        return kNone;
    return i + 3 < seq.size() && isWord(seq[i + 2], "OVER") && seq[i + 3].group ? i + 4 : i + 2;
}

bool isAggregate(const std::string& name) {
    return name == "SUM" || name == "AVG";
}

// Whether [begin, end) is one computed number: a call with an exact form (already taken or
// not), alone or in parentheses.
bool isComputed(const Seq& seq, size_t begin, size_t end) {
    if (end == begin + 1 && seq[begin].group && !isSubquery(seq[begin]))
        return isComputed(seq[begin].children, 0, seq[begin].children.size());
    if (callEnd(seq, begin) != end)
        return false;
    const std::string name = functionName(seq[begin]);
    return !exactForm(name).empty() || isExactForm(name);
}

// Gives the computed number in [begin, end) its exact form.
void takeExactForm(Seq& seq, size_t begin, size_t end) {
    if (end == begin + 1 && seq[begin].group) {
        takeExactForm(seq[begin].children, 0, seq[begin].children.size());
        return;
    }
    const std::string_view exact = exactForm(functionName(seq[begin]));
    if (!exact.empty())
        seq[begin] = raw(std::string(exact));
}

// A literal SQLite would read as a double that loses its digits (99999999999999999999,
// 0.12345678901234567891): its text, read exactly.
bool losesDigits(const Node& node) {
    if (node.group || node.token.kind != TokenKind::Number)
        return false;
    const std::string& text = node.token.text;
    const auto exact = ExactNumber::ofText(text);
    if (!exact)
        return false;
    if (text.find_first_of(".eE") == std::string::npos && exact->toInteger())
        return false;
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value); // whatever the locale
    const auto read = ExactNumber::ofDouble(value);
    return !read || read->compare(*exact) != 0;
}

void exactArguments(Seq& arguments) {
    size_t begin = 0;
    for (size_t i = 0; i <= arguments.size(); ++i) {
        if (i < arguments.size() && !isSymbol(arguments[i], ","))
            continue;
        if (isComputed(arguments, begin, i)) {
            takeExactForm(arguments, begin, i);
        } else if (i == begin + 1 && losesDigits(arguments[begin])) {
            Node text{
                {TokenKind::String, "'" + arguments[begin].token.text + "'", {}, {}}, {}, false};
            arguments[begin] = group({raw(kNumberFunction), group({std::move(text)})});
        }
        begin = i + 1;
    }
}

// Whether a node may stand before or after a comparison's operand without binding to it.
bool bounds(const Seq& seq, size_t i) {
    return i >= seq.size() || isSymbol(seq[i], ",") ||
           (!seq[i].group && seq[i].token.kind == TokenKind::Name && isKeyword(seq[i]));
}

// The operand of a comparison ending at end (exclusive), when it is a computed number.
size_t computedBefore(const Seq& seq, size_t end) {
    for (size_t span : {1, 2, 4}) {
        if (span > end)
            break;
        const size_t begin = end - span;
        if (isComputed(seq, begin, end) && (begin == 0 || bounds(seq, begin - 1)))
            return begin;
    }
    return kNone;
}

// The operand of a comparison starting at begin, when it is a computed number: its end.
size_t computedAfter(const Seq& seq, size_t begin) {
    if (begin >= seq.size())
        return kNone;
    const size_t end = seq[begin].group ? begin + 1 : callEnd(seq, begin);
    return end != kNone && isComputed(seq, begin, end) && bounds(seq, end) ? end : kNone;
}

Node wrappedCall(const char* function, Seq& seq, size_t begin, size_t end) {
    takeExactForm(seq, begin, end);
    Seq inside(std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(begin)),
               std::make_move_iterator(seq.begin() + static_cast<std::ptrdiff_t>(end)));
    return group({raw(function), group(std::move(inside))});
}

// Replaces [begin, end) by one node.
void replace(Seq& seq, size_t begin, size_t end, Node node) {
    seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(begin + 1),
              seq.begin() + static_cast<std::ptrdiff_t>(end));
    seq[begin] = std::move(node);
}

bool isOrdering(const Node& node) {
    return isSymbol(node, "<") || isSymbol(node, "<=") || isSymbol(node, ">") ||
           isSymbol(node, ">=");
}

bool isEquality(const Node& node) {
    return isSymbol(node, "=") || isSymbol(node, "<>") || isSymbol(node, "!=");
}

// c < x is c < ORA_ABOVE(x), c <= x is c <= ORA_BELOW(x), and so on; on the left side the
// other way round.
const char* boundFor(const Node& op, bool rightSide) {
    const bool less = isSymbol(op, "<") || isSymbol(op, ">=");
    return less == rightSide ? kAboveFunction : kBelowFunction;
}

void rewriteComparison(Seq& seq, size_t op) {
    const size_t right = computedAfter(seq, op + 1);
    const size_t left = computedBefore(seq, op);
    if (right == kNone && left == kNone)
        return;
    if (isEquality(seq[op])) {
        if (right != kNone)
            takeExactForm(seq, op + 1, right);
        if (left != kNone)
            takeExactForm(seq, left, op);
        return;
    }
    if (right != kNone && left != kNone) {
        takeExactForm(seq, left, op);
        takeExactForm(seq, op + 1, right);
        const auto at = [&](size_t i) { return seq.begin() + static_cast<std::ptrdiff_t>(i); };
        Seq arguments(std::make_move_iterator(at(left)), std::make_move_iterator(at(op)));
        arguments.push_back(symbol(","));
        arguments.insert(arguments.end(), std::make_move_iterator(at(op + 1)),
                         std::make_move_iterator(at(right)));
        Node comparison = std::move(seq[op]);
        seq.erase(at(left), at(right));
        seq.insert(at(left),
                   {raw(kCompareFunction), group(std::move(arguments)), std::move(comparison),
                    Node{{TokenKind::Number, "0", {}, {}}, {}, false}});
        return;
    }
    if (right != kNone)
        replace(seq, op + 1, right, wrappedCall(boundFor(seq[op], true), seq, op + 1, right));
    else
        replace(seq, left, op, wrappedCall(boundFor(seq[op], false), seq, left, op));
}

// c BETWEEN a AND b: a through ORA_ABOVE, b through ORA_BELOW (NOT BETWEEN too).
void rewriteBetween(Seq& seq, size_t between) {
    size_t lowEnd = computedAfter(seq, between + 1);
    if (lowEnd != kNone && lowEnd < seq.size() && isWord(seq[lowEnd], "AND")) {
        replace(seq, between + 1, lowEnd, wrappedCall(kAboveFunction, seq, between + 1, lowEnd));
        lowEnd = between + 2;
    } else {
        lowEnd = between + 1;
        while (lowEnd < seq.size() && !isWord(seq[lowEnd], "AND"))
            ++lowEnd;
    }
    if (lowEnd >= seq.size())
        return;
    const size_t high = lowEnd + 1;
    const size_t highEnd = computedAfter(seq, high);
    if (highEnd != kNone)
        replace(seq, high, highEnd, wrappedCall(kBelowFunction, seq, high, highEnd));
}

// SUM and AVG not read by another number function: their exact form, rounded as it leaves.
void roundLeavingAggregates(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const size_t end = callEnd(seq, i);
        if (end != kNone && isAggregate(functionName(seq[i])))
            replace(seq, i, end, wrappedCall(kNearestFunction, seq, i, end));
    }
}

void rewriteLevel(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const size_t end = callEnd(seq, i);
        if (end != kNone && readsExactNumbers(functionName(seq[i])))
            exactArguments(seq[i + 1].children);
    }
    for (size_t i = 0; i < seq.size(); ++i) {
        if (isWord(seq[i], "BETWEEN"))
            rewriteBetween(seq, i);
        else if (isEquality(seq[i]) || isOrdering(seq[i]))
            rewriteComparison(seq, i);
    }
    roundLeavingAggregates(seq);
    for (Node& node : seq)
        if (node.group)
            rewriteLevel(node.children);
}

} // namespace

void rewriteExactNumbers(Seq& seq) {
    rewriteLevel(seq);
}

} // namespace server::dialect
