#pragma once

#include "errors/U_Erro.h"
#include "module/ModuleApplication.h"
#include "module/SessionBinding.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ModalDriver.h"
#include "server/TestServer.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>

// Lets GoogleTest show texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// Counts the windows of a class that are shown, wherever they come from.
class ShowCounter : public QObject {
public:
    explicit ShowCounter(const char* className) : m_className(className) {
        qApp->installEventFilter(this);
    }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->inherits(m_className))
            ++count;
        return false;
    }

private:
    const char* m_className;
};

// The module loaded and bound to an in-memory test server, as after DBSync, with a current
// company; every statement the server runs is logged.
class ErrorsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ModuleApplication::load();
        handle = server::TestServer::open(QString(), QStringLiteral("DEMO"));
        BindToHostSession(handle);
        platform::ui::setMessageHook(
            [this](platform::ui::MessageKind, const QString& text) { messages << text; });
        exec("INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL)"
             " VALUES (1, 'Korva Indústria e Comércio Ltda')");
        exec("SELECT \"KORVA.PKG_KORVA.SET_EMPRESA\"(1)");
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &ErrorsFixture::logStatement, &statements);
    }
    void TearDown() override {
        sqlite3_trace_v2(handle, 0, nullptr, nullptr);
        platform::ui::setMessageHook({});
        ModuleApplication::unload();
        server::TestServer::close(handle);
    }

    // Raises an error inside an event handler, as a window's event would.
    static void raise(const QString& message) {
        platform::ui::guarded(nullptr, [&] { throw platform::db::DatabaseError(message); });
    }

    // Raises the error and returns what the message window showed, closing it with OK.
    QString shownFor(const QString& message) {
        QString shown = QStringLiteral("<nada>");
        platform::ui::onNextModal([&](QWidget* modal) {
            if (modal == F_Erro)
                shown = memo()->toPlainText();
            modal->close();
        });
        raise(message);
        return shown;
    }

    static QPlainTextEdit* memo() { return F_Erro->findChild<QPlainTextEdit*>("Memo1"); }

    void exec(const char* sql) {
        char* error = nullptr;
        ASSERT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, &error), SQLITE_OK)
            << (error ? error : "");
    }
    int count(const char* table) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QByteArray("SELECT COUNT(*) FROM ") + table;
        sqlite3_prepare_v2(handle, sql.constData(), -1, &stmt, nullptr);
        const int rows =
            stmt && sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        return rows;
    }
    // Index of the first logged statement holding text at or after from, or -1.
    int ran(const QString& text, int from = 0) const {
        for (int i = from; i < statements.size(); ++i)
            if (statements[i].contains(text, Qt::CaseInsensitive))
                return i;
        return -1;
    }

    sqlite3* handle = nullptr;
    QStringList messages;
    QStringList statements;

private:
    static int logStatement(unsigned, void* log, void*, void* sql) {
        static_cast<QStringList*>(log)->append(QString::fromUtf8(static_cast<const char*>(sql)));
        return 0;
    }
};
