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

// The parameter of a comparison at i, or seq.size() when none is there.
size_t comparedParameter(const Seq& seq, size_t i) {
    if (i + 2 >= seq.size())
        return seq.size();
    if (isWord(seq[i], "CASE") && isKind(seq[i + 1], TokenKind::Param) &&
        isWord(seq[i + 2], "WHEN"))
        return i + 1;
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
