#include "DecodeRewrite.h"

#include "DialectError.h"

namespace server::dialect {

namespace {

bool isPlainLiteral(const Seq& argument) {
    const auto literal = [](const Node& node) {
        return !node.group &&
               (node.token.kind == TokenKind::Number || node.token.kind == TokenKind::String);
    };
    if (argument.size() == 1)
        return literal(argument.front());
    return argument.size() == 2 && isSymbol(argument.front(), "-") &&
           argument.back().token.kind == TokenKind::Number;
}

bool isNull(const Seq& argument) {
    return argument.size() == 1 && isWord(argument.front(), "NULL");
}

Node caseOf(const std::vector<Seq>& arguments) {
    bool plain = true;
    for (size_t i = 1; i + 1 < arguments.size(); i += 2)
        plain = plain && isPlainLiteral(arguments[i]);
    const Node subject = wrapped(arguments[0]);
    // Plain literals: CASE subject WHEN s THEN r ..., the subject evaluated once.
    // Otherwise: CASE WHEN subject IS s THEN r ..., where NULL matches NULL.
    Seq expression{word("CASE")};
    if (plain)
        expression.push_back(subject);
    size_t i = 1;
    for (; i + 1 < arguments.size(); i += 2) {
        expression.push_back(word("WHEN"));
        if (!plain) {
            expression.push_back(subject);
            expression.push_back(word("IS"));
        }
        expression.push_back(isNull(arguments[i]) ? word("NULL") : wrapped(arguments[i]));
        expression.push_back(word("THEN"));
        expression.push_back(wrapped(arguments[i + 1]));
    }
    if (i < arguments.size()) {
        expression.push_back(word("ELSE"));
        expression.push_back(wrapped(arguments[i]));
    }
    expression.push_back(word("END"));
    return group(std::move(expression));
}

} // namespace

void rewriteDecode(Seq& seq) {
    for (size_t i = 0; i + 1 < seq.size(); ++i) {
        if (!isWord(seq[i], "DECODE") || !seq[i + 1].group)
            continue;
        const std::vector<Seq> arguments = splitCommas(seq[i + 1].children);
        for (const Seq& argument : arguments)
            if (argument.empty())
                throw DialectError("ORA-00936: expressão ausente em DECODE");
        if (arguments.size() < 3)
            throw DialectError("ORA-00938: argumentos insuficientes para a função DECODE");
        seq[i] = caseOf(arguments);
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i + 1));
    }
}

} // namespace server::dialect
