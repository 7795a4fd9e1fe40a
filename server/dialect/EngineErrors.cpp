#include "EngineErrors.h"

namespace server::dialect {

namespace {

struct Wording {
    std::string_view start; // how SQLite's message begins
    const char* oracle;     // the code and wording; the rest of SQLite's message follows
};

constexpr Wording kWordings[] = {
    {"no such table: ", "ORA-00942: tabela ou visão inexistente: "},
    {"no such column: ", "ORA-00904: identificador inválido: "},
    {"no such function: ", "ORA-00904: função inexistente: "},
    {"ambiguous column name: ", "ORA-00918: coluna definida de maneira ambígua: "},
    {"wrong number of arguments to function ", "ORA-00909: número inválido de argumentos: "},
    {"UNIQUE constraint failed: ", "ORA-00001: restrição exclusiva violada: "},
    {"NOT NULL constraint failed: ", "ORA-01400: não é possível inserir NULL em "},
    {"FOREIGN KEY constraint failed", "ORA-02291: restrição de integridade violada"},
    {"database is locked", "ORA-00054: recurso ocupado"},
    {"database table is locked", "ORA-00054: recurso ocupado"},
    {"incomplete input", "ORA-00900: comando SQL inválido: comando incompleto"},
    {"unrecognized token: ", "ORA-00911: caractere inválido: "},
    {"parser stack overflow", "ORA-00900: construção não suportada: comando aninhado demais"},
    {"Expression tree is too large",
     "ORA-00900: construção não suportada: expressão grande demais"},
    {"database disk image is malformed", "ORA-01578: bloco de dados danificado"},
    {"database or disk is full", "ORA-01653: não é possível estender a tabela: disco cheio"},
    {"disk I/O error", "ORA-01114: erro de E/S ao gravar o bloco no arquivo de dados"},
    {"not authorized", "ORA-01031: privilégios insuficientes"},
    {"string or blob too big", "ORA-01489: o resultado da concatenação de strings é muito longo"},
    {"interrupted", "ORA-01013: o usuário solicitou o cancelamento da operação atual"},
    {"argument of ntile must be a positive integer",
     "ORA-01428: argumento fora do intervalo: NTILE pede um número positivo"},
    {"ESCAPE expression must be a single character",
     "ORA-01425: o caractere de escape deve ser uma string de caracteres de comprimento 1"},
};

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// 'near "X": syntax error' → 'próximo de "X"'.
std::string syntaxError(std::string_view message) {
    constexpr std::string_view near = "near ";
    constexpr std::string_view syntax = ": syntax error";
    std::string_view where = message.substr(near.size());
    if (where.size() >= syntax.size() && where.substr(where.size() - syntax.size()) == syntax)
        where.remove_suffix(syntax.size());
    return "ORA-00900: comando SQL inválido próximo de " + std::string(where);
}

} // namespace

std::string oracleMessage(std::string_view sqliteMessage, bool preparing) {
    if (startsWith(sqliteMessage, "ORA-") || sqliteMessage.find("\nORA-") != std::string_view::npos)
        return std::string(sqliteMessage);
    for (const Wording& wording : kWordings)
        if (startsWith(sqliteMessage, wording.start))
            return wording.oracle + std::string(sqliteMessage.substr(wording.start.size()));
    if (startsWith(sqliteMessage, "near "))
        return syntaxError(sqliteMessage);
    if (preparing)
        return "ORA-00900: comando SQL inválido: " + std::string(sqliteMessage);
    // A condition of the engine with no Oracle counterpart: still an error with a code.
    return "ORA-00600: erro interno do servidor de teste: " + std::string(sqliteMessage);
}

} // namespace server::dialect
