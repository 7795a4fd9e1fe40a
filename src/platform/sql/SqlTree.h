#pragma once

#include "Tokenizer.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sql {

// A token, or a parenthesised group holding the nodes between its parentheses.
struct Node {
    Token token;
    std::vector<Node> children;
    bool group = false;
};

using Seq = std::vector<Node>;

// Nests the tokens by their parentheses; throws DialectError when they do not balance.
Seq buildTree(const std::vector<Token>& tokens);
std::string render(const Seq& seq);

Node word(std::string text);
Node symbol(std::string text);
Node raw(std::string text);
Node group(Seq children);

// An unquoted one-part name equal to upperWord, in any letter case.
bool isWord(const Node& node, std::string_view upperWord);
bool isSymbol(const Node& node, std::string_view text);
// An unquoted one-part name that SQL reserves (SELECT, AND, ...): never a column or an alias.
bool isKeyword(const Node& node);
// Whether an expression may end with this node (so a name after it is an alias).
bool endsOperand(const Node& node);
// A group whose first node is SELECT or WITH.
bool isSubquery(const Node& node);
// The upper-case dotted name of an unquoted or upper-case-quoted name, or "" for others.
std::string upperName(const Node& node);
// The last part of a dotted name: the name SQLite gives a column standing alone in a SELECT.
std::string lastPart(const std::string& dottedName);

// Splits at the top-level nodes for which isSeparator holds; the separators are dropped.
std::vector<Seq> splitSeq(Seq seq, const std::function<bool(const Node&)>& isSeparator);
std::vector<Seq> splitCommas(Seq seq);
// Joins parts with a separator node between each two.
Seq joinSeq(const std::vector<Seq>& parts, const Node& separator);
// One node for an expression: itself when single, else a group around it.
Node wrapped(const Seq& expression);
Node wrapped(Seq&& expression);
void append(Seq& to, const Seq& from);
void append(Seq& to, Seq&& from);

// A number or text literal, a negative number included.
bool isPlainLiteral(const Seq& expression);
// What a refusal names a statement by: its first word, or "(" for a group.
std::string constructName(const Node& node);

// Calls visit on every sequence, innermost groups first.
void forEachSeqBottomUp(Seq& seq, const std::function<void(Seq&)>& visit);

} // namespace platform::sql

// The test server's adapter (server/dialect) reads these names as its own.
namespace server::dialect {
using namespace platform::sql;
} // namespace server::dialect
