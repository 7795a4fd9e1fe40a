#include "NameRewrite.h"

#include "RoutineRegistry.h"
#include "platform/sql/DialectError.h"

#include <array>
#include <utility>

namespace server::dialect {

namespace {

constexpr std::array kRenames = {
    std::pair{"NVL", "COALESCE"},
    std::pair{"GREATEST", "MAX"},
    std::pair{"LEAST", "MIN"},
};

constexpr std::array kUnsupported = {
    "ROWNUM", "CONNECT_BY_ROOT", "CONNECT_BY_ISLEAF", "CONNECT_BY_ISCYCLE", "SIBLINGS", "MERGE"};

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

bool isPseudoColumn(const Seq& seq, size_t i) {
    const Node& node = seq[i];
    if (!isWord(node, kSysdateFunction) && !isWord(node, kUserFunction))
        return false;
    if (i + 1 < seq.size() && seq[i + 1].group)
        return false;
    return i == 0 || (!isWord(seq[i - 1], "AS") && !endsOperand(seq[i - 1]));
}

// A bare call keeps Oracle's column name for when it stands alone in a select list.
Node bareCall(const std::string& name) {
    Node call = raw(quoted(name) + "()");
    call.token.columnName = name;
    return call;
}

void rewriteLevel(Seq& seq) {
    for (size_t i = 0; i < seq.size(); ++i) {
        Node& node = seq[i];
        // Oracle has no empty text: the literal '' is NULL.
        if (!node.group && node.token.kind == TokenKind::String && node.token.text == "''") {
            node = word("NULL");
            continue;
        }
        if (node.group || node.token.kind != TokenKind::Name)
            continue;
        for (const char* name : kUnsupported)
            if (isWord(node, name))
                unsupported(name);
        const std::string name = upperName(node);
        if (isRoutine(name)) {
            if (i + 1 < seq.size() && seq[i + 1].group)
                node = raw(quoted(name));
            else
                node = bareCall(name);
            continue;
        }
        if (isPseudoColumn(seq, i)) {
            node = bareCall(toUpperAscii(node.token.text));
            continue;
        }
        if (isWord(node, "MINUS")) {
            node = word("EXCEPT");
            continue;
        }
        if (i + 1 < seq.size() && seq[i + 1].group)
            for (const auto& [oracle, sqlite] : kRenames)
                if (isWord(node, oracle))
                    node = word(sqlite);
    }
}

} // namespace

void rewriteNames(Seq& seq) {
    forEachSeqBottomUp(seq, rewriteLevel);
}

Seq routineCall(const std::string& upperQualifiedName, Seq arguments) {
    return {raw(quoted(upperQualifiedName)), group(std::move(arguments))};
}

} // namespace server::dialect
