#include "OracleStrictness.h"

#include "RoutineRegistry.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/OracleWords.h"

#include <algorithm>
#include <initializer_list>
#include <sqlite3.h>

namespace server::dialect {

namespace {

// How a parenthesised group is read, as far as the checks care.
enum class GroupKind { Plain, CastArguments, Window, ExpressionSubquery };

[[noreturn]] void refuse(const std::string& message) {
    throw DialectError(message);
}

// The upper-case text of an unquoted one-part name, or "" for anything else.
std::string wordOf(const Node& node) {
    if (node.group || node.token.kind != TokenKind::Name || node.token.parts.size() != 1 ||
        node.token.parts[0].quoted)
        return {};
    return toUpperAscii(node.token.parts[0].text);
}

bool isOneOf(const std::string& word, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Reserved words that may follow a value: operators and the keywords of the next clause.
bool followsOperand(const std::string& word) {
    return isOneOf(word, {"AND",     "OR",     "AS",    "ASC",   "DESC",      "BETWEEN",
                          "FROM",    "IN",     "IS",    "LIKE",  "NOT",       "WHERE",
                          "GROUP",   "HAVING", "ORDER", "UNION", "INTERSECT", "MINUS",
                          "CONNECT", "START",  "SET",   "THEN",  "ELSE",      "FOR",
                          "VALUES",  "SELECT", "ON",    "WITH",  "NOWAIT",    "BY"});
}

// Reserved words that only build clauses, never read as names.
bool isStructural(const std::string& word) {
    return followsOperand(word) ||
           isOneOf(word, {"DISTINCT", "UNIQUE", "ALL", "ANY", "EXISTS", "PRIOR", "INTO", "OF"});
}

// Words a parenthesised group may follow without being a function call.
bool takesGroup(const std::string& word) {
    return isOneOf(
        word, {"IN",      "EXISTS", "VALUES", "ANY",       "ALL",    "SOME",     "AS",     "FROM",
               "WHERE",   "AND",    "OR",     "NOT",       "SELECT", "ON",       "BY",     "HAVING",
               "WHEN",    "THEN",   "ELSE",   "WITH",      "SET",    "DISTINCT", "UNIQUE", "PRIOR",
               "BETWEEN", "LIKE",   "UNION",  "INTERSECT", "MINUS",  "EXCEPT",   "TABLE",  "JOIN",
               "USING",   "OVER",   "KEEP",   "CASE",      "ESCAPE", "GROUP",    "INTO",   "DELETE",
               "UPDATE",  "IF",     "ELSIF",  "WHILE",     "RETURN", "LIMIT",    "OFFSET"});
}

// Words that end the FROM clause of their query.
bool endsFromClause(const std::string& word) {
    return isOneOf(word, {"WHERE", "START", "CONNECT", "GROUP", "HAVING", "ORDER", "UNION",
                          "INTERSECT", "MINUS", "EXCEPT", "FOR", "LIMIT", "OFFSET", "FETCH"});
}

bool isSetOperator(const std::string& word) {
    return isOneOf(word, {"UNION", "INTERSECT", "MINUS", "EXCEPT"});
}

// What may follow a condition, after a postfix operator such as SQLite's ISNULL.
bool endsCondition(const std::string& word) {
    return isOneOf(word, {"AND", "OR", "THEN", "WHEN", "ELSE", "END", "ORDER", "GROUP", "HAVING",
                          "UNION", "INTERSECT", "MINUS", "CONNECT", "START"});
}

size_t argumentCount(const Node& arguments) {
    if (arguments.children.empty())
        return 0;
    return 1 +
           static_cast<size_t>(std::count_if(arguments.children.begin(), arguments.children.end(),
                                             [](const Node& n) { return isSymbol(n, ","); }));
}

// The checks of one level of a statement: the nodes between two parentheses.
class LevelCheck {
public:
    LevelCheck(const Seq& seq, GroupKind kind, bool statementStart)
        : m_seq(seq), m_kind(kind), m_statementStart(statementStart), m_words(seq.size()) {
        for (size_t i = 0; i < seq.size(); ++i)
            m_words[i] = wordOf(seq[i]);
    }

    void run() {
        if (m_kind == GroupKind::CastArguments)
            checkCastType();
        for (size_t i = 0; i < m_seq.size(); ++i) {
            const Node& node = m_seq[i];
            if (node.group)
                checkGroup(i);
            else if (node.token.kind == TokenKind::Symbol)
                checkSymbol(i);
            else if (node.token.kind == TokenKind::Name)
                checkName(i);
        }
    }

private:
    const std::string& word(size_t i) const {
        static const std::string none;
        return i < m_words.size() ? m_words[i] : none;
    }

    bool endsOperandAt(size_t i) const {
        const Node& node = m_seq[i];
        if (node.group)
            return true;
        if (node.token.kind == TokenKind::Symbol)
            return false;
        const std::string& w = word(i);
        if (w.empty())
            return true;
        if (isOracleReserved(w))
            return isOracleValueWord(w);
        return !isKeyword(node) || w == "END";
    }

    bool startsOperandAt(size_t i) const {
        if (i >= m_seq.size())
            return false;
        const Node& node = m_seq[i];
        if (node.group)
            return true;
        if (node.token.kind == TokenKind::Symbol)
            return isSymbol(node, "-") || isSymbol(node, "+");
        const std::string& w = word(i);
        if (w.empty() || node.token.kind != TokenKind::Name)
            return true;
        if (isOracleReserved(w))
            return isOracleValueWord(w);
        return !isKeyword(node) || w == "CASE";
    }

    // After the node at i a value is closed: what follows cannot continue an expression.
    bool closesOperand(size_t i) const {
        if (i >= m_seq.size())
            return true;
        const Node& node = m_seq[i];
        if (!node.group && node.token.kind == TokenKind::Symbol)
            return isOneOf(node.token.text,
                           {",", ";", "=", "<>", "!=", "<", ">", "<=", ">=", "||"});
        return isOneOf(word(i), {"FROM", "AND", "OR", "THEN", "ELSE", "END", "WHERE", "GROUP",
                                 "ORDER", "HAVING", "IS", "IN", "LIKE", "BETWEEN", "AS", "UNION",
                                 "INTERSECT", "MINUS"});
    }

    // Neither an alias nor a table or column name: where a value or condition is read.
    bool inValuePosition(size_t i) const {
        return i == 0 || (!endsOperandAt(i - 1) && word(i - 1) != "AS");
    }

    void checkCastType() const {
        size_t as = m_seq.size();
        for (size_t i = 0; i < m_seq.size(); ++i)
            if (word(i) == "AS")
                as = i;
        if (as == m_seq.size())
            refuse("ORA-00905: palavra-chave ausente: AS em CAST");
        if (as + 1 >= m_seq.size() || !isOracleType(word(as + 1)))
            refuse("ORA-00902: tipo de dados inválido" +
                   (as + 1 < m_seq.size() ? ": " + render(Seq{m_seq[as + 1]}) : std::string()));
    }

    GroupKind kindOfGroup(size_t i) const {
        if (i > 0 && word(i - 1) == "CAST")
            return GroupKind::CastArguments;
        if (i > 0 && word(i - 1) == "OVER")
            return GroupKind::Window;
        if (isSubquery(m_seq[i]) && i > 0 && !m_fromClause &&
            !isOneOf(word(i - 1), {"AS", "INTO", "FROM", "JOIN", "UPDATE", "DELETE", "UNION", "ALL",
                                   "INTERSECT", "MINUS"}))
            return GroupKind::ExpressionSubquery;
        return GroupKind::Plain;
    }

    void checkGroup(size_t i) const { LevelCheck(m_seq[i].children, kindOfGroup(i), false).run(); }

    void checkSymbol(size_t i) const {
        const Node& node = m_seq[i];
        if (isSymbol(node, ";"))
            refuse("ORA-00911: caractere inválido: ; (fora de um bloco PL/SQL, o comando não "
                   "leva ponto e vírgula)");
        if (isSymbol(node, "=") && i + 1 < m_seq.size() && isSymbol(m_seq[i + 1], "="))
            refuse("ORA-00936: expressão ausente: o Oracle compara com =, não com ==");
        if (isSymbol(node, ",") && i >= 2 && m_seq[i - 1].group && word(i - 2) == "VALUES")
            refuse("ORA-00933: comando SQL não terminado corretamente: VALUES com mais de uma "
                   "linha");
        if (isSymbol(node, "*") && m_selectList && i > 0) {
            const bool first = isOneOf(word(i - 1), {"SELECT", "DISTINCT", "UNIQUE", "ALL"});
            if (first && i + 1 < m_seq.size() && isSymbol(m_seq[i + 1], ","))
                refuse("ORA-00923: palavra-chave FROM não encontrada onde esperada: * seguido de "
                       "outras colunas (escreva tabela.*)");
            if (isSymbol(m_seq[i - 1], ","))
                refuse("ORA-00936: expressão ausente: * depois de outras colunas (escreva "
                       "tabela.*)");
        }
    }

    void checkName(size_t i) {
        const std::string& w = word(i);
        if (w.empty()) {
            checkQualifiedName(i);
        } else {
            trackClause(i, w);
            checkSqliteOnly(i, w);
            checkIs(i, w);
            checkReserved(i, w);
        }
        if (i + 1 < m_seq.size() && m_seq[i + 1].group && isCall(i))
            checkCall(i);
    }

    void trackClause(size_t i, const std::string& w) {
        if (w == "SELECT") {
            requireFrom(i);
            m_selectList = true;
        } else if (w == "FROM") {
            m_fromClause = m_selectList || (i == 1 && word(0) == "DELETE");
            m_selectList = false;
        } else if (endsFromClause(w)) {
            m_fromClause = false;
            m_selectList = m_selectList && !isSetOperator(w);
        }
        if (m_fromClause && w == "AS")
            refuse("ORA-00933: comando SQL não terminado corretamente: o Oracle não aceita AS "
                   "antes do apelido de uma tabela");
        if (m_kind == GroupKind::ExpressionSubquery && w == "ORDER" && word(i + 1) == "BY")
            refuse("ORA-00907: falta o parêntese direito: ORDER BY não cabe numa subconsulta de "
                   "expressão");
    }

    void requireFrom(size_t i) const {
        for (size_t j = i + 1; j < m_seq.size(); ++j) {
            if (word(j) == "FROM")
                return;
            if (isSetOperator(word(j)) || isSymbol(m_seq[j], ";"))
                break;
        }
        refuse("ORA-00923: palavra-chave FROM não encontrada onde esperada (um SELECT sem tabela "
               "lê FROM DUAL)");
    }

    void checkSqliteOnly(size_t i, const std::string& w) const {
        const bool afterOperand = i > 0 && endsOperandAt(i - 1);
        if ((w == "LIMIT" || w == "OFFSET") && afterOperand && startsOperandAt(i + 1)) {
            const bool rows =
                std::any_of(m_words.begin() + static_cast<std::ptrdiff_t>(i), m_words.end(),
                            [](const std::string& x) { return x == "ROWS"; });
            if (w == "OFFSET" && rows)
                unsupported("OFFSET … ROWS");
            refuse("ORA-00933: comando SQL não terminado corretamente: " + w +
                   " não existe no Oracle");
        }
        if (w == "FETCH" && afterOperand && isOneOf(word(i + 1), {"FIRST", "NEXT"}))
            unsupported("FETCH FIRST");
        if (isOneOf(w, {"GLOB", "REGEXP", "MATCH"}) &&
            (afterOperand || (i > 1 && word(i - 1) == "NOT" && endsOperandAt(i - 2))) &&
            startsOperandAt(i + 1))
            refuse("ORA-00920: operador relacional inválido: " + w);
        if ((w == "ISNULL" || w == "NOTNULL") && afterOperand &&
            (i + 1 >= m_seq.size() || endsCondition(word(i + 1))))
            refuse("ORA-00920: operador relacional inválido: " + w);
        if (w == "NOT" && afterOperand && word(i + 1) == "NULL")
            refuse("ORA-00920: operador relacional inválido: NOT NULL (escreva IS NOT NULL)");
        if (w == "EXCEPT" && afterOperand &&
            (word(i + 1) == "SELECT" || word(i + 1) == "ALL" ||
             (i + 1 < m_seq.size() && isSubquery(m_seq[i + 1]))))
            refuse("ORA-00933: comando SQL não terminado corretamente: EXCEPT não existe no "
                   "Oracle (escreva MINUS)");
        if (w == "RECURSIVE" && i > 0 && word(i - 1) == "WITH" && i + 1 < m_seq.size() &&
            m_seq[i + 1].token.kind == TokenKind::Name)
            refuse("ORA-00905: palavra-chave ausente: WITH RECURSIVE não existe no Oracle");
        checkValueName(i, w);
    }

    // SQLite's literals and date keywords, where a value is read.
    void checkValueName(size_t i, const std::string& w) const {
        if (!inValuePosition(i) || (i + 1 < m_seq.size() && m_seq[i + 1].group))
            return;
        if (isOneOf(w, {"TRUE", "FALSE", "CURRENT_TIME"}))
            refuse("ORA-00904: identificador inválido: " + w);
        if (isOneOf(w, {"CURRENT_DATE", "CURRENT_TIMESTAMP", "LOCALTIMESTAMP", "SYSTIMESTAMP"}))
            unsupported(w + " (use SYSDATE)");
    }

    void checkIs(size_t i, const std::string& w) const {
        if (w != "IS")
            return;
        const size_t at = word(i + 1) == "NOT" ? i + 2 : i + 1;
        const std::string& what = word(at);
        if (what == "NULL")
            return;
        if (isOneOf(what, {"NAN", "INFINITE", "EMPTY", "OF", "A", "JSON", "PRESENT", "DANGLING"}))
            unsupported("IS " + what);
        refuse("ORA-00908: palavra-chave NULL ausente: o Oracle só aceita IS NULL e IS NOT NULL");
    }

    [[noreturn]] void refuseReservedAlias(const std::string& w) const {
        const std::string why =
            w + " é palavra reservada do Oracle; como apelido, escreva-a entre aspas: \"" + w +
            "\"";
        if (m_selectList)
            refuse("ORA-00923: palavra-chave FROM não encontrada onde esperada: " + why);
        refuse("ORA-00933: comando SQL não terminado corretamente: " + why);
    }

    void checkReserved(size_t i, const std::string& w) const {
        if (!isOracleReserved(w))
            return;
        const bool afterOperand = i > 0 && endsOperandAt(i - 1);
        const bool windowRows = m_kind == GroupKind::Window && w == "ROWS";
        if (afterOperand && !followsOperand(w) && !windowRows)
            refuseReservedAlias(w);
        const bool castType = m_kind == GroupKind::CastArguments && i > 0 && word(i - 1) == "AS";
        if (i > 0 && word(i - 1) == "AS" && !castType)
            refuseReservedAlias(w);
        if (isOracleValueWord(w) || castType || windowRows || (i == 0 && m_statementStart) ||
            isOneOf(w, {"DESC", "ASC", "DEFAULT", "NOWAIT", "NOT"}) ||
            (w == "UPDATE" && word(i - 1) == "FOR") || (w == "ROW" && word(i - 1) == "CURRENT"))
            return;
        if (!closesOperand(i + 1))
            return;
        if (isStructural(w))
            refuse("ORA-00936: expressão ausente após " + w);
        refuse("ORA-00936: expressão ausente: " + w +
               " é palavra reservada do Oracle; como nome, escreva-a entre aspas: \"" + w + "\"");
    }

    void checkQualifiedName(size_t i) const {
        const std::vector<NamePart>& parts = m_seq[i].token.parts;
        for (size_t k = 0; k < parts.size() && parts.size() > 1; ++k) {
            const std::string part = toUpperAscii(parts[k].text);
            if (!parts[k].quoted && isOracleReserved(part) &&
                !(k + 1 == parts.size() && part == "ROWID"))
                refuse("ORA-01747: especificação inválida de usuário.tabela.coluna, tabela.coluna "
                       "ou coluna: " +
                       m_seq[i].token.text + " (" + part + " é palavra reservada do Oracle)");
        }
    }

    bool isCall(size_t i) const {
        const Seq& arguments = m_seq[i + 1].children;
        if (arguments.size() == 1 && isSymbol(arguments.front(), "+"))
            return false; // the outer-join marker (+)
        const std::string& w = word(i);
        if (!w.empty() && takesGroup(w))
            return false;
        // A procedure of a block or of CALL: the translator names an unknown one.
        if ((i == 0 && m_statementStart) || (i > 0 && word(i - 1) == "CALL"))
            return false;
        // INSERT INTO t (columns), WITH q (columns) AS (...), CAST(x AS NUMBER(10, 2)).
        if (i > 0 &&
            (word(i - 1) == "INTO" || (m_kind == GroupKind::CastArguments && word(i - 1) == "AS")))
            return false;
        return !(word(i + 2) == "AS" && i + 3 < m_seq.size() && isSubquery(m_seq[i + 3]));
    }

    void checkCall(size_t i) const {
        const Node& name = m_seq[i];
        const std::string upper = upperName(name);
        if (upper.empty() || upper.find('.') != std::string::npos) {
            if (isRoutine(upper))
                return;
            refuse("ORA-00904: função inexistente: " + name.token.text);
        }
        const BuiltinFunction* builtin = findBuiltin(upper);
        if (!builtin) {
            if (isUnsupportedBuiltin(upper))
                unsupported(upper);
            refuse("ORA-00904: função inexistente: " + upper);
        }
        const auto count = static_cast<int>(argumentCount(m_seq[i + 1]));
        if (count < builtin->oracleMin || count > builtin->oracleMax)
            refuse("ORA-00909: número inválido de argumentos: " + upper);
        if (count < builtin->serverMin || count > builtin->serverMax)
            unsupported(upper + " com " + std::to_string(count) + " argumento(s)");
    }

    const Seq& m_seq;
    GroupKind m_kind;
    bool m_statementStart;
    std::vector<std::string> m_words;
    bool m_selectList = false;
    bool m_fromClause = false;
};

void checkInsertHead(const Seq& statement) {
    if (statement.size() < 2 || isWord(statement[1], "INTO"))
        return;
    if (isWord(statement[1], "ALL") || isWord(statement[1], "FIRST"))
        unsupported("INSERT " + wordOf(statement[1]));
    refuse("ORA-00925: palavra-chave INTO ausente" +
           (isWord(statement[1], "OR") ? std::string(": INSERT OR … não existe no Oracle")
                                       : std::string()));
}

void checkStatement(const Seq& statement) {
    if (statement.empty())
        return;
    const Node& first = statement.front();
    if (isWord(first, "INSERT"))
        checkInsertHead(statement);
    if (isWord(first, "UPDATE") && statement.size() > 2 && isWord(statement[2], "AS"))
        refuse("ORA-00971: palavra-chave SET ausente: o Oracle não aceita AS antes do apelido de "
               "uma tabela");
    if (isWord(first, "DELETE") && statement.size() > 2 && isWord(statement[2], "AS"))
        refuse("ORA-00933: comando SQL não terminado corretamente: o Oracle não aceita AS antes "
               "do apelido de uma tabela");
    LevelCheck(statement, GroupKind::Plain, true).run();
}

// Each statement of an anonymous block, without BEGIN and END [label].
void checkBlock(const Seq& block) {
    for (Seq& statement : splitSeq(block, [](const Node& n) { return isSymbol(n, ";"); })) {
        if (!statement.empty() && isWord(statement.front(), "BEGIN"))
            statement.erase(statement.begin());
        if (statement.empty() || (isWord(statement.front(), "END") && statement.size() <= 2))
            continue;
        checkStatement(statement);
    }
}

} // namespace

void checkOracleStrictness(const Seq& statement) {
    if (statement.empty())
        return;
    const Node& first = statement.front();
    if (isWord(first, "BEGIN")) {
        checkBlock(statement);
        return;
    }
    static constexpr std::string_view kChecked[] = {"SELECT", "WITH", "INSERT", "UPDATE",
                                                    "DELETE", "CALL", "COMMIT", "ROLLBACK"};
    const std::string word = wordOf(first);
    if (isSubquery(first) ||
        std::find(std::begin(kChecked), std::end(kChecked), word) != std::end(kChecked))
        checkStatement(statement);
}

void refuseDoubleQuotedStrings(sqlite3* db) {
    for (const int option : {SQLITE_DBCONFIG_DQS_DML, SQLITE_DBCONFIG_DQS_DDL})
        if (sqlite3_db_config(db, option, 0, nullptr) != SQLITE_OK)
            throw DialectError(
                std::string("Não foi possível desligar o texto entre aspas duplas: ") +
                sqlite3_errmsg(db));
}

} // namespace server::dialect
