#include "StatementTranslator.h"

#include "DecimalRewrite.h"
#include "DecodeRewrite.h"
#include "ExactRewrite.h"
#include "HierarchyRewrite.h"
#include "ImplicitConversion.h"
#include "NameRewrite.h"
#include "OperatorRewrite.h"
#include "OracleFormsRewrite.h"
#include "OracleStrictness.h"
#include "OrderByRewrite.h"
#include "ParameterRewrite.h"
#include "RoutineRegistry.h"
#include "SessionNls.h"
#include "SetRole.h"
#include "SqliteFormsCheck.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/OuterJoinRewrite.h"

namespace server::dialect {

namespace {

// What a statement that does nothing in SQLite (COMMIT in autocommit mode, an empty block) runs.
const char* const kNoOperation = "SELECT NULL WHERE 0";

bool isAlias(const Seq& seq, size_t i) {
    return i < seq.size() && !seq[i].group && seq[i].token.kind == TokenKind::Name &&
           !isKeyword(seq[i]);
}

// SQLite wants FROM after DELETE, and AS before the alias of DELETE's and UPDATE's table.
void fixDmlTarget(Seq& seq) {
    size_t table = 1;
    if (isWord(seq.front(), "DELETE")) {
        if (seq.size() < 2 || !isWord(seq[1], "FROM"))
            seq.insert(seq.begin() + 1, word("FROM"));
        table = 2;
    }
    if (isAlias(seq, table + 1))
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(table + 1), word("AS"));
}

// labelled: a query, whose expression columns take the names Oracle gives them.
std::string translateSql(Seq seq, bool labelled = true) {
    const Node& first = seq.front();
    if (isWord(first, "DELETE") || isWord(first, "UPDATE"))
        fixDmlTarget(seq);
    else if (!isWord(first, "SELECT") && !isWord(first, "WITH") && !isWord(first, "INSERT") &&
             !isSubquery(first))
        unsupported(constructName(first));

    const std::vector<std::string> labels =
        labelled ? expressionLabels(seq) : std::vector<std::string>{};
    rewriteOracleForms(seq);
    forEachSeqBottomUp(seq, [](Seq& level) {
        checkSetOperationTypes(level);
        typeDecodeResults(level);
        convertTextLiterals(level);
    });
    rewriteNames(seq);
    int cteNumber = 0;
    forEachSeqBottomUp(seq, [&](Seq& level) {
        forEachSelectBlock(level, [&](SelectBlock& block) {
            rewriteHierarchy(block, cteNumber);
            rewriteOuterJoins(block);
            nameBareCalls(block);
        });
        rewriteOrderBy(level);
    });
    DecodeBudget budget;
    forEachSeqBottomUp(seq, [&budget](Seq& level) {
        rewriteDecode(level, budget);
        rewriteOperators(level);
        rewriteDecimalArithmetic(level);
    });
    rewriteExactNumbers(seq);
    // After DECODE, whose CASEs compare their subjects.
    forEachSeqBottomUp(seq, rewriteParameterComparisons);
    applyLabels(seq, labels);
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

// A procedure call of a block: SELECT "ROUTINE"(arguments).
std::string translateCall(const Seq& call) {
    const std::string name = upperName(call.front());
    if (!isRoutine(name))
        throw DialectError("ORA-06550: PLS-00201: o identificador '" + name +
                           "' deve ser declarado");
    rejectNamedArguments(call);
    Seq select{word("SELECT")};
    append(select, call);
    return translateSql(std::move(select), false);
}

void translateBlockStatement(const Seq& statement, std::vector<std::string>& steps) {
    const Node& first = statement.front();
    if (isWord(first, "INSERT") || isWord(first, "UPDATE") || isWord(first, "DELETE")) {
        steps.push_back(translateSql(statement));
    } else if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK") ||
               (statement.size() == 1 && isWord(first, "NULL"))) {
        return;
    } else if (isWord(first, "SELECT")) {
        unsupported("SELECT dentro de bloco PL/SQL");
    } else if (first.token.kind == TokenKind::Name && !isKeyword(first) &&
               (statement.size() == 1 || (statement.size() == 2 && statement[1].group))) {
        steps.push_back(translateCall(statement));
    } else if (statement.size() > 1 && isSymbol(statement[1], ":=")) {
        unsupported("atribuição (:=)");
    } else {
        unsupported(constructName(first));
    }
}

std::vector<std::string> translateBlock(Seq seq) {
    if (isSymbol(seq.back(), ";"))
        seq.pop_back();
    size_t end = seq.size();
    if (end >= 2 && isWord(seq[end - 1], "END"))
        end -= 1;
    else if (end >= 3 && isWord(seq[end - 2], "END") && !isKeyword(seq[end - 1]))
        end -= 2;
    else
        throw DialectError("ORA-06550: bloco PL/SQL sem END");
    std::vector<std::string> steps;
    const Seq body(seq.begin() + 1, seq.begin() + static_cast<std::ptrdiff_t>(end));
    for (const Seq& statement : splitSeq(body, [](const Node& n) { return isSymbol(n, ";"); }))
        if (!statement.empty())
            translateBlockStatement(statement, steps);
    if (steps.empty())
        steps.emplace_back(kNoOperation);
    return steps;
}

} // namespace

Translation translateStatement(std::string_view oracleSql) {
    if (std::optional<std::string> role = translateSetRole(oracleSql))
        return {{*role}, false};
    Seq seq = buildTree(tokenize(oracleSql));
    if (seq.empty())
        throw DialectError("ORA-00900: comando SQL vazio");
    checkOracleStrictness(seq);
    refuseSqliteOnlyForms(seq);
    const Node& first = seq.front();
    if (isWord(first, "BEGIN"))
        return {translateBlock(std::move(seq)), true};
    if (isWord(first, "DECLARE"))
        unsupported("DECLARE");
    if (isWord(first, "ALTER") && seq.size() > 1 && isWord(seq[1], "SESSION"))
        return {{translateAlterSession(seq)}, true};
    if (isWord(first, "CREATE") || isWord(first, "DROP") || isWord(first, "ALTER"))
        return {{std::string(oracleSql)}, true};
    if (isWord(first, "COMMIT") || isWord(first, "ROLLBACK"))
        return {{kNoOperation}, true};
    if (isWord(seq.front(), "CALL") && seq.size() > 1)
        return {{translateCall(Seq(seq.begin() + 1, seq.end()))}, true};
    return {{translateSql(std::move(seq))}, true};
}

} // namespace server::dialect
