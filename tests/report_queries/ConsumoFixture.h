#pragma once

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <vector>

// Period of every report run on the fixture: 10 to 20 of a month, as day numbers.
constexpr double kDataInicial = 45700;
constexpr double kDataFinal = 45710;

using Linha = QMap<QString, platform::db::Variant>;
using Parametros = QMap<QString, platform::db::Variant>;

// One in-memory test server for user DEMO holding the small hand-built fixture (see the .cpp for
// every row and what it stands for), attached as "Data_Base".
class ConsumoFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Stages cost-object codes under key 1 of the IN-list table, on the fixture's connection or
    // on another one.
    void prepara(const QList<int>& objetos, sqlite3* conexao = nullptr);

    // The parameters of a run over the whole fixture: every kind, every cost object, average
    // cost, documents merged, second grouping and materials shown.
    static Parametros padrao();

    // Opens a statement with the defaults overridden by parametros; every parameter of the text
    // must be bound. Returns all rows, each column by name.
    std::vector<Linha> abre(const QStringList& sql, const Parametros& parametros = {});
    // The column names of a statement's result, in order.
    QStringList colunas(const QStringList& sql);

    void vincula(platform::db::Query& query, const Parametros& parametros);

    // The server's folder; empty keeps it in memory.
    QString pasta;
    sqlite3* handle = nullptr;
    platform::db::Database database;
};

// Sum of QUANTIDADE per cost-object code.
QMap<qint64, double> quantidadePorObjeto(const std::vector<Linha>& linhas);
double quantidadeTotal(const std::vector<Linha>& linhas);
