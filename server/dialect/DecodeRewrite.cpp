#include "DecodeRewrite.h"

#include "platform/sql/DialectError.h"

#include <algorithm>

namespace server::dialect {

namespace {

bool isNull(const Seq& argument) {
    return argument.size() == 1 && isWord(argument.front(), "NULL");
}

size_t nodeCount(const Seq& seq) {
    size_t count = seq.size();
    for (const Node& node : seq)
        if (node.group)
            count += nodeCount(node.children);
    return count;
}

// Every WHEN of the NULL-safe form repeats the subject: nested in subjects, that would grow
// without bound.
void spend(DecodeBudget& budget, size_t nodes) {
    if (nodes > budget.nodesLeft)
        unsupported("DECODE aninhado que se expande demais");
    budget.nodesLeft -= nodes;
}

Node caseOf(std::vector<Seq> arguments, DecodeBudget& budget) {
    bool plain = true;
    for (size_t i = 1; i + 1 < arguments.size(); i += 2)
        plain = plain && isPlainLiteral(arguments[i]);
    Node subject = wrapped(std::move(arguments[0]));
    // Plain literals: CASE subject WHEN s THEN r ..., the subject evaluated once.
    // Otherwise: CASE WHEN subject IS s THEN r ..., where NULL matches NULL.
    Seq expression{word("CASE")};
    if (plain)
        expression.push_back(std::move(subject));
    else
        spend(budget,
              (arguments.size() / 2) * (1 + (subject.group ? nodeCount(subject.children) : 0)));
    size_t i = 1;
    for (; i + 1 < arguments.size(); i += 2) {
        expression.push_back(word("WHEN"));
        if (!plain) {
            expression.push_back(subject);
            expression.push_back(word("IS"));
        }
        expression.push_back(isNull(arguments[i]) ? word("NULL")
                                                  : wrapped(std::move(arguments[i])));
        expression.push_back(word("THEN"));
        expression.push_back(wrapped(std::move(arguments[i + 1])));
    }
    if (i < arguments.size()) {
        expression.push_back(word("ELSE"));
        expression.push_back(wrapped(std::move(arguments[i])));
    }
    expression.push_back(word("END"));
    return group(std::move(expression));
}

} // namespace

void rewriteDecode(Seq& seq, DecodeBudget& budget) {
    if (std::none_of(seq.begin(), seq.end(), [](const Node& n) { return isWord(n, "DECODE"); }))
        return;
    Seq out;
    out.reserve(seq.size());
    for (size_t i = 0; i < seq.size(); ++i) {
        if (i + 1 >= seq.size() || !isWord(seq[i], "DECODE") || !seq[i + 1].group) {
            out.push_back(std::move(seq[i]));
            continue;
        }
        std::vector<Seq> arguments = splitCommas(std::move(seq[i + 1].children));
        for (const Seq& argument : arguments)
            if (argument.empty())
                throw DialectError("ORA-00936: expressão ausente em DECODE");
        if (arguments.size() < 3)
            throw DialectError("ORA-00938: argumentos insuficientes para a função DECODE");
        out.push_back(caseOf(std::move(arguments), budget));
        ++i;
    }
    seq = std::move(out);
}

} // namespace server::dialect
