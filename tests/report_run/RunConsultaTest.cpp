/*
 * Runs the report through its preview and checks the printed figures against sums worked out by
 * hand, then the parameters bound to the query. Filters are set on the window's own controls,
 * visualiza turns the preview's pages into lines, and corpo cuts those lines down to the table.
 * The parameter test also reads the query object after the run, since a wrong type or flag need
 * not show in a total.
 */
#include "RunFixture.h"
#include "platform/db/Query.h"

#include <QCheckBox>
#include <QPlainTextEdit>

using platform::db::VarType;
using RunConsulta = RunFixture;

namespace {
// The lines between the header's last caption and the footer.
QStringList corpo(const QStringList& texto) {
    QStringList linhas;
    bool dentro = false;
    // The order of the three checks keeps both marker lines out: the closing line clears the flag
    // before the append, the opening line sets it after. Where the markers repeat on a further
    // page, the flag closes and opens again, so the rows of all pages come out as one list.
    for (const QString& l : texto) {
        if (l.startsWith("VALDORIN"))
            dentro = false;
        if (dentro)
            linhas << l;
        if (l.startsWith("Materiais:"))
            dentro = true;
    }
    return linhas;
}
} // namespace

// Summaries of the fixture as computed by hand (see RunFixture.h).
TEST_F(RunConsulta, SummariesHoldTheHandComputedFigures) {
    struct Caso {
        const char* nome;
        int opcao;
        int valor;
        int empresa;
        QStringList linhas;
    };
    // Family 1 holds R1 and R2: 10.00 + 3.00 = 13.00 over 7 units gives 1,857, and at the last
    // purchase 12.00 + 6.00 = 18.00 gives 2,571. Cost object 100 holds R1 and R3: 24.50 over 6
    // units gives 4,083. Company 2 has just the warehouse of R3.
    const Caso casos[] = {
        {"families at average cost",
         0,
         0,
         0,
         {"Família | Quantidade | Valor Unitário | Valor", "1 - Ferragens | 7,00 | 1,857 | 13,00",
          "2 - Elétricos | 2,00 | 7,250 | 14,50", "Total | 9,00 | 27,50"}},
        {"families at the last purchase, still one line per family",
         0,
         1,
         0,
         {"Família | Quantidade | Valor Unitário | Valor", "1 - Ferragens | 7,00 | 2,571 | 18,00",
          "2 - Elétricos | 2,00 | 8,000 | 16,00", "Total | 9,00 | 34,00"}},
        {"cost objects",
         1,
         0,
         0,
         {"Objeto Custo | Quantidade | Valor Unitário | Valor",
          "100 - Manutenção | 6,00 | 4,083 | 24,50", "200 - Obras civis | 3,00 | 1,000 | 3,00",
          "Total | 9,00 | 27,50"}},
        {"one company",
         0,
         0,
         2,
         {"Família | Quantidade | Valor Unitário | Valor", "2 - Elétricos | 2,00 | 7,250 | 14,50",
          "Total | 2,00 | 14,50"}},
    };
    // With both boxes off the summary prints one line per group and no inner level, as the
    // expected lists assume.
    window->cbFamilia->setChecked(false);
    window->cbMaterial->setChecked(false);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case sets all three choices, so none carries over from the case before.
        window->group_opcao->setItemIndex(c.opcao);
        window->rgp_Valor->setItemIndex(c.valor);
        window->lcb_Empresa->setKeyValue(c.empresa);
        EXPECT_EQ(corpo(visualiza()), c.linhas);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// Every parameter of the running query carries the window's value in its type; the warehouse,
// family and group are those of the fields when the query opens.
TEST_F(RunConsulta, ParametersAreBoundFromTheWindow) {
    // The company goes first: choosing another one puts the warehouse back to 0 and would undo the
    // 2 typed into NumEdit2 below.
    window->lcb_Empresa->setKeyValue(1);
    digita(window->NumEdit3, "1");
    digita(window->NumEdit4, "2");
    digita(window->NumEdit1, "11");
    digita(window->NumEdit2, "2");
    lista(QStringLiteral("200"));
    // lista sets the text without entering the field, so the focus has to go in and out for the
    // list to be evaluated.
    window->Memo1->setFocus();
    window->ckObjetosFilhos->setFocus(); // leaving the list enables the box
    window->ckObjetosFilhos->setChecked(false);
    window->ckServico->setChecked(true);
    window->group_opcao->setItemIndex(1);
    window->cbMaterial->setChecked(false);
    window->rgp_Valor->setItemIndex(1);
    // These filters leave R2 alone: 3 units at the last purchase price of 2.00 make 6.00.
    const QStringList texto = visualiza();
    EXPECT_TRUE(texto.contains("Total | 3,00 | 6,00")) << texto.join('\n').toStdString();

    struct Esperado {
        const char* nome;
        VarType tipo;
        QString valor;
    };
    const Esperado esperados[] = {
        {"CODIGO_EMPRESA", VarType::Double, "1"},
        {"DATA_INICIAL", VarType::DateTime, "45702"},
        {"DATA_FINAL", VarType::DateTime, "45712"},
        {"CODIGO_MATERIAL", VarType::Double, "11"},
        {"ADSERVICO", VarType::Double, "1"},
        {"ADMATERIAL", VarType::Double, "0"},
        {"ESTOQUE", VarType::Double, "1"},
        {"INCLUIR_FILHOS", VarType::String, "N"},
        {"EXIBE_FAMILIA", VarType::Double, "1"},
        {"EXIBE_MATERIAL", VarType::Double, "0"},
        {"TIPO", VarType::Double, "0"},
        {"TODOS_OBJ_CUSTO", VarType::Double, "0"},
        {"VALOR", VarType::Int64, "1"},
        {"CODIGO_ALMOXARIFADO", VarType::Double, "2"},
        {"CODIGO_FAMILIA", VarType::Double, "1"},
        {"CODIGO_GRUPO", VarType::Double, "2"},
    };
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.nome);
        // Summary choice 1 runs this query. The run has closed it by now, but its parameters still
        // hold what was bound.
        const platform::db::Variant valor =
            window->Q_RelatorioObjetoCusto->paramByName(e.nome).value();
        EXPECT_EQ(valor.type(), e.tipo);
        // Numbers and dates are written without decimals, so one text column can hold every
        // expected value.
        const QString lido = valor.type() == VarType::String
                                 ? valor.toString()
                                 : QString::number(valor.toDouble(), 'f', 0);
        EXPECT_EQ(lido, e.valor);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
