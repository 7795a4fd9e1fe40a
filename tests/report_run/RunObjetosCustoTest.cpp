#include "RunFixture.h"
#include "platform/report/FontRegistry.h"
#include "platform/report/Label.h"

#include <QPlainTextEdit>
#include <QRegularExpression>

using RunObjetosCusto = RunFixture;

namespace {
// The line of the report that starts with prefix; empty when there is none.
QString linha(const QStringList& texto, const char* prefixo) {
    for (const QString& l : texto)
        if (l.startsWith(QString::fromUtf8(prefixo)))
            return l;
    return {};
}
} // namespace

// What the list stages, how the header names it and which rows the report then holds
// (ppReport_FOM, whose cost-object label is lblObjetoCusto4).
TEST_F(RunObjetosCusto, TheListIsStagedAndCaptionedLineByLine) {
    struct Caso {
        const char* nome;
        QString texto;
        QString legenda;
        QList<qint64> preparados;
        double todos;
        QString total;
    };
    const Caso casos[] = {
        {"empty list: every cost object", "", "(0) - <Todos>", {}, 1, "Total | 9,00 | 27,50"},
        {"one code: code and description",
         "100",
         "100 - Manutenção",
         {100},
         0,
         "Total | 6,00 | 24,50"},
        {"three codes joined",
         "100\n200\n100",
         "100 - 200 - 100",
         {100, 200, 100},
         0,
         "Total | 9,00 | 27,50"},
        {"blank lines skipped, padded code staged bare",
         "\n 0100 \n\n\t200\t\n",
         "100 - 200",
         {100, 200},
         0,
         "Total | 9,00 | 27,50"},
        {"a code twice", "200\r\n200", "200 - 200", {200, 200}, 0, "Total | 3,00 | 3,00"},
        {"only blank lines: a list of nothing", "  \n \n", "", {}, 0, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        lista(c.texto);
        const QStringList texto = visualiza();
        EXPECT_EQ(componentes("ppReport_FOM").objetosCusto->caption(), c.legenda);
        EXPECT_EQ(preparados(), c.preparados);
        EXPECT_EQ(window->Q_Relatorio->paramByName("TODOS_OBJ_CUSTO").value().toDouble(), c.todos);
        EXPECT_EQ(linha(texto, "Total"), c.total);
        if (!c.legenda.isEmpty()) {
            EXPECT_EQ(linha(texto, "Objetos de Custo:"), "Objetos de Custo: | " + c.legenda);
        }
    }
    // The list of nothing selects no row, which the run says instead of printing a blank page.
    EXPECT_EQ(messages, QStringList{"Nenhum consumo encontrado para os filtros informados."});
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A list longer than its line is cut between two codes, never inside one, and says how many
// it leaves out; what it shows fits the label.
TEST_F(RunObjetosCusto, ALongListIsCutBetweenCodesAndCounted) {
    lista(QStringLiteral("100\n200\n").repeated(14));
    const QStringList texto = visualiza();
    const platform::report::Label& rotulo = *componentes("ppReport_FOM").objetosCusto;
    const QRegularExpression forma(QStringLiteral("^((?:\\d{3} - )*\\d{3}) … e mais (\\d+)$"));
    const QRegularExpressionMatch partes = forma.match(rotulo.caption());
    ASSERT_TRUE(partes.hasMatch()) << rotulo.caption().toStdString();
    const qsizetype mostrados = partes.captured(1).split(QStringLiteral(" - ")).size();
    EXPECT_EQ(mostrados + partes.captured(2).toInt(), 28);
    EXPECT_GT(mostrados, 10);
    using platform::report::FontRegistry;
    EXPECT_LE(FontRegistry::textWidth(rotulo.fontId(), rotulo.caption()), rotulo.width());
    const QString umAMais =
        partes.captured(1) +
        QStringLiteral(" - 200 … e mais %1").arg(partes.captured(2).toInt() - 1);
    EXPECT_GT(FontRegistry::textWidth(rotulo.fontId(), umAMais), rotulo.width());
    EXPECT_EQ(linha(texto, "Objetos de Custo:"), "Objetos de Custo: | " + rotulo.caption());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A line that is no cost object of the user stops the run with the line as typed, the focus on
// the list and the codes before it staged; a typed text only ever travels as a bound value.
TEST_F(RunObjetosCusto, AnUnknownOrForeignCodeStopsTheRun) {
    struct Caso {
        const char* nome;
        QString texto;
        QString citado;
        QList<qint64> preparados;
    };
    const Caso casos[] = {
        {"another user's cost object after a good one", "100\n300\n200", "300", {100}},
        {"unknown code, typed with blanks", "200\n 999", " 999", {200}},
        {"statement text",
         "1;DROP TABLE KORVA_GER.OBJETO_CUSTO",
         "1;DROP TABLE KORVA_GER.OBJETO_CUSTO",
         {}},
        {"a quote", "'", "'", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        messages.clear();
        lista(c.texto);
        EXPECT_FALSE(imprime());
        EXPECT_EQ(messages, QStringList{"Objeto Custo (" + c.citado +
                                        ") não cadastrado ou não permitido para o usuário!"});
        EXPECT_TRUE(window->Memo1->hasFocus());
        EXPECT_EQ(preparados(), c.preparados);
        EXPECT_FALSE(window->Q_ValidaObjetoCusto->active());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    lista(QStringLiteral("100"));
    EXPECT_TRUE(imprime());
    EXPECT_EQ(preparados(), QList<qint64>{100});
}
