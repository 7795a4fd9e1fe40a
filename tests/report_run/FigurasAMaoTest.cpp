// The figures of every layout over a data set worked out by hand (FigurasAMaoFixture.h): the
// proof that the statements apply the consumption rules, independent of the statements' own SQL.
#include "FigurasAMaoFixture.h"
#include "PageText.h"
#include "forms/U_Preview.h"
#include "platform/report/ReportLinks.h"
#include "platform/report/ReportViewer.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QToolButton>

using FigurasAMao = FigurasAMaoFixture;

namespace {

const QString kF = "Família | Quantidade | Valor Unitário | Valor";
const QString kO = "Objeto Custo | Quantidade | Valor Unitário | Valor";
const QString kOF = "Objeto Custo | Família | Quantidade | Valor Unitário | Valor";
const QString kM = "Código | Material | Und | Quantidade | Valor Unitário | Valor";
const QString kA =
    "Data | Documento | Usuário | Código | Material | Und | Código | Conta Contábil | "
    "Quantidade | Vlr. Unitário | Valor";

struct Caso {
    const char* layout;
    int opcao;
    bool segundo;
    bool materiais;
    bool detalhe;
    int valor;
    QStringList linhas;
};

// Each line's sum worked out from the movements of the fixture's table; lines of one key but
// different entry dates print as one.
const Caso kCasos[] = {
    {"ppReport_F: every kind but services counts, A2 and A3 (received outside the home "
     "warehouse) and the kind P among them",
     0,
     false,
     false,
     false,
     0,
     {kF,
      "1 - Ferragens | 22,50 | 2,111 | 47,50",  // R2 R1 RP1 RP2 D1 A1 A3
      "3 - Serviços | 1,00 | 100,000 | 100,00", // S1
      "4 - Tintas | 6,00 | 5,000 | 30,00",      // A2 A4
      "Total | 29,50 | 177,50"}},
    {"ppReport_FO",
     0,
     true,
     false,
     false,
     0,
     {"Família: | 1 - Ferragens", kO,
      "1 - Fábrica | 15,00 | 1,900 | 28,50", // R2 A1 A3
      "2 - Linha 1 | 3,00 | 2,000 | 6,00",   // R1 D1
      "3 - Oficina | 4,50 | 2,889 | 13,00",  // RP1 RP2
      "22,50 | 47,50", "Família: | 3 - Serviços", kO, "2 - Linha 1 | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00", "Família: | 4 - Tintas", kO, "2 - Linha 1 | 5,00 | 5,000 | 25,00",
      "3 - Oficina | 1,00 | 5,000 | 5,00", "6,00 | 30,00", "Total | 29,50 | 177,50"}},
    {"ppReport_FM",
     0,
     false,
     true,
     false,
     0,
     {"Família: | 1 - Ferragens", kM,
      "101 | Parafuso | UN | 18,00 | 1,750 | 31,50", // R2 R1 RP2 D1 A1
      "102 | Arame | KG | 4,50 | 3,556 | 16,00",     // RP1 A3
      "22,50 | 47,50", "Família: | 3 - Serviços", kM,
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00", "1,00 | 100,00", "Família: | 4 - Tintas",
      kM, "103 | Tinta | LT | 6,00 | 5,000 | 30,00", "6,00 | 30,00", "Total | 29,50 | 177,50"}},
    {"ppReport_FOM",
     0,
     true,
     true,
     false,
     0,
     {"Família: | 1 - Ferragens",
      "Objeto Custo: | 1 - Fábrica",
      kM,
      "101 | Parafuso | UN | 13,00 | 1,731 | 22,50", // R2 A1
      "102 | Arame | KG | 2,00 | 3,000 | 6,00",      // A3
      "15,00 | 28,50",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "101 | Parafuso | UN | 3,00 | 2,000 | 6,00", // R1 D1
      "3,00 | 6,00",
      "Objeto Custo: | 3 - Oficina",
      kM,
      "101 | Parafuso | UN | 2,00 | 1,500 | 3,00", // RP2 by its quantity
      "102 | Arame | KG | 2,50 | 4,000 | 10,00",   // RP1 by its weight
      "4,50 | 13,00",
      "22,50 | 47,50",
      "Família: | 3 - Serviços",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "1,00 | 100,00",
      "Família: | 4 - Tintas",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "103 | Tinta | LT | 5,00 | 5,000 | 25,00",
      "5,00 | 25,00",
      "Objeto Custo: | 3 - Oficina",
      kM,
      "103 | Tinta | LT | 1,00 | 5,000 | 5,00",
      "1,00 | 5,00",
      "6,00 | 30,00",
      "Total | 29,50 | 177,50"}},
    {"ppReport_O: both direct applications on the material's warehouse, so A2 and A3 drop out",
     1,
     false,
     false,
     false,
     0,
     {kO,
      "1 - Fábrica | 13,00 | 1,731 | 22,50",  // R2 A1
      "2 - Linha 1 | 4,00 | 26,500 | 106,00", // R1 D1 S1
      "3 - Oficina | 5,50 | 3,273 | 18,00",   // RP1 RP2 A4
      "Total | 22,50 | 146,50"}},
    {"ppReport_OF",
     1,
     true,
     false,
     false,
     0,
     {"Objeto Custo: | 1 - Fábrica", kOF, "1 | Ferragens | 13,00 | 1,731 | 22,50", "13,00 | 22,50",
      "Objeto Custo: | 2 - Linha 1", kOF, "2 | Ferragens | 3,00 | 2,000 | 6,00",
      "2 | Serviços | 1,00 | 100,000 | 100,00", "4,00 | 106,00", "Objeto Custo: | 3 - Oficina", kOF,
      "3 | Ferragens | 4,50 | 2,889 | 13,00", "3 | Tintas | 1,00 | 5,000 | 5,00", "5,50 | 18,00",
      "Total | 22,50 | 146,50"}},
    {"ppReport_OM",
     1,
     false,
     true,
     false,
     0,
     {"Objeto Custo: | 1 - Fábrica", kM, "101 | Parafuso | UN | 13,00 | 1,731 | 22,50",
      "13,00 | 22,50", "Objeto Custo: | 2 - Linha 1", kM,
      "101 | Parafuso | UN | 3,00 | 2,000 | 6,00",
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00", "4,00 | 106,00",
      "Objeto Custo: | 3 - Oficina", kM, "101 | Parafuso | UN | 2,00 | 1,500 | 3,00",
      "102 | Arame | KG | 2,50 | 4,000 | 10,00", "103 | Tinta | LT | 1,00 | 5,000 | 5,00",
      "5,50 | 18,00", "Total | 22,50 | 146,50"}},
    {"ppReport_OFM",
     1,
     true,
     true,
     false,
     0,
     {"Objeto Custo: | 1 - Fábrica",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 13,00 | 1,731 | 22,50",
      "13,00 | 22,50",
      "13,00 | 22,50",
      "Objeto Custo: | 2 - Linha 1",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 3,00 | 2,000 | 6,00",
      "3,00 | 6,00",
      "Família: | Serviços",
      kM,
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "4,00 | 106,00",
      "Objeto Custo: | 3 - Oficina",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 2,00 | 1,500 | 3,00",
      "102 | Arame | KG | 2,50 | 4,000 | 10,00",
      "4,50 | 13,00",
      "Família: | Tintas",
      kM,
      "103 | Tinta | LT | 1,00 | 5,000 | 5,00",
      "1,00 | 5,00",
      "5,50 | 18,00",
      "Total | 22,50 | 146,50"}},
    {"ppReport_FAnalitico: kinds M and S only (A2 and A4 drop out), A3 on its item's warehouse; "
     "one line per movement, the ledger's date or none",
     0,
     true,
     true,
     true,
     0,
     {"Família: | 1 - Ferragens",
      "Objeto Custo: | 1 - Fábrica",
      "Tipo: | APLICAÇÃO DIRETA",
      kA,
      "16/03/2025 | 5001 | COMPRAS | 101 | Parafuso | UN | 3,00 | 2,500 | 7,50",
      "18/03/2025 | 5003 | COMPRAS | 102 | Arame | KG | 2,00 | 3,000 | 6,00",
      "Tipo: | REQUISIÇÃO",
      kA,
      "REQ-12 | MARIA | 101 | Parafuso | UN | 10,00 | 1,500 | 15,00",
      "15,00 | 28,50",
      "Objeto Custo: | 2 - Linha 1",
      "Tipo: | DEVOLUÇÃO",
      kA,
      "13/03/2025 | DEV-12 | JOAO | 101 | Parafuso | UN | -1,00 | 2,000 | -2,00",
      "Tipo: | REQUISIÇÃO",
      kA,
      "11/03/2025 | REQ-11 | JOAO | 101 | Parafuso | UN | 4,00 | 2,000 | 8,00",
      "3,00 | 6,00",
      "Objeto Custo: | 3 - Oficina",
      "Tipo: | REQUISIÇÃO",
      kA,
      "RP-11 | PEDRO | 102 | Arame | KG | 2,50 | 4,000 | 10,00",
      "RP-12 | PEDRO | 101 | Parafuso | UN | 2,00 | 1,500 | 3,00",
      "4,50 | 13,00",
      "22,50 | 47,50",
      "Família: | 3 - Serviços",
      "Objeto Custo: | 2 - Linha 1",
      "Tipo: | APLICAÇÃO DIRETA",
      kA,
      "16/03/2025 | 5005 | COMPRAS | 201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "1,00 | 100,00",
      "Total | 23,50 | 147,50"}},
    {"ppReport_OAnalitico: kinds M and S on the material's warehouse: A2, A3 and A4 drop out",
     1,
     true,
     true,
     true,
     0,
     {"Objeto Custo: | 1 - Fábrica",
      "Família: | Ferragens",
      "Tipo: | APLICAÇÃO DIRETA",
      kA,
      "16/03/2025 | 5001 | COMPRAS | 101 | Parafuso | UN | 3,00 | 2,500 | 7,50",
      "Tipo: | REQUISIÇÃO",
      kA,
      "REQ-12 | MARIA | 101 | Parafuso | UN | 10,00 | 1,500 | 15,00",
      "13,00 | 22,50",
      "13,00 | 22,50",
      "Objeto Custo: | 2 - Linha 1",
      "Família: | Ferragens",
      "Tipo: | DEVOLUÇÃO",
      kA,
      "13/03/2025 | DEV-12 | JOAO | 101 | Parafuso | UN | -1,00 | 2,000 | -2,00",
      "Tipo: | REQUISIÇÃO",
      kA,
      "11/03/2025 | REQ-11 | JOAO | 101 | Parafuso | UN | 4,00 | 2,000 | 8,00",
      "3,00 | 6,00",
      "Família: | Serviços",
      "Tipo: | APLICAÇÃO DIRETA",
      kA,
      "16/03/2025 | 5005 | COMPRAS | 201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "4,00 | 106,00",
      "Objeto Custo: | 3 - Oficina",
      "Família: | Ferragens",
      "Tipo: | REQUISIÇÃO",
      kA,
      "RP-11 | PEDRO | 102 | Arame | KG | 2,50 | 4,000 | 10,00",
      "RP-12 | PEDRO | 101 | Parafuso | UN | 2,00 | 1,500 | 3,00",
      "4,50 | 13,00",
      "4,50 | 13,00",
      "Total | 21,50 | 141,50"}},
    {"ppReport_FOM at the last purchase: stock at 2,50 (101) and 3,00 (102)",
     0,
     true,
     true,
     false,
     1,
     {"Família: | 1 - Ferragens",
      "Objeto Custo: | 1 - Fábrica",
      kM,
      "101 | Parafuso | UN | 13,00 | 2,500 | 32,50", // R2 10 x 2,50 + A1
      "102 | Arame | KG | 2,00 | 3,000 | 6,00",
      "15,00 | 38,50",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "101 | Parafuso | UN | 3,00 | 2,500 | 7,50", // R1 10,00, D1 -2,50
      "3,00 | 7,50",
      "Objeto Custo: | 3 - Oficina",
      kM,
      "101 | Parafuso | UN | 2,00 | 2,500 | 5,00",
      "102 | Arame | KG | 2,50 | 3,000 | 7,50",
      "4,50 | 12,50",
      "22,50 | 58,50",
      "Família: | 3 - Serviços",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "1,00 | 100,00",
      "Família: | 4 - Tintas",
      "Objeto Custo: | 2 - Linha 1",
      kM,
      "103 | Tinta | LT | 5,00 | 5,000 | 25,00",
      "5,00 | 25,00",
      "Objeto Custo: | 3 - Oficina",
      kM,
      "103 | Tinta | LT | 1,00 | 5,000 | 5,00",
      "1,00 | 5,00",
      "6,00 | 30,00",
      "Total | 29,50 | 188,50"}},
    {"ppReport_OFM at the last purchase",
     1,
     true,
     true,
     false,
     1,
     {"Objeto Custo: | 1 - Fábrica",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 13,00 | 2,500 | 32,50",
      "13,00 | 32,50",
      "13,00 | 32,50",
      "Objeto Custo: | 2 - Linha 1",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 3,00 | 2,500 | 7,50",
      "3,00 | 7,50",
      "Família: | Serviços",
      kM,
      "201 | Manutenção | SV | 1,00 | 100,000 | 100,00",
      "1,00 | 100,00",
      "4,00 | 107,50",
      "Objeto Custo: | 3 - Oficina",
      "Família: | Ferragens",
      kM,
      "101 | Parafuso | UN | 2,00 | 2,500 | 5,00",
      "102 | Arame | KG | 2,50 | 3,000 | 7,50",
      "4,50 | 12,50",
      "Família: | Tintas",
      kM,
      "103 | Tinta | LT | 1,00 | 5,000 | 5,00",
      "1,00 | 5,00",
      "5,50 | 17,50",
      "Total | 22,50 | 157,50"}},
};

} // namespace

TEST_F(FigurasAMao, EveryLayoutPrintsTheHandComputedLinesAndTotals) {
    for (const Caso& caso : kCasos) {
        SCOPED_TRACE(caso.layout);
        escolhe(caso.opcao, caso.segundo, caso.materiais, caso.detalhe, caso.valor);
        EXPECT_EQ(corpo(), caso.linhas);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// The typed cost objects, with or without their children: 1 has the child 2, 3 has none.
TEST_F(FigurasAMao, TheCostObjectListTakesChildrenOnlyWhenAsked) {
    struct Escopo {
        const char* lista;
        bool filhos;
        QStringList linhas;
    };
    const Escopo escopos[] = {
        {"1",
         true,
         {kO, "1 - Fábrica | 13,00 | 1,731 | 22,50", "2 - Linha 1 | 4,00 | 26,500 | 106,00",
          "Total | 17,00 | 128,50"}},
        {"1", false, {kO, "1 - Fábrica | 13,00 | 1,731 | 22,50", "Total | 13,00 | 22,50"}},
        {"3", true, {kO, "3 - Oficina | 5,50 | 3,273 | 18,00", "Total | 5,50 | 18,00"}},
    };
    escolhe(1, false, false, false);
    for (const Escopo& e : escopos) {
        SCOPED_TRACE(std::string(e.lista) + (e.filhos ? " com filhos" : " sem filhos"));
        lista(QString::fromLatin1(e.lista));
        window->Memo1->setFocus();
        window->ckObjetosFilhos->setFocus(); // leaving the list enables the box
        window->ckObjetosFilhos->setChecked(e.filhos);
        EXPECT_EQ(corpo(), e.linhas);
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A line opens the movements behind it, as a reader would pick them from the table: a
// second-level line those of its own first-level group only (under cost object 2, "Família:
// Ferragens" holds R1 and D1, not the Ferragens of cost objects 1 and 3); a material's line of a
// summary without cost objects those of every cost object, each under its heading. The listing
// warns that it takes the summary's direct applications.
TEST_F(FigurasAMao, ALineOpensTheMovementsBehindIt) {
    struct Linha {
        const char* nome;
        int opcao;
        bool segundo;
        QVariantMap chaves; // the keys of the line opened
        QString titulo;
        QStringList linhas; // lines the listing holds, its total among them
    };
    const Linha casos[] = {
        {"ppReport_OFM, Ferragens under cost object 2",
         1,
         true,
         {{"CODIGO_OBJETO_CUSTO", 2}, {"CODIGO_FAMILIA", 1}},
         "Lançamentos - Objeto de custo 2 - Linha 1, Família 1 - Ferragens, 10/03/2025 a "
         "20/03/2025",
         {"Objeto Custo: | 2 - Linha 1", "Família: | Ferragens",
          "13/03/2025 | DEV-12 | JOAO | 101 | Parafuso | UN | -1,00 | 2,000 | -2,00",
          "11/03/2025 | REQ-11 | JOAO | 101 | Parafuso | UN | 4,00 | 2,000 | 8,00",
          "Total | 3,00 | 6,00"}},
        {"ppReport_FM, Parafuso of Ferragens",
         0,
         false,
         {{"CODIGO_FAMILIA", 1}, {"CODIGO_MATERIAL", 101}},
         "Lançamentos - Família 1 - Ferragens, Material 101 - Parafuso, 10/03/2025 a 20/03/2025",
         {"Família: | 1 - Ferragens", "Objeto Custo: | 1 - Fábrica", "Objeto Custo: | 2 - Linha 1",
          "Objeto Custo: | 3 - Oficina",
          "16/03/2025 | 5001 | COMPRAS | 101 | Parafuso | UN | 3,00 | 2,500 | 7,50",
          "RP-12 | PEDRO | 101 | Parafuso | UN | 2,00 | 1,500 | 3,00", "Total | 18,00 | 31,50"}},
    };
    for (const Linha& caso : casos) {
        SCOPED_TRACE(caso.nome);
        escolhe(caso.opcao, caso.segundo, !caso.segundo || caso.opcao == 1, false);
        QStringList listagem;
        QString titulo;
        platform::ui::onNextModal([&](QWidget* modal) {
            const auto fecha = qScopeGuard([modal] { modal->close(); }); // also when a check fails
            auto* resumo = qobject_cast<TF_Preview*>(modal);
            ASSERT_NE(resumo, nullptr);
            platform::report::ReportViewer& viewer = *resumo->ppViewer1;
            viewer.generateAll();
            const auto pagina = viewer.page(1);
            int indice = -1;
            for (std::size_t i = 0; i < pagina->links.size(); ++i) {
                QVariantMap chaves = pagina->links[i].keys;
                for (const char* nome : {"NOME_FAMILIA", "NOME_OBJETO_CUSTO", "NOME_MATERIAL"})
                    chaves.remove(QString::fromLatin1(nome));
                if (indice < 0 && chaves == caso.chaves)
                    indice = int(i);
            }
            ASSERT_GE(indice, 0) << "no such line";
            platform::ui::onNextModal([&](QWidget* outro) {
                const auto fechaLista = qScopeGuard([outro] { outro->close(); });
                auto* lista = qobject_cast<TF_Preview*>(outro);
                ASSERT_NE(lista, nullptr);
                lista->ppViewer1->generateAll();
                titulo = lista->windowTitle();
                for (int n = 1; n <= lista->ppViewer1->pageCount(); ++n)
                    listagem += lines(*lista->ppViewer1->page(n));
            });
            viewer.links().setCurrent(indice);
            EXPECT_TRUE(viewer.links().activateCurrent());
        });
        window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();

        EXPECT_EQ(titulo, caso.titulo);
        const QString texto = listagem.join('\n');
        for (const QString& linha : caso.linhas)
            EXPECT_TRUE(listagem.contains(linha)) << linha.toStdString() << "\n"
                                                  << texto.toStdString();
        EXPECT_TRUE(texto.contains("Aplicações diretas como no resumo")) << texto.toStdString();
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
