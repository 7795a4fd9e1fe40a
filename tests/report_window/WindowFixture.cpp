#include "WindowFixture.h"

#include <QDialog>
#include <QToolButton>

namespace {

// Companies 1 and 2 are the user's; 3 is not. Cost objects 100 and 200 are linked to the user.
const char* const kCatalogo = R"(
INSERT INTO KORVA_FIS.EMPRESA(CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES
  (1, 'Alfa Ltda'), (2, 'Beta SA'), (3, 'Gama Oculta');
INSERT INTO KORVA.USUARIO_EMPRESA VALUES ('DEMO', 1), ('DEMO', 2);
INSERT INTO KORVA_MAT.FAMILIA VALUES (1, 'Ferragens'), (2, 'Elétricos');
INSERT INTO KORVA_MAT.GRUPO VALUES
  (1, 1, 'Parafusos'), (1, 2, 'Porcas'), (2, 1, 'Cabos'), (0, 5, 'Sem família');
INSERT INTO KORVA_MAT.MATERIAL(CODIGO_MATERIAL, NOME, CODIGO_FAMILIA, CODIGO_GRUPO) VALUES
  (10, 'Parafuso sextavado', 1, 1), (11, 'Porca M8', 1, 2), (20, 'Cabo 2,5 mm', 2, 1);
INSERT INTO KORVA_MAT.ALMOXARIFADO VALUES
  (1, 'Central', 1, 1), (2, 'Obras', 1, 1), (3, 'Filial', 2, 1), (4, 'Oculto', 3, 1),
  (5, 'Desativado', 2, 0);
INSERT INTO KORVA_RH.FUNCIONARIO(CODIGO_FUNCIONARIO, NOME, USERNAME) VALUES
  (1, 'Fulano', 'DEMO'), (2, 'Beltrano', 'OUTRO');
INSERT INTO KORVA_GER.OBJETO_CUSTO(CODIGO_OBJETO_CUSTO, DESCRICAO) VALUES
  (100, 'Manutenção'), (200, 'Obras civis'), (300, 'Alheio');
INSERT INTO KORVA_GER.OBJETO_CUSTO_FUNCIONARIO VALUES (100, 1), (200, 1), (300, 2);
INSERT INTO KORVA.CONFIG_KORVA(ID, PLANO_CONTAS_UNIFICADO) VALUES (1, 1);
)";

} // namespace

void WindowFixture::SetUp() {
    ModuleApplication::load();
    handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
    BindToHostSession(handle);
    exec(kCatalogo);
    platform::ui::setExceptionHandler([this](QObject*, const std::exception& error) {
        errors << QString::fromUtf8(error.what());
    });
    platform::ui::setMessageHook(
        [this](platform::ui::MessageKind, const QString& text) { messages << text; });
    window = new TF_RConsumoObjetoCusto(ModuleApplication::instance());
    mostra();
}

void WindowFixture::TearDown() {
    delete window;
    platform::ui::setMessageHook({});
    platform::ui::resetExceptionHandler();
    ModuleApplication::releaseShared();
    ModuleApplication::unload();
    server::TestServer::close(handle);
}

void WindowFixture::exec(const char* sql) {
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
}

void WindowFixture::mostra() {
    window->hide();
    window->show();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void WindowFixture::pesquisa(QAbstractButton* botao) {
    botao->click();
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

void WindowFixture::digita(QWidget* field, const QString& text) {
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus()) << field->objectName().toStdString();
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Tab);
}

void WindowFixture::respondePesquisa(const QString& codigo) {
    platform::ui::onNextModal([this, codigo](QWidget* modal) {
        dialogo = QString::fromLatin1(modal->metaObject()->className());
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* query = modal->findChild<platform::db::Query*>(QStringLiteral("Query"));
        codigosOferecidos.clear();
        descricoesOferecidas.clear();
        sqlPesquisa.clear();
        int escolhida = -1;
        if (query && query->active()) {
            sqlPesquisa = query->sqlText();
            query->fetchAll();
            for (int row = 0; row < query->fetchedCount(); ++row) {
                codigosOferecidos << query->value(row, 0).toString();
                descricoesOferecidas << query->value(row, 1).toString();
                if (codigosOferecidos.last() == codigo && escolhida < 0)
                    escolhida = row;
            }
        }
        if (escolhida < 0 || codigo.isEmpty()) {
            dialog->reject();
            return;
        }
        query->moveTo(escolhida);
        dialog->findChild<QToolButton*>(QStringLiteral("B_OK"))->click();
    });
}
