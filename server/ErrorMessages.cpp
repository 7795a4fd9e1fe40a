#include "ErrorMessages.h"

#include "Routine.h"

#include <QRegularExpression>

namespace server {

namespace {

struct Wording {
    int code;
    const char* text;
};

// The common server errors and what the user is told.
const Wording kWordings[] = {
    {1, "Registro já cadastrado: a informação não pode ser repetida."},
    {54, "O registro está em uso por outro usuário. Tente novamente em instantes."},
    {60, "Conflito de acesso simultâneo aos dados. Repita a operação."},
    {900, "Comando SQL inválido."},
    {904, "Coluna inexistente no comando enviado ao banco de dados."},
    {936, "Comando SQL incompleto: falta uma expressão."},
    {942, "Tabela ou visão inexistente, ou sem permissão de acesso."},
    {1017, "Usuário ou senha inválidos. Acesso ao banco de dados negado."},
    {1031, "Usuário sem privilégio para executar esta operação."},
    {1400, "Campo obrigatório não informado."},
    {1403, "Nenhum registro encontrado."},
    {1422, "A consulta retornou mais de um registro onde se esperava apenas um."},
    {1438, "Valor maior que o permitido para o campo."},
    {1476, "Divisão por zero."},
    {1722, "Número inválido."},
    {1830, "Data inválida: formato incompleto."},
    {1843, "Data inválida: mês inexistente."},
    {1847, "Data inválida: dia inexistente no mês."},
    {1861, "Data ou valor em formato inválido."},
    {1919, "Perfil de acesso inexistente."},
    {1979, "Senha do perfil de acesso ausente ou inválida. Procure o administrador do sistema."},
    {2291, "Registro relacionado não encontrado: verifique os códigos informados."},
    {2292, "O registro não pode ser excluído, pois possui movimentações ou cadastros "
           "relacionados."},
    {3113, "A conexão com o servidor de banco de dados foi perdida."},
    {3114, "Não há conexão com o servidor de banco de dados."},
    {6502, "Valor inválido: número ou texto fora do tamanho ou do formato permitido."},
    {6550, "Erro na chamada de uma rotina do servidor."},
    {12154, "Servidor de banco de dados não encontrado."},
    {12541, "O servidor de banco de dados não está respondendo."},
};

// What SQLite says for the same faults, so the test server's own messages read the same.
struct SqliteWording {
    const char* start;
    int code;
};

const SqliteWording kSqliteWordings[] = {
    {"no such table", 942},
    {"no such column", 904},
    {"UNIQUE constraint", 1},
    {"NOT NULL constraint", 1400},
    {"FOREIGN KEY constraint", 2291},
    {"database is locked", 54},
    {"syntax error", 900},
    {"near \"", 900},
    {"no such function", 904},
    {"wrong number of arguments", 6550},
};

const char* wordingOf(int code) {
    for (const Wording& wording : kWordings)
        if (wording.code == code)
            return wording.text;
    return nullptr;
}

QString fromOracle(const QString& raw, const QRegularExpressionMatch& match) {
    const int code = match.captured(1).toInt();
    if (code >= 20000 && code <= 20999) {
        // The application's own message: its text up to the next ORA- line.
        QString text = match.captured(2).trimmed();
        return text.isEmpty() ? raw.trimmed() : text;
    }
    if (const char* text = wordingOf(code))
        return QString::fromUtf8(text);
    return QStringLiteral("Erro no banco de dados (ORA-%1): %2")
        .arg(match.captured(1), match.captured(2).trimmed());
}

void mensagemErro(RoutineCall& call) {
    if (call.isNull(0)) {
        call.returnNull();
        return;
    }
    call.returnText(ErrorMessages::readable(call.text(0)));
}

} // namespace

QString ErrorMessages::readable(const QString& raw) {
    static const QRegularExpression oracle(QStringLiteral("ORA-(\\d{5}):?([^\\n]*)"));
    for (auto it = oracle.globalMatch(raw); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // Stack lines ("ORA-06512: em ...") only say where; the first other code says what.
        if (match.captured(1) != QLatin1String("06512"))
            return fromOracle(raw, match);
    }
    const QString trimmed = raw.trimmed();
    for (const SqliteWording& wording : kSqliteWordings)
        if (trimmed.startsWith(QString::fromUtf8(wording.start), Qt::CaseInsensitive))
            return QString::fromUtf8(wordingOf(wording.code));
    return raw;
}

void registerErrorRoutines(Session& session) {
    registerRoutine(session, "KORVA.PKG_ERRO.MENSAGEM_ERRO", 1, mensagemErro);
}

} // namespace server
