#include "OracleFormsRewrite.h"

#include "DateFormat.h"
#include "OracleDateFunctions.h"
#include "OracleTextFunctions.h"
#include "platform/sql/DialectError.h"
#include "platform/sql/SelectBlock.h"

#include <QRegularExpression>
#include <QString>
#include <utility>

namespace server::dialect {

namespace {

bool isComparison(const Node& node) {
    if (node.group || node.token.kind != TokenKind::Symbol)
        return false;
    for (const char* op : {"=", "<>", "!=", "<", ">", "<=", ">="})
        if (node.token.text == op)
            return true;
    return false;
}

// Where an operand of a comparison starts: after a keyword, a comma or the level's start.
bool startsCondition(const Seq& seq, size_t i) {
    return i == 0 || isSymbol(seq[i - 1], ",") ||
           (isKeyword(seq[i - 1]) && !isWord(seq[i - 1], "END"));
}

bool endsCondition(const Seq& seq, size_t i) {
    return i >= seq.size() || isSymbol(seq[i], ",") ||
           (isKeyword(seq[i]) && !isWord(seq[i], "ESCAPE"));
}

bool isText(const Node& node) {
    return !node.group && node.token.kind == TokenKind::String && node.token.text != "''";
}

// A text literal or USER: the operands Oracle compares with blanks padded.
bool isPaddedOperand(const Node& node) {
    return isText(node) || isWord(node, "USER");
}

Node call(std::string_view name, Seq arguments) {
    Seq callSeq{raw(std::string(name)), group(std::move(arguments))};
    return wrapped(std::move(callSeq));
}

void rewriteDateLiteral(Seq& seq, size_t i) {
    const std::string text = stringValue(seq[i + 1].token.text);
    parseDate(text, "YYYY-MM-DD");
    Seq arguments{seq[i + 1], symbol(","), raw("'YYYY-MM-DD'")};
    Seq to{word("TO_DATE"), group(std::move(arguments))};
    seq[i] = wrapped(std::move(to));
    seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i + 1));
}

// +'12' converts the text to a number, as Oracle does (a text that is no number was refused).
void rewriteUnaryPlus(Seq& seq, size_t i) {
    Seq to{word("TO_NUMBER"), group({seq[i + 1]})};
    seq[i] = wrapped(std::move(to));
    seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(i + 1));
}

// TRIM(LEADING '0' FROM x) → ORA_TRIM('L', '0', x).
bool rewriteTrimFrom(Seq& seq, size_t i) {
    Seq& arguments = seq[i + 1].children;
    size_t from = arguments.size();
    for (size_t k = 0; k < arguments.size(); ++k)
        if (isWord(arguments[k], "FROM"))
            from = k;
    if (from == arguments.size())
        return false;
    Seq head(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(from));
    std::string mode = "B";
    if (!head.empty() && (isWord(head.front(), "LEADING") || isWord(head.front(), "TRAILING") ||
                          isWord(head.front(), "BOTH"))) {
        mode = toUpperAscii(head.front().token.text).substr(0, 1);
        head.erase(head.begin());
    }
    if (head.empty())
        head.push_back(raw("' '"));
    Seq text(arguments.begin() + static_cast<std::ptrdiff_t>(from + 1), arguments.end());
    if (text.empty())
        throw DialectError("ORA-00936: expressão ausente em TRIM");
    Seq callArguments{raw("'" + mode + "'"), symbol(",")};
    append(callArguments, std::move(head));
    callArguments.push_back(symbol(","));
    append(callArguments, std::move(text));
    seq[i] = raw(std::string(kTrimFunction));
    seq[i + 1] = group(std::move(callArguments));
    return true;
}

// ROUND(d, 'YEAR') → ORA_ROUND_DATE(d, 'YEAR').
void rewriteRoundDate(Seq& seq, size_t i) {
    const std::vector<Seq> arguments = splitCommas(seq[i + 1].children);
    if (arguments.size() == 2 && arguments[1].size() == 1 &&
        (isText(arguments[1].front()) || arguments[1].front().token.kind == TokenKind::Param))
        seq[i] = raw(std::string(kRoundDateFunction));
}

class Quantified {
public:
    explicit Quantified(int& number) : m_number(number) {}

    // left op ANY | SOME | ALL (list or subquery), with Oracle's three-valued answer.
    void rewrite(Seq& seq, size_t op) {
        size_t start = op;
        while (start > 0 && !startsCondition(seq, start))
            --start;
        if (start == op)
            throw DialectError("ORA-00936: expressão ausente antes de " + seq[op].token.text);
        const Node left = wrapped(Seq(seq.begin() + static_cast<std::ptrdiff_t>(start),
                                      seq.begin() + static_cast<std::ptrdiff_t>(op)));
        const bool all = isWord(seq[op + 1], "ALL");
        Node replacement = compared(left, seq[op], valuesOf(seq[op + 2], all), all);
        seq.erase(seq.begin() + static_cast<std::ptrdiff_t>(start),
                  seq.begin() + static_cast<std::ptrdiff_t>(op + 3));
        seq.insert(seq.begin() + static_cast<std::ptrdiff_t>(start), std::move(replacement));
    }

private:
    // A subquery as it stands; a list (a, b) as (SELECT a UNION ALL SELECT b).
    static Node valuesOf(const Node& values, bool all) {
        if (isSubquery(values))
            return values;
        std::vector<Seq> selects;
        for (Seq& value : splitCommas(values.children)) {
            if (value.empty())
                throw DialectError("ORA-00936: expressão ausente na lista de " +
                                   std::string(all ? "ALL" : "ANY"));
            selects.push_back({word("SELECT"), wrapped(std::move(value))});
        }
        if (selects.empty())
            throw DialectError("ORA-00936: expressão ausente na lista de " +
                               std::string(all ? "ALL" : "ANY"));
        Node unionAll = group(joinSeq(selects, raw("UNION ALL")));
        return unionAll;
    }

    // (WITH Q(V) AS (values) SELECT CASE … END FROM (SELECT (left op Q.V) AS C FROM Q)): the left
    // side and the values written once each, so that nested comparisons grow linearly.
    Node compared(const Node& left, const Node& op, const Node& values, bool all) {
        const std::string name = "ORA_QUANTIFIED_" + std::to_string(++m_number);
        Seq comparisons{word("SELECT"), group({left, op, raw(name + ".V")}),
                        word("AS"),     word("ORA_C"),
                        word("FROM"),   raw(name)};
        Seq body{word("WITH"),
                 raw(name + "(V)"),
                 word("AS"),
                 values,
                 word("SELECT"),
                 raw(all ? "CASE WHEN MIN(ORA_C) = 0 THEN 0" : "CASE WHEN MAX(ORA_C) = 1 THEN 1"),
                 raw("WHEN COUNT(*) > COUNT(ORA_C) THEN NULL"),
                 raw(all ? "ELSE 1 END" : "ELSE 0 END"),
                 word("FROM"),
                 group(std::move(comparisons))};
        return group(std::move(body));
    }

    int& m_number;
};

void rewritePadded(Seq& seq, size_t op) {
    Seq arguments{seq[op - 1], symbol(","), seq[op + 1]};
    Node compare = call(kPaddedCompareFunction, std::move(arguments));
    seq[op - 1] = std::move(compare);
    seq[op + 1] = raw("0");
}

void rewriteLevel(Seq& seq, int& quantified) {
    for (size_t i = 0; i < seq.size(); ++i) {
        const bool groupFollows = i + 1 < seq.size() && seq[i + 1].group;
        const bool textFollows = i + 1 < seq.size() && isText(seq[i + 1]);
        if (isWord(seq[i], "DATE") && textFollows)
            rewriteDateLiteral(seq, i);
        else if ((isWord(seq[i], "TIMESTAMP") || isWord(seq[i], "INTERVAL")) && textFollows)
            unsupported("literal " + toUpperAscii(seq[i].token.text));
        else if (isWord(seq[i], "TRIM") && groupFollows)
            rewriteTrimFrom(seq, i);
        else if (isWord(seq[i], "ROUND") && groupFollows)
            rewriteRoundDate(seq, i);
        else if (isSymbol(seq[i], "+") && i + 1 < seq.size() && isText(seq[i + 1]) &&
                 (i == 0 || !endsOperand(seq[i - 1])))
            rewriteUnaryPlus(seq, i);
    }
    for (size_t i = 0; i + 2 < seq.size(); ++i) {
        if (isComparison(seq[i]) &&
            (isWord(seq[i + 1], "ANY") || isWord(seq[i + 1], "SOME") ||
             isWord(seq[i + 1], "ALL")) &&
            seq[i + 2].group) {
            const size_t before = seq.size();
            Quantified(quantified).rewrite(seq, i);
            i -= std::min(i, before - seq.size());
        }
    }
    for (size_t i = 1; i + 1 < seq.size(); ++i)
        if (isComparison(seq[i]) && isPaddedOperand(seq[i - 1]) && isPaddedOperand(seq[i + 1]) &&
            startsCondition(seq, i - 1) && endsCondition(seq, i + 2))
            rewritePadded(seq, i);
}

// The label's text of a node: upper-case, no blanks; quoted names as written.
void appendLabel(const Node& node, std::string& out) {
    if (node.group) {
        out += '(';
        for (const Node& child : node.children)
            appendLabel(child, out);
        out += ')';
        return;
    }
    if (node.token.kind == TokenKind::Name) {
        for (size_t k = 0; k < node.token.parts.size(); ++k) {
            const NamePart& part = node.token.parts[k];
            if (k > 0)
                out += '.';
            out += part.quoted ? "\"" + part.text + "\"" : toUpperAscii(part.text);
        }
        return;
    }
    // Blanks go from inside text literals too: Oracle's label of 'a b' is 'AB'.
    QString text = QString::fromStdString(node.token.text).toUpper();
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    out += text.toStdString();
}

// Oracle cuts a label at the longest name it has: 128 bytes, here on a character's start.
constexpr size_t kLabelBytes = 128;

std::string cutLabel(std::string label) {
    if (label.size() <= kLabelBytes)
        return label;
    size_t end = kLabelBytes;
    while (end > 0 && (static_cast<unsigned char>(label[end]) & 0xC0) == 0x80)
        --end;
    label.resize(end);
    return label;
}

bool isSetQuantifier(const Node& node) {
    return isWord(node, "DISTINCT") || isWord(node, "UNIQUE") || isWord(node, "ALL");
}

// The label of an expression item; "" for a column, a star or an aliased item.
std::string labelOf(const Seq& item) {
    Seq expression = item;
    if (expression.empty() || takeAlias(expression))
        return {};
    if (isSetQuantifier(expression.front()))
        expression.erase(expression.begin());
    if (expression.size() == 1 && isWord(expression.front(), "LEVEL"))
        return "LEVEL";
    if (expression.empty() ||
        (expression.size() == 1 && !expression.front().group &&
         (expression.front().token.kind == TokenKind::Name || isSymbol(expression.front(), "*"))))
        return {};
    std::string label;
    for (const Node& node : expression)
        appendLabel(node, label);
    return cutLabel(std::move(label));
}

Node quotedName(const std::string& name) {
    Node node = word(name);
    node.token.parts.front().quoted = true;
    node.token.text = "\"";
    for (const char c : name)
        node.token.text += c == '"' ? std::string("\"\"") : std::string(1, c);
    node.token.text += '"';
    return node;
}

} // namespace

void rewriteOracleForms(Seq& seq) {
    int quantified = 0;
    forEachSeqBottomUp(seq, [&quantified](Seq& level) { rewriteLevel(level, quantified); });
}

namespace {

// The first simple SELECT of the statement: the one SQLite names the columns after.
template <typename Visit> void firstSelect(Seq& seq, Visit visit) {
    bool first = true;
    forEachSelectBlock(seq, [&](SelectBlock& block) {
        if (std::exchange(first, false))
            visit(block);
    });
}

} // namespace

std::vector<std::string> expressionLabels(Seq seq) {
    std::vector<std::string> labels;
    if (seq.empty() || !(isWord(seq.front(), "SELECT") || isWord(seq.front(), "WITH")))
        return labels;
    firstSelect(seq, [&](SelectBlock& block) {
        for (const Seq& item : selectItems(block.select))
            labels.push_back(labelOf(item));
    });
    return labels;
}

void applyLabels(Seq& seq, const std::vector<std::string>& labels) {
    if (labels.empty())
        return;
    firstSelect(seq, [&](SelectBlock& block) {
        std::vector<Seq> items = selectItems(block.select);
        if (items.size() != labels.size())
            return;
        for (size_t i = 0; i < items.size(); ++i) {
            Seq bare = items[i];
            if (const std::optional<Node> alias = takeAlias(bare)) {
                // An unquoted alias is an upper-case name in Oracle.
                const NamePart& name = alias->token.parts.front();
                if (alias->token.parts.size() == 1 && !name.quoted &&
                    toUpperAscii(name.text) != name.text) {
                    append(bare, {word("AS"), quotedName(toUpperAscii(name.text))});
                    items[i] = std::move(bare);
                }
                continue;
            }
            if (!labels[i].empty() && render(items[i]) != labels[i])
                append(items[i], {word("AS"), quotedName(labels[i])});
        }
        setSelectItems(block.select, items);
    });
}

} // namespace server::dialect
