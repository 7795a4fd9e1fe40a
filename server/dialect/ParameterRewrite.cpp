#include "ParameterRewrite.h"

namespace server::dialect {

namespace {

bool isEquality(const Node& node) {
    return isSymbol(node, "=") || isSymbol(node, "<>") || isSymbol(node, "!=") ||
           isSymbol(node, "^=");
}

bool isKind(const Node& node, TokenKind kind) {
    return !node.group && node.token.kind == kind;
}

// A comparison standing alone between keywords (or the ends of its level): nothing binds it
// to an operator around it.
bool standsAlone(const Seq& seq, size_t begin, size_t end) {
    return (begin == 0 || isKeyword(seq[begin - 1])) && (end == seq.size() || isKeyword(seq[end]));
}

// Whether every WHEN of the CASE at i (not those of a CASE inside it) compares with a number: a
// column or an expression there would give the parameter its affinity, which takes the REAL
// 1.0 for the text '1.0'.
bool comparesOnlyNumbers(const Seq& seq, size_t i) {
    int depth = 0;
    for (size_t at = i; at < seq.size(); ++at) {
        if (isWord(seq[at], "CASE"))
            ++depth;
        else if (isWord(seq[at], "END") && --depth == 0)
            return true;
        else if (depth == 1 && isWord(seq[at], "WHEN") &&
                 !(at + 2 < seq.size() && isKind(seq[at + 1], TokenKind::Number) &&
                   isWord(seq[at + 2], "THEN")))
            return false;
    }
    return false;
}

// The parameter of a comparison at i, or seq.size() when none is there.
size_t comparedParameter(const Seq& seq, size_t i) {
    if (i + 2 >= seq.size())
        return seq.size();
    if (isWord(seq[i], "CASE") && isKind(seq[i + 1], TokenKind::Param) &&
        isWord(seq[i + 2], "WHEN"))
        return comparesOnlyNumbers(seq, i) ? i + 1 : seq.size();
    if (!isEquality(seq[i + 1]) || !standsAlone(seq, i, i + 3))
        return seq.size();
    if (isKind(seq[i], TokenKind::Param) && isKind(seq[i + 2], TokenKind::Number))
        return i;
    if (isKind(seq[i], TokenKind::Number) && isKind(seq[i + 2], TokenKind::Param))
        return i + 2;
    return seq.size();
}

} // namespace

void rewriteParameterComparisons(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const size_t at = comparedParameter(seq, i);
        if (at == seq.size())
            continue;
        Node parameter = std::move(seq[at]);
        seq[at] = raw(kComparandFunction);
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(at) + 1,
                   group({std::move(parameter)}));
        i = at + 1;
    }
}

} // namespace server::dialect
