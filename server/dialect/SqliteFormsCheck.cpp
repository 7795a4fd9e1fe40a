#include "SqliteFormsCheck.h"

#include "NumberFormat.h"
#include "platform/sql/DialectError.h"

namespace server::dialect {

namespace {

[[noreturn]] void refuse(const std::string& message) {
    throw DialectError(message);
}

bool isString(const Seq& seq, size_t i) {
    return i < seq.size() && !seq[i].group && seq[i].token.kind == TokenKind::String;
}

bool isNumber(const Seq& seq, size_t i) {
    return i < seq.size() && !seq[i].group && seq[i].token.kind == TokenKind::Number;
}

bool wordAt(const Seq& seq, size_t i, std::string_view upperWord) {
    return i < seq.size() && isWord(seq[i], upperWord);
}

// Counts characters, not bytes, of a UTF-8 text.
size_t characters(const std::string& text) {
    size_t count = 0;
    for (const char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

void checkGroupBy(const Seq& seq, size_t by) {
    for (size_t i = by + 1; i < seq.size(); ++i) {
        if (isKeyword(seq[i]))
            return;
        const bool itemStart = i == by + 1 || isSymbol(seq[i - 1], ",");
        const bool itemEnd =
            i + 1 >= seq.size() || isSymbol(seq[i + 1], ",") || isKeyword(seq[i + 1]);
        if (itemStart && itemEnd && isNumber(seq, i))
            unsupported("GROUP BY " + seq[i].token.text +
                        " (o Oracle agrupa pela constante, não pela coluna dessa posição)");
    }
}

void checkNode(const Seq& seq, size_t i) {
    const Node& node = seq[i];
    if (node.group) {
        if (!node.children.empty() && isWord(node.children.front(), "VALUES"))
            refuse("ORA-00928: palavra-chave SELECT ausente: (VALUES …) não existe no Oracle");
        if (node.children.empty() && i > 0 && isWord(seq[i - 1], "IN"))
            refuse("ORA-00936: expressão ausente: IN () sem valores");
        return;
    }
    if (isWord(node, "INDEXED") &&
        (wordAt(seq, i + 1, "BY") || (i > 0 && isWord(seq[i - 1], "NOT"))))
        refuse("ORA-00933: comando SQL não terminado corretamente: " +
               std::string(wordAt(seq, i + 1, "BY") ? "INDEXED BY" : "NOT INDEXED") +
               " não existe no Oracle");
    if (isWord(node, "COLLATE") && i > 0 && endsOperand(seq[i - 1]))
        refuse("ORA-00933: comando SQL não terminado corretamente: COLLATE " +
               (i + 1 < seq.size() ? render(Seq{seq[i + 1]}) : std::string()) +
               " não existe no Oracle");
    if (isWord(node, "ON") && wordAt(seq, i + 1, "CONFLICT"))
        refuse("ORA-00933: comando SQL não terminado corretamente: ON CONFLICT não existe no "
               "Oracle");
    if (isWord(node, "RETURNING") && i > 0 && endsOperand(seq[i - 1])) {
        for (size_t k = i + 1; k < seq.size(); ++k)
            if (isWord(seq[k], "INTO"))
                unsupported("RETURNING … INTO");
        refuse("ORA-00925: palavra-chave INTO ausente: RETURNING sem INTO");
    }
    if (isWord(node, "ESCAPE") && isString(seq, i + 1) &&
        characters(stringValue(seq[i + 1].token.text)) != 1)
        refuse("ORA-01425: o caractere de escape deve ser uma string de caracteres de "
               "comprimento 1");
    if (isWord(node, "NTILE") && i + 1 < seq.size() && seq[i + 1].group) {
        const Seq& arguments = seq[i + 1].children;
        const bool negative = !arguments.empty() && isSymbol(arguments.front(), "-");
        if (arguments.size() == (negative ? 2u : 1u) && isNumber(arguments, negative ? 1 : 0)) {
            const std::optional<OracleNumber> n = parseNumber(arguments.back().token.text);
            if (negative || !n || n->toDouble() < 1)
                refuse("ORA-01428: argumento '" + render(arguments) + "' está fora do intervalo");
        }
    }
    if (isSymbol(node, "+") && isString(seq, i + 1) && (i == 0 || !endsOperand(seq[i - 1])) &&
        !parseNumber(stringValue(seq[i + 1].token.text)))
        refuse("ORA-01722: número inválido: +" + seq[i + 1].token.text);
    if (isWord(node, "GROUP") && wordAt(seq, i + 1, "BY"))
        checkGroupBy(seq, i + 1);
}

void checkLevel(const Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        checkNode(seq, i);
        if (seq[i].group)
            checkLevel(seq[i].children);
    }
}

} // namespace

void refuseSqliteOnlyForms(const Seq& statement) {
    // DDL passes to SQLite as written, for fixtures.
    if (!statement.empty() &&
        (isWord(statement.front(), "CREATE") || isWord(statement.front(), "DROP") ||
         isWord(statement.front(), "ALTER")))
        return;
    checkLevel(statement);
}

} // namespace server::dialect
