// The report's statements as the server receives them, kept as text under golden/ so that a
// change to the SQL shows in review. KORVA_UPDATE_GOLDEN=1 rewrites the files from the code.
#include "report/sql/ConsumoSql.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Instrucao {
    const char* arquivo;
    std::function<QStringList()> texto;
};

const Instrucao instrucoes[] = {
    {"Q_Relatorio.sql", ConsumoSql::relatorio},
    {"Q_RelatorioObjetoCusto.sql", ConsumoSql::relatorioObjetoCusto},
    {"Q_RelatorioDetalhe.sql", ConsumoSql::relatorioDetalhe},
    {"Q_RelatorioObjetoCustoDetalhe.sql", ConsumoSql::relatorioObjetoCustoDetalhe},
    {"Q_Lancamentos-familia.sql", [] { return ConsumoSql::lancamentos(false); }},
    {"Q_Lancamentos-objeto.sql", [] { return ConsumoSql::lancamentos(true); }},
    {"Q_ValidaObjetoCusto.sql", ConsumoSql::validaObjetoCusto},
    {"q_Empresa.sql", ConsumoSql::empresa},
    {"Q_RelatorioComparado-familia.sql", [] { return ConsumoSql::relatorioComparado(false); }},
    {"Q_RelatorioComparado-objeto.sql", [] { return ConsumoSql::relatorioComparado(true); }},
    {"Q_RelatorioMensal-familia-2.sql", [] { return ConsumoSql::relatorioMensal(false, 2); }},
    {"Q_RelatorioMensal-objeto-2.sql", [] { return ConsumoSql::relatorioMensal(true, 2); }},
};

QString caminho(const char* arquivo) {
    return QStringLiteral(KORVA_GOLDEN_DIR "/") + QLatin1String(arquivo);
}

QString lido(const QString& nome) {
    QFile arquivo(nome);
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(arquivo.readAll());
}

void grava(const QString& nome, const QString& texto) {
    QFile arquivo(nome);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) << nome.toStdString();
    arquivo.write(texto.toUtf8());
}

// The first line that differs, so that a failure reads as a review would.
std::string primeiraDiferenca(const QString& esperado, const QString& atual) {
    const QStringList a = esperado.split(u'\n');
    const QStringList b = atual.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString la = i < a.size() ? a[i] : QStringLiteral("<fim>");
        const QString lb = i < b.size() ? b[i] : QStringLiteral("<fim>");
        if (la != lb)
            return QStringLiteral("linha %1\n  guardada: %2\n  atual:    %3")
                .arg(i + 1)
                .arg(la, lb)
                .toStdString();
    }
    return {};
}

} // namespace

TEST(ConsumoGolden, EachStatementIsTheTextKeptUnderGolden) {
    const bool atualiza = qEnvironmentVariableIntValue("KORVA_UPDATE_GOLDEN") == 1;
    for (const Instrucao& instrucao : instrucoes) {
        SCOPED_TRACE(instrucao.arquivo);
        const QString atual = instrucao.texto().join(u'\n') + u'\n';
        const QString nome = caminho(instrucao.arquivo);
        if (atualiza)
            grava(nome, atual);
        const QString guardado = lido(nome);
        EXPECT_EQ(guardado, atual)
            << primeiraDiferenca(guardado, atual) << "\n(KORVA_UPDATE_GOLDEN=1 rewrites the files)";
    }
}
