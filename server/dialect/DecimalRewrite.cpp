#include "DecimalRewrite.h"

#include "DecimalFunctions.h"
#include "OperatorRewrite.h"

#include <charconv>

namespace server::dialect {

namespace {

bool isOne(const Seq& factor) {
    if (factor.size() != 1 || factor[0].group || factor[0].token.kind != TokenKind::Number)
        return false;
    const std::string& text = factor[0].token.text;
    double value = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
    return read.ec == std::errc() && read.ptr == text.data() + text.size() && value == 1;
}

Seq call(const char* function, Seq left, Seq right) {
    return {raw(function), group(joinSeq({std::move(left), std::move(right)}, symbol(",")))};
}

// Rewrites each run of operands joined by the given operators, starting at every operand
// start; operandEnd finds where one operand ends. combine folds the next operand into the run
// so far and tells whether it rewrote anything.
template <typename OperandEnd, typename Combine>
void rewriteRuns(Seq& seq, OperandEnd operandEnd, bool (*isOperator)(const Node&),
                 Combine combine) {
    size_t i = 0;
    while (i < seq.size()) {
        size_t end = startsTerm(seq, i) ? operandEnd(seq, i) : kNone;
        if (end == kNone) {
            ++i;
            continue;
        }
        Seq run(seq.begin() + static_cast<std::ptrdiff_t>(i),
                seq.begin() + static_cast<std::ptrdiff_t>(end));
        bool rewritten = false;
        while (end < seq.size() && isOperator(seq[end])) {
            const size_t next = operandEnd(seq, end + 1);
            if (next == kNone)
                break;
            Seq operand(seq.begin() + static_cast<std::ptrdiff_t>(end + 1),
                        seq.begin() + static_cast<std::ptrdiff_t>(next));
            rewritten |= combine(run, seq[end], std::move(operand));
            end = next;
        }
        if (!rewritten) {
            i = end;
            continue;
        }
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i),
                  seq.begin() + static_cast<std::ptrdiff_t>(end));
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(i), run.begin(), run.end());
        i += run.size();
    }
}

bool isProductOperator(const Node& node) {
    return isSymbol(node, "*") || isSymbol(node, "/");
}

bool isSumOperator(const Node& node) {
    return isSymbol(node, "+") || isSymbol(node, "-");
}

bool combineProduct(Seq& run, const Node& op, Seq factor) {
    if (isSymbol(op, "*") && !isOne(factor)) {
        run = call(kMultiplyFunction, std::move(run), std::move(factor));
        return true;
    }
    run.push_back(op);
    append(run, std::move(factor));
    return false;
}

bool combineSum(Seq& run, const Node& op, Seq term) {
    run =
        call(isSymbol(op, "+") ? kAddFunction : kSubtractFunction, std::move(run), std::move(term));
    return true;
}

// CASE ... END stands at this level as one operand: its inside is rewritten on its own.
void rewriteCaseInsides(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!isWord(seq[i], "CASE"))
            continue;
        const size_t end = factorEnd(seq, i);
        if (end == kNone)
            return;
        const auto first = seq.begin() + static_cast<std::ptrdiff_t>(i + 1);
        const auto last = seq.begin() + static_cast<std::ptrdiff_t>(end - 1);
        Seq inside(first, last);
        rewriteDecimalArithmetic(inside);
        seq.erase(first, last);
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(i + 1), inside.begin(), inside.end());
        i += inside.size() + 1;
    }
}

} // namespace

void rewriteDecimalArithmetic(Seq& seq) {
    rewriteCaseInsides(seq);
    rewriteRuns(seq, factorEnd, isProductOperator, combineProduct);
    rewriteRuns(seq, termEnd, isSumOperator, combineSum);
}

} // namespace server::dialect
