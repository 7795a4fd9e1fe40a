#include "OperatorRewrite.h"

#include "DialectError.h"

namespace server::dialect {

bool isSign(const Node& node) {
    return isSymbol(node, "-") || isSymbol(node, "+");
}

size_t factorEnd(const Seq& seq, size_t i) {
    if (i >= seq.size())
        return kNone;
    const Node& node = seq[i];
    if (isSign(node))
        return factorEnd(seq, i + 1);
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

bool startsTerm(const Seq& seq, size_t i) {
    if (isSign(seq[i]))
        return i == 0 || !endsOperand(seq[i - 1]);
    return !isSymbol(seq[i], "||") && factorEnd(seq, i) != kNone;
}

namespace {

void rewriteConcat(Seq& seq) {
    size_t i = 0;
    while (i < seq.size()) {
        if (!startsTerm(seq, i)) {
            ++i;
            continue;
        }
        size_t end = termEnd(seq, i);
        if (end == kNone) {
            ++i;
            continue;
        }
        if (end >= seq.size() || !isSymbol(seq[end], "||")) {
            i = end;
            continue;
        }
        std::vector<Seq> terms{Seq(seq.begin() + i, seq.begin() + end)};
        while (end < seq.size() && isSymbol(seq[end], "||")) {
            const size_t next = termEnd(seq, end + 1);
            if (next == kNone)
                throw DialectError("ORA-00936: expressão ausente após ||");
            terms.emplace_back(seq.begin() + end + 1, seq.begin() + next);
            end = next;
        }
        seq.erase(seq.begin() + i, seq.begin() + end);
        seq.insert(seq.begin() + i, {raw(kConcatFunction), group(joinSeq(terms, symbol(",")))});
        i += 2;
    }
}

void rewriteDivision(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        if (!isSymbol(seq[i], "/"))
            continue;
        seq.insert(seq.begin() + i,
                   {symbol("*"), Node{{TokenKind::Number, "1.0", {}, {}}, {}, false}});
        i += 2;
    }
}

} // namespace

void rewriteOperators(Seq& seq) {
    rewriteConcat(seq);
    rewriteDivision(seq);
}

} // namespace server::dialect
