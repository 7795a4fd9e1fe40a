#include "DecimalRewrite.h"

#include "DecimalFunctions.h"
#include "OperatorRewrite.h"
#include "platform/sql/DialectError.h"

#include <algorithm>
#include <charconv>
#include <string>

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

// Each operand of a run nests the run one call deeper: past this many, SQLite's parser (and
// every recursive pass over the tree) would run out of stack.
constexpr size_t kMaxOperands = 256;
// CASE inside CASE at one level, each rewritten on its own.
constexpr int kMaxCaseDepth = 128;

void moveInto(Seq& to, Seq& from, size_t begin, size_t end) {
    to.insert(to.end(), std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(begin)),
              std::make_move_iterator(from.begin() + static_cast<std::ptrdiff_t>(end)));
}

// Rewrites each run of operands joined by the given operators, starting at every operand
// start; operandEnd finds where one operand ends. combine folds the next operand into the run
// so far. The level is rebuilt in one pass: erasing and inserting in place would cost the
// square of its length.
template <typename OperandEnd, typename Combine>
void rewriteRuns(Seq& seq, OperandEnd operandEnd, bool (*isOperator)(const Node&),
                 Combine combine) {
    std::vector<bool> afterOperand(seq.size()); // read before any node is moved out of seq
    for (size_t j = 1; j < seq.size(); ++j)
        afterOperand[j] = endsOperand(seq[j - 1]);
    Seq out;
    out.reserve(seq.size());
    size_t i = 0;
    while (i < seq.size()) {
        size_t end = startsTerm(seq, i, afterOperand[i]) ? operandEnd(seq, i) : kNone;
        if (end == kNone) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        Seq run;
        moveInto(run, seq, i, end);
        size_t operands = 1;
        while (end < seq.size() && isOperator(seq[end])) {
            const size_t next = operandEnd(seq, end + 1);
            if (next == kNone)
                break;
            if (++operands > kMaxOperands)
                unsupported("expressão com mais de " + std::to_string(kMaxOperands) + " termos");
            Seq operand;
            moveInto(operand, seq, end + 1, next);
            combine(run, seq[end], std::move(operand));
            end = next;
        }
        append(out, std::move(run));
        i = end;
    }
    seq = std::move(out);
}

bool isProductOperator(const Node& node) {
    return isSymbol(node, "*") || isSymbol(node, "/");
}

bool isSumOperator(const Node& node) {
    return isSymbol(node, "+") || isSymbol(node, "-");
}

// Oracle has no integer division: 7 / 2 is 3.5.
void combineProduct(Seq& run, const Node& op, Seq factor) {
    if (isSymbol(op, "/")) {
        run = call(kDivideFunction, std::move(run), std::move(factor));
        return;
    }
    if (!isOne(factor)) {
        run = call(kMultiplyFunction, std::move(run), std::move(factor));
        return;
    }
    run.push_back(op);
    append(run, std::move(factor));
}

void combineSum(Seq& run, const Node& op, Seq term) {
    run =
        call(isSymbol(op, "+") ? kAddFunction : kSubtractFunction, std::move(run), std::move(term));
}

void rewriteArithmetic(Seq& seq, int caseDepth);

// CASE ... END stands at this level as one operand: its inside is rewritten on its own.
void rewriteCaseInsides(Seq& seq, int caseDepth) {
    if (std::none_of(seq.begin(), seq.end(), [](const Node& n) { return isWord(n, "CASE"); }))
        return;
    if (caseDepth >= kMaxCaseDepth)
        unsupported("mais de " + std::to_string(kMaxCaseDepth) + " níveis de CASE");
    Seq out;
    out.reserve(seq.size());
    size_t i = 0;
    while (i < seq.size()) {
        const size_t end = isWord(seq[i], "CASE") ? factorEnd(seq, i) : kNone;
        if (end == kNone) {
            out.push_back(std::move(seq[i++]));
            continue;
        }
        Seq inside;
        moveInto(inside, seq, i + 1, end - 1);
        rewriteArithmetic(inside, caseDepth + 1);
        out.push_back(std::move(seq[i]));
        append(out, std::move(inside));
        out.push_back(std::move(seq[end - 1]));
        i = end;
    }
    seq = std::move(out);
}

// The operands of a || chain, gathered into a call at this level, are rewritten on their own.
void rewriteConcatOperands(Seq& seq, int caseDepth) {
    for (size_t i = 0; i + 1 < seq.size(); ++i)
        if (!seq[i].group && seq[i].token.kind == TokenKind::Raw &&
            seq[i].token.text == kConcatFunction && seq[i + 1].group)
            rewriteArithmetic(seq[i + 1].children, caseDepth);
}

void rewriteArithmetic(Seq& seq, int caseDepth) {
    rewriteConcatOperands(seq, caseDepth);
    rewriteCaseInsides(seq, caseDepth);
    rewriteRuns(seq, factorEnd, isProductOperator, combineProduct);
    rewriteRuns(seq, termEnd, isSumOperator, combineSum);
}

} // namespace

void rewriteDecimalArithmetic(Seq& seq) {
    rewriteArithmetic(seq, 0);
}

} // namespace server::dialect
