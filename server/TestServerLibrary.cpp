#include "TestServerLibrary.h"

#include "Session.h"
#include "TestServer.h"
#include "TestServerDriver.h"
#include "korva/BuildIdentity.h"
#include "korva/Version.h"

#include <QString>
#include <algorithm>
#include <cstring>
#include <exception>

namespace {
void writeError(const QString& message, char* error, size_t size) {
    if (!error || size == 0)
        return;
    const QByteArray text = message.toUtf8();
    const size_t length = std::min(size - 1, static_cast<size_t>(text.size()));
    std::memcpy(error, text.constData(), length);
    error[length] = '\0';
}
} // namespace

extern "C" {

void* korva_servidor_teste_abrir(const char* folder, const char* user, char* error, size_t size) {
    try {
        return server::TestServer::open(QString::fromUtf8(folder ? folder : ""),
                                        QString::fromUtf8(user ? user : ""));
    } catch (const std::exception& failure) {
        writeError(QString::fromUtf8(failure.what()), error, size);
    } catch (...) {
        writeError(QStringLiteral("Falha desconhecida ao abrir o servidor de teste."), error, size);
    }
    return nullptr;
}

void korva_servidor_teste_fechar(void* handle) {
    // A pointer this library did not open is left alone rather than handed to SQLite.
    auto* db = static_cast<sqlite3*>(handle);
    if (server::Session::find(db))
        server::TestServer::close(db);
}

const char* korva_servidor_teste_versao() {
    return KORVA_VERSION;
}

const char* korva_servidor_teste_identidade() {
    return kBuildIdentity;
}

platform::db::Driver* korva_servidor_teste_driver() {
    return new server::TestServerDriver;
}
}
