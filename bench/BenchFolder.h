#pragma once

#include "server/TestServer.h"

#include <QDir>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <sqlite3.h>

namespace bench {

// Where the benchmarks keep the data sets they generate once: $KORVA_BENCH_DIR, by default
// <temporary folder>/korva-bench; never the build folder.
inline QString dataFolder(const QString& name) {
    const QString named = qEnvironmentVariable("KORVA_BENCH_DIR");
    const QDir root(named.isEmpty() ? QDir(QDir::tempPath()).filePath(QStringLiteral("korva-bench"))
                                    : named);
    root.mkpath(QStringLiteral("."));
    return root.filePath(name);
}

// A data set's server, made by fill when it is empty. A folder another process holds (a demo
// host, another benchmark) ends the run with a message rather than an uncaught error.
inline sqlite3* openDataSet(const QString& folder, const std::function<void(sqlite3*)>& fill) {
    sqlite3* handle = nullptr;
    try {
        handle = server::TestServer::open(folder, QStringLiteral("DEMO"));
        fill(handle);
        return handle;
    } catch (const std::exception& error) {
        if (handle)
            server::TestServer::close(handle);
        std::fprintf(stderr,
                     "Não foi possível preparar os dados de %s (em uso por outro processo?): %s\n",
                     qPrintable(folder), error.what());
        std::exit(1);
    }
}

} // namespace bench
