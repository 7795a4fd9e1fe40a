#pragma once

#include "forms/NumEdit.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "module/ModuleApplication.h"
#include "module/SessionBinding.h"
#include "platform/db/Query.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDriver.h"
#include "platform/ui/RadioGroup.h"
#include "report/U_RConsumoObjetoCusto.h"
#include "server/TestServer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The module loaded as at library load and bound to an in-memory test server holding a small
// catalogue; the report window shown and active. Errors that reach the application-wide route
// and message boxes are recorded, not shown.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void exec(const char* sql);
    // Shows the window (again), running its show step.
    void mostra();

    // Clicks a lookup button and makes the window active again once the dialog has gone.
    void pesquisa(QAbstractButton* botao);
    // Types a text into a field that has the focus after a click, then leaves it with Tab.
    void digita(QWidget* field, const QString& text);
    // The next lookup dialog: records its statement and rows, then picks the row whose first
    // column reads `codigo` (cancels when empty or missing).
    void respondePesquisa(const QString& codigo = QString());

    TF_RConsumoObjetoCusto* window = nullptr;
    sqlite3* handle = nullptr;
    QStringList errors;
    QStringList messages;

    // What the last lookup dialog showed.
    QString dialogo;
    QString sqlPesquisa;
    QStringList codigosOferecidos;
    QStringList descricoesOferecidas;
};
