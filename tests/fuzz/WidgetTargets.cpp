// Text typed or handed to the module: the numeric edit's reading of its text and keys, and the
// session parameters a host leaves on the server, read by DBSync.

#include "FuzzTarget.h"
#include "forms/NumEdit.h"
#include "module/ModuleApplication.h"
#include "module/SessionBinding.h"
#include "server/TestServer.h"

#include <QApplication>
#include <QKeyEvent>
#include <cmath>
#include <sqlite3.h>

namespace {

void insertRow(sqlite3* db, const std::string& name, const std::string& value, int order) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO korva.korva_session (name, c_value, n_value) VALUES (?, ?, ?)",
                       -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(stmt, 3, order);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw FuzzFailure(std::string("fixture insert failed: ") + sqlite3_errmsg(db));
}

// "name<TAB>value" lines; each name gets the host's prefix.
void leaveRows(sqlite3* db, const std::string& input) {
    size_t start = 0;
    int order = 0;
    while (start <= input.size() && order < 64) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos)
            end = input.size();
        const std::string line = input.substr(start, end - start);
        const size_t tab = line.find('\t');
        insertRow(db, "*BDE*" + line.substr(0, tab),
                  tab == std::string::npos ? std::string() : line.substr(tab + 1), order++);
        start = end + 1;
    }
}

} // namespace

FuzzTarget numEditTarget() {
    auto edit = std::make_shared<TNumEdit>();
    return {"numedit",
            {"1.234,56", "-0,5", "99999999999999999999999999999999999999", ",", "--1,,2", ""},
            {"-", ",", ".", "0", "9", "e", "1e308", "\xe2\x80\x8b", " ", "٣"},
            [edit](const std::string& input) {
                const QString text = QString::fromUtf8(input.data(), qsizetype(input.size()));
                const double value = TNumEdit::ValueFromText(text);
                if (std::isnan(value))
                    throw FuzzFailure("a text read as NaN");
                edit->setDecimals(input.empty() ? 2 : quint8(input[0]) % 12);
                (void)edit->displayForm(value);
                edit->setText(text.left(40));
                for (const QChar c : text.left(24)) {
                    // Any character as a keyboard would send it (key code and text).
                    const int key = c.isLetterOrNumber() || c.isPunct()
                                        ? static_cast<int>(c.toUpper().unicode())
                                        : static_cast<int>(Qt::Key_Backspace);
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
                    QApplication::sendEvent(edit.get(), &press);
                }
                (void)edit->Value();
            }};
}

FuzzTarget sessionTarget() {
    // The module binds to test-server handles only when told so.
    qputenv("KORVA_DRIVER", "servidor-teste");
    ModuleApplication::load();
    auto db = std::shared_ptr<sqlite3>(server::TestServer::open(QString(), QStringLiteral("DEMO")),
                                       server::TestServer::close);
    return {"sessao",
            {"LANGUAGE\t3\nDEFAULT COMPANY\t5", "LANGUAGE\t\nX*BDE*Y\ta=b=c", "\t\r\n"},
            {"LANGUAGE", "DEFAULT COMPANY", "*BDE*", "=", "\t", "\n", "\r\n", "-1", "1e9", "%"},
            [db](const std::string& input) {
                leaveRows(db.get(), input);
                BindToHostSession(db.get());
            }};
}
