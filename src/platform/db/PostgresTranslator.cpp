#include "PostgresTranslator.h"

#include "PostgresRewrites.h"
#include "platform/sql/ConnectByRewrite.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/OuterJoinRewrite.h"

#include <optional>

namespace platform::db {

using namespace platform::sql;

namespace {

// What a block that does nothing runs.
const char* const kNoOperation = "SELECT NULL WHERE FALSE";

std::string translateSql(Seq seq) {
    const Node& first = seq.front();
    if (isWord(first, "DELETE")) {
        if (seq.size() < 2 || !isWord(seq[1], "FROM"))
            seq.insert(seq.begin() + 1, word("FROM"));
    } else if (!isWord(first, "SELECT") && !isWord(first, "WITH") && !isWord(first, "INSERT") &&
               !isWord(first, "UPDATE") && !isSubquery(first)) {
        unsupported(constructName(first));
    }
    postgres::rewriteNames(seq);
    int cteNumber = 0;
    int subqueryNumber = 0;
    forEachSeqBottomUp(seq, [&](Seq& level) {
        forEachSelectBlock(level, [&](SelectBlock& block) {
            rewriteConnectBy(block, cteNumber);
            rewriteOuterJoins(block);
            postgres::nameFromSubqueries(block, subqueryNumber);
            postgres::crossJoinCommas(block);
            nameBareCalls(block);
        });
    });
    forEachSeqBottomUp(seq, [](Seq& level) {
        postgres::rewriteDecode(level);
        postgres::rewriteConcatenation(level);
    });
    return render(seq);
}

void rejectNamedArguments(const Seq& seq) {
    for (const Node& node : seq) {
        if (isSymbol(node, "=>"))
            unsupported("argumento nomeado (=>)");
        if (node.group)
            rejectNamedArguments(node.children);
    }
}

// A procedure of a block: CALL name(arguments), the name as PostgreSQL spells it.
std::string translateCall(Seq call) {
    if (call.empty() || call.front().token.kind != TokenKind::Name || isKeyword(call.front()) ||
        call.size() > 2 || (call.size() == 2 && !call[1].group))
        unsupported("chamada de procedimento");
    rejectNamedArguments(call);
    if (call.size() == 1)
        call.push_back(group({}));
    postgres::rewriteNames(call);
    forEachSeqBottomUp(call, [](Seq& level) {
        postgres::rewriteDecode(level);
        postgres::rewriteConcatenation(level);
    });
    Seq statement{word("CALL")};
    append(statement, std::move(call));
    return render(statement);
}

void translateBlockStatement(Seq statement, std::vector<std::string>& steps) {
    const Node& first = statement.front();
    if (isWord(first, "INSERT") || isWord(first, "UPDATE") || isWord(first, "DELETE"))
        steps.push_back(translateSql(std::move(statement)));
    else if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK") ||
             (statement.size() == 1 && isWord(first, "NULL")))
        return;
    else if (statement.size() > 1 && isSymbol(statement[1], ":="))
        unsupported("atribuição (:=)");
    else if (first.token.kind == TokenKind::Name && !isKeyword(first))
        steps.push_back(translateCall(std::move(statement)));
    else
        unsupported(constructName(first) + " dentro de bloco PL/SQL");
}

std::vector<std::string> translateBlock(Seq seq) {
    if (isSymbol(seq.back(), ";"))
        seq.pop_back();
    size_t end = seq.size();
    if (end >= 2 && isWord(seq[end - 1], "END"))
        end -= 1;
    else
        throw DialectError("ORA-06550: bloco PL/SQL sem END");
    std::vector<std::string> steps;
    const Seq body(seq.begin() + 1, seq.begin() + static_cast<std::ptrdiff_t>(end));
    for (Seq& statement : splitSeq(body, [](const Node& n) { return isSymbol(n, ";"); }))
        if (!statement.empty())
            translateBlockStatement(std::move(statement), steps);
    if (steps.empty())
        steps.emplace_back(kNoOperation);
    return steps;
}

// SET ROLE role IDENTIFIED BY password: the server checks the password (korva.verifica_papel,
// which fails as Oracle does on a wrong one) before the role is set. Role and password go as
// parameters, so that no statement text (nor the server's log of a failed one) holds them.
std::optional<PostgresTranslation> translateSetRole(const std::vector<Token>& tokens) {
    const auto isName = [&](size_t i, std::string_view upper) {
        return i < tokens.size() && tokens[i].kind == TokenKind::Name &&
               toUpperAscii(tokens[i].text) == upper;
    };
    if (!isName(0, "SET") || !isName(1, "ROLE"))
        return std::nullopt;
    size_t count = tokens.size();
    if (count > 0 && tokens.back().kind == TokenKind::Symbol && tokens.back().text == ";")
        --count;
    if (count < 3 || tokens[2].kind != TokenKind::Name || tokens[2].parts.size() != 1)
        unsupported("SET ROLE sem um papel identificado");
    const NamePart& rolePart = tokens[2].parts.front();
    const std::string role = rolePart.quoted ? rolePart.text : toUpperAscii(rolePart.text);
    if (role == "NONE" || role == "ALL" || (count > 3 && !isName(3, "IDENTIFIED")))
        unsupported("SET ROLE sem IDENTIFIED BY");
    if (count != 3 && (count != 6 || !isName(4, "BY") || tokens[5].kind != TokenKind::Name ||
                       tokens[5].parts.size() != 1))
        throw DialectError("ORA-01979: senha ausente ou inválida para a atribuição '" + role + "'");
    // PostgreSQL folds an unquoted name to lower case; a quoted one in mixed case is kept.
    std::string pgRole = role;
    if (toUpperAscii(role) == role)
        for (char& c : pgRole)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
    std::string quotedRole = "\"";
    for (char c : pgRole)
        quotedRole += c == '"' ? std::string("\"\"") : std::string(1, c);
    PostgresTranslation translation;
    translation.steps = {"SELECT korva.verifica_papel(:KORVA_PAPEL, :KORVA_SENHA)",
                         "SET ROLE " + quotedRole + "\""};
    translation.cacheable = false;
    translation.texts = {{"KORVA_PAPEL", role},
                         {"KORVA_SENHA", count == 6 ? tokens[5].parts.front().text : ""}};
    return translation;
}

} // namespace

PostgresTranslation translateForPostgres(std::string_view oracleSql) {
    std::vector<Token> tokens;
    try {
        tokens = tokenize(oracleSql);
    } catch (const DialectError&) {
        // The text of a SET ROLE holds a password: no message may quote it.
        if (toUpperAscii(oracleSql.substr(0, 16)).find("ROLE") != std::string::npos)
            throw DialectError("ORA-01979: senha ausente ou inválida para a atribuição");
        throw;
    }
    if (auto role = translateSetRole(tokens))
        return std::move(*role);
    Seq seq = buildTree(tokens);
    if (seq.empty())
        throw DialectError("ORA-00900: comando SQL vazio");
    const Node& first = seq.front();
    if (isWord(first, "BEGIN"))
        return {translateBlock(std::move(seq)), true, {}};
    if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK"))
        return {{toUpperAscii(first.token.text)}, true, {}};
    if (isWord(first, "CALL") && seq.size() > 1)
        return {{translateCall(Seq(seq.begin() + 1, seq.end()))}, true, {}};
    return {{translateSql(std::move(seq))}, true, {}};
}

} // namespace platform::db
