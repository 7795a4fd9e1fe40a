#include "OperatorRewrite.h"

#include "platform/sql/DialectError.h"

#include <algorithm>

namespace server::dialect {

bool isSign(const Node& node) {
    return isSymbol(node, "-") || isSymbol(node, "+");
}

size_t factorEnd(const Seq& seq, size_t i) {
    while (i < seq.size() && isSign(seq[i]))
        ++i;
    if (i >= seq.size())
        return kNone;
    const Node& node = seq[i];
    if (isWord(node, "CASE")) {
        int depth = 0;
        for (size_t j = i; j < seq.size(); ++j) {
            if (isWord(seq[j], "CASE"))
                ++depth;
            else if (isWord(seq[j], "END") && --depth == 0)
                return j + 1;
        }
        return kNone;
    }
    if (node.group)
        return i + 1;
    switch (node.token.kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Param:
        return i + 1;
    case TokenKind::Name:
    case TokenKind::Raw:
        if (isKeyword(node))
            return kNone;
        if (i + 1 >= seq.size() || !seq[i + 1].group)
            return i + 1;
        // An analytic call, f(...) OVER (...), is one operand.
        return i + 3 < seq.size() && isWord(seq[i + 2], "OVER") && seq[i + 3].group ? i + 4 : i + 2;
    case TokenKind::Symbol:
        return kNone;
    }
    return kNone;
}

size_t termEnd(const Seq& seq, size_t i) {
    size_t end = factorEnd(seq, i);
    while (end != kNone && end < seq.size() && (isSymbol(seq[end], "*") || isSymbol(seq[end], "/")))
        end = factorEnd(seq, end + 1);
    return end;
}

bool startsTerm(const Seq& seq, size_t i, bool afterOperand) {
    if (isSign(seq[i]))
        return !afterOperand;
    return !isSymbol(seq[i], "||") && factorEnd(seq, i) != kNone;
}

bool startsTerm(const Seq& seq, size_t i) {
    return startsTerm(seq, i, i > 0 && endsOperand(seq[i - 1]));
}

namespace {

void moveRange(Seq& from, size_t begin, size_t end, Seq& to) {
    to.insert(to.end(), std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(begin)),
              std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(end)));
}

// Rebuilt in one pass: erasing and inserting in place costs the square of the level's length.
void rewriteConcat(Seq& seq) {
    if (std::none_of(seq.begin(), seq.end(), [](const Node& n) { return isSymbol(n, "||"); }))
        return;
    // Read before any node is moved out of seq.
    std::vector<bool> endsOperandAt(seq.size());
    for (size_t j = 0; j < seq.size(); ++j)
        endsOperandAt[j] = endsOperand(seq[j]);
    Seq out;
    out.reserve(seq.size());
    size_t i = 0;
    while (i < seq.size()) {
        const bool afterOperand = i > 0 && endsOperandAt[i - 1];
        const size_t end = startsTerm(seq, i, afterOperand) ? termEnd(seq, i) : kNone;
        if (end == kNone) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        if (end >= seq.size() || !isSymbol(seq[end], "||")) {
            moveRange(seq, i, end, out);
            i = end;
            continue;
        }
        std::vector<Seq> terms(1);
        moveRange(seq, i, end, terms.back());
        size_t at = end;
        while (at < seq.size() && isSymbol(seq[at], "||")) {
            const size_t next = termEnd(seq, at + 1);
            if (next == kNone)
                throw DialectError("ORA-00936: expressão ausente após ||");
            terms.emplace_back();
            moveRange(seq, at + 1, next, terms.back());
            at = next;
        }
        Seq arguments;
        for (Seq& term : terms) {
            if (!arguments.empty())
                arguments.push_back(symbol(","));
            append(arguments, std::move(term));
        }
        out.push_back(raw(kConcatFunction));
        out.push_back(group(std::move(arguments)));
        i = at;
    }
    seq = std::move(out);
}

} // namespace

void rewriteOperators(Seq& seq) {
    rewriteConcat(seq);
}

} // namespace server::dialect
