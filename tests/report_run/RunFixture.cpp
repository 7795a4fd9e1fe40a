#include "RunFixture.h"

#include "forms/U_Preview.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/DateEdit.h"
#include "report_layouts/LayoutFixture.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// Day numbers: 45698 = 10/02/2025, 45702.5 = 14/02/2025 12:00, 45703 = 15/02/2025,
// 45705.25 = 17/02/2025 06:00.
const char* const kMovimentos = R"(
INSERT INTO KORVA_MAT.TIPO_MOVIMENTACAO VALUES (1, 'Requisição', 'R');
INSERT INTO KORVA_MAT.REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, CODIGO_TIPO_MOVIMENTACAO,
                                 DOCUMENTO, SOLICITANTE, USUARIO_CRIACAO) VALUES
  (2025, 1, 1, 'REQ-1', 'JOAO', NULL), (2025, 2, 1, 'REQ-2', 'MARIA', NULL),
  (2025, 3, 1, 'REQ-3', 'JOAO', NULL);
INSERT INTO KORVA_MAT.ITEM_REQUISICAO(ANO_REQUISICAO, NUMERO_REQUISICAO, SEQUENCIAL_ITEM,
  CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_OBJETO_CUSTO, CODIGO_EMPENHO, SEQUENCIAL_MATERIAL,
  QUANTIDADE_RETIRADA, VALOR_UNITARIO, DATA_ATENDIMENTO) VALUES
  (2025, 1, 1, 10, 1, 100, NULL, NULL, 4, 2.50, 45702.5),
  (2025, 2, 1, 11, 2, 200, NULL, NULL, 3, 1.00, 45703),
  (2025, 3, 1, 20, 3, 100, NULL, NULL, 2, 7.25, 45705.25);
INSERT INTO KORVA_MAT.NOTA_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, SEQUENCIAL_CATEGORIA_ENTRADA,
  NOTA_ENTRADA, DATA_ENTRADA, USUARIO, CODIGO_EMPRESA) VALUES (1, 1, 4001, 45698, 'COMPRAS', 1);
INSERT INTO KORVA_MAT.ITEM_ENTRADA(SEQUENCIAL_NOTA_ENTRADA, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO,
  QUANTIDADE, VALOR_UNITARIO, APLICACAO_DIRETA) VALUES
  (1, 10, 1, 10, 3.00, 0), (1, 11, 1, 10, 2.00, 0), (1, 20, 1, 10, 8.00, 0);
)";

} // namespace

void RunFixture::SetUp() {
    WindowFixture::SetUp();
    exec(kMovimentos);
    periodo(QDate(2025, 2, 14), QDate(2025, 2, 24));
    pdf = pasta.filePath(QStringLiteral("relatorio.pdf"));
}

void RunFixture::periodo(const QDate& inicio, const QDate& fim) {
    window->cxDateEdit1->setDate(inicio);
    window->cxDateEdit2->setDate(fim);
}

void RunFixture::lista(const QString& texto) {
    window->Memo1->setPlainText(texto);
}

QStringList RunFixture::visualiza(QObject* comando) {
    return visualizaPor([this, comando] {
        if (auto* acao = qobject_cast<QAction*>(comando))
            acao->trigger();
        else
            window->findChild<QToolButton*>(QStringLiteral("B_Visualiza"))->click();
    });
}

QStringList RunFixture::visualizaPor(const std::function<void()>& aciona) {
    QStringList texto;
    platform::ui::onNextModal([&](QWidget* modal) {
        if (auto* preview = qobject_cast<TF_Preview*>(modal)) {
            ++previews;
            preview->ppViewer1->generateAll();
            for (int numero = 1; numero <= preview->ppViewer1->pageCount(); ++numero)
                texto += lines(*preview->ppViewer1->page(numero));
        }
        modal->close();
    });
    aciona();
    // No preview came (an empty or refused run): the driver must not wait on for a later dialog
    // with its reference to texto.
    platform::ui::cancelPendingModals();
    // Active again, without showing it anew (which would reset the dates).
    QApplication::setActiveWindow(window);
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return texto;
}

bool RunFixture::imprime() {
    QFile::remove(pdf);
    qputenv("KORVA_PRINT_TO_FILE", QFile::encodeName(pdf));
    window->findChild<QToolButton*>(QStringLiteral("B_Imprime"))->click();
    qunsetenv("KORVA_PRINT_TO_FILE");
    return QFile::exists(pdf);
}

QList<qint64> RunFixture::preparados() {
    QList<qint64> codigos;
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(handle,
                       "SELECT NUMERO FROM KORVA.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY ROWID", -1,
                       &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        codigos << sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return codigos;
}

ConsumoLayouts::RunTimeComponents RunFixture::componentes(const char* layout) {
    return ConsumoLayouts::runTimeComponents(*window->layouts->layout(QString::fromLatin1(layout)));
}
