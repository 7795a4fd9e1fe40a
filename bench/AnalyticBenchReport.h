#pragma once

// The detailed, analytic-like report the engine benchmarks print, over deterministic
// consumption rows in a test server.

#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/Band.h"
#include "platform/report/DBCalc.h"
#include "platform/report/DBText.h"
#include "platform/report/Group.h"
#include "platform/report/Label.h"
#include "platform/report/Line.h"
#include "platform/report/Pipeline.h"
#include "platform/report/Report.h"
#include "platform/report/SystemVariable.h"
#include "server/TestServer.h"

#include <memory>
#include <sqlite3.h>

namespace bench {

using namespace platform::report;

inline const QString kMoney = QStringLiteral("#,0.00;-#,0.00");
inline const QString kUnit = QStringLiteral("#,0.000;-#,0.000");

// Deterministic consumption rows: 8 families, 25 cost objects each, three movement kinds.
inline void fill(sqlite3* db, int rows) {
    sqlite3_exec(db,
                 "DROP TABLE IF EXISTS CONSUMO;"
                 "CREATE TABLE CONSUMO(ID INTEGER, DESC_FAMILIA TEXT, DESC_OBJETO_CUSTO TEXT, "
                 "TIPO TEXT, DESC_TIPO TEXT, DATA_ENTRADA DATE, DOCUMENTO TEXT, USUARIO TEXT, "
                 "CODIGO_MATERIAL INTEGER, DESC_MATERIAL TEXT, UND_MATERIAL TEXT, "
                 "CODIGO_EMPENHO INTEGER, DESC_EMPENHO TEXT, QUANTIDADE REAL, VALOR REAL, "
                 "VALOR_UNITARIO_MEDIO REAL)",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO CONSUMO VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &stmt,
                       nullptr);
    static const char* kinds[] = {"R", "D", "A"};
    static const char* kindNames[] = {"REQUISIÇÃO", "DEVOLUÇÃO", "APLICAÇÃO DIRETA"};
    for (int i = 0; i < rows; ++i) {
        const int family = i * 8 / rows;
        const int object = i * 200 / rows;
        const int kind = (i * 600 / rows) % 3;
        const QByteArray familyName =
            QStringLiteral("%1 - FAMÍLIA DE MATERIAIS %1").arg(family + 1).toUtf8();
        const QByteArray objectName =
            QStringLiteral("%1 - CENTRO DE CUSTO DA OBRA %1").arg(1000 + object).toUtf8();
        const QByteArray material =
            QStringLiteral("MATERIAL DE CONSUMO NÚMERO %1").arg(i % 997).toUtf8();
        const QByteArray document = QByteArray::number(100000 + i);
        const double quantity = (kind == 1 ? -1 : 1) * (1 + i % 37) * 1.5;
        const double unit = 3.25 + (i % 101) * 0.731;
        int c = 1;
        sqlite3_bind_int(stmt, c++, i);
        sqlite3_bind_text(stmt, c++, familyName.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, c++, objectName.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, c++, kinds[kind], -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, c++, kindNames[kind], -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, c++, 45292.0 + i % 366);
        sqlite3_bind_text(stmt, c++, document.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, c++, "ALMOXARIFE", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, c++, 10000 + i % 997);
        sqlite3_bind_text(stmt, c++, material.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, c++, "UN", -1, SQLITE_STATIC);
        sqlite3_bind_int(stmt, c++, 300 + i % 50);
        sqlite3_bind_text(stmt, c++, "MANUTENÇÃO PREDIAL", -1, SQLITE_STATIC);
        sqlite3_bind_double(stmt, c++, quantity);
        sqlite3_bind_double(stmt, c++, quantity * unit);
        sqlite3_bind_double(stmt, c++, unit);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

template <typename T>
T* place(Band* band, double left, double top, double width, double size, bool bold = false) {
    auto* element = band->add<T>(QString());
    element->setGeometry(left, top, width, size * 0.4);
    element->setFont(Font{QStringLiteral("Arial"), size, bold});
    return element;
}

inline Label* caption(Band* band, const QString& text, double left, double top, double size,
                      bool bold) {
    auto* label = place<Label>(band, left, top, 20, size, bold);
    label->setCaption(text);
    label->setAutoSize(true);
    return label;
}

inline DBText* field(Band* band, Pipeline* pipeline, const QString& name, double left, double width,
                     const QString& mask = {}, double size = 7) {
    auto* text = place<DBText>(band, left, 0, width, size);
    text->setPipeline(pipeline);
    text->setDataField(name);
    if (!mask.isEmpty()) {
        text->setDisplayFormat(mask);
        text->setAlignment(Qt::AlignRight);
    }
    return text;
}

inline void rule(Band* band, double top, double left = 0, double width = 197.3) {
    band->add<Line>(QString())->setGeometry(left, top, width, 1);
}

inline void totals(Band* band, Pipeline* pipeline, Group* group, bool bold) {
    rule(band, 0, 113.5, 84.1);
    for (auto [name, left, width] :
         {std::tuple{"QUANTIDADE", 151.4, 11.4}, std::tuple{"VALOR", 179.1, 17.7}}) {
        auto* sum = place<DBCalc>(band, left, 0.5, width, 7, bold);
        sum->setPipeline(pipeline);
        sum->setDataField(QString::fromLatin1(name));
        sum->setDisplayFormat(kMoney);
        sum->setResetGroup(group);
    }
}

// The detailed layout's shape: common header and footer, family, cost object and movement
// kind (kept together) groups, eleven 7 pt columns, totals per group and for the report.
struct AnalyticReport {
    explicit AnalyticReport(platform::db::Query* query) : pipeline(&report, query) {
        report.setPipeline(&pipeline);
        report.setPasses(2);
        Band* header = report.pageHeader();
        header->setHeight(52.9);
        auto* title = caption(header, QStringLiteral("Consumo por Objeto de Custo - Analítico"),
                              100, 9.5, 16, true);
        title->setAlignment(Qt::AlignRight);
        title->setLeft(194.7 - 20);
        rule(header, 17.5);
        const char* captions[] = {
            "Empresa:",  "Período:",          "Família:",      "Grupo:",
            "Material:", "Objetos de Custo:", "Almoxarifado:", "Valor Unitário Por:",
            "Materiais:"};
        double top = 20.4;
        for (const char* text : captions) {
            auto* label = caption(header, QString::fromUtf8(text), 9.1, top, 8, true);
            label->setAlignment(Qt::AlignRight);
            caption(header, QStringLiteral("(0) - <Todos>"), 29.9, top, 8, false);
            top += 3.5;
        }
        caption(header, QStringLiteral("SUP051"), 187.1, 48.4, 8, true)
            ->setBackground(Qt::lightGray);
        rule(header, 52.8);

        Band* footer = report.pageFooter();
        footer->setHeight(8.2);
        rule(footer, 0);
        caption(footer, QStringLiteral("VALDORIN Software"), 0.8, 0.8, 8, false);
        caption(footer, QStringLiteral("Usuário: ALMOXARIFE"), 52.9, 0.8, 8, false);
        caption(footer, QStringLiteral("Emissão:"), 116.2, 0.8, 8, false);
        place<SystemVariable>(footer, 128.9, 0.8, 30, 8)
            ->setKind(SystemVariable::Kind::PrintDateTime);
        caption(footer, QStringLiteral("Página:"), 183.1, 0.8, 8, false);
        place<SystemVariable>(footer, 193.1, 0.8, 8, 8);

        Group* family = report.addGroup(QStringLiteral("ppGroup9"), QStringLiteral("DESC_FAMILIA"));
        family->header()->setHeight(5);
        caption(family->header(), QStringLiteral("Família:"), 0, 1.3, 8, true);
        field(family->header(), &pipeline, QStringLiteral("DESC_FAMILIA"), 11.9, 114, {}, 8)
            ->setTop(1.3);
        family->footer()->setHeight(6.6);
        totals(family->footer(), &pipeline, family, true);

        Group* object =
            report.addGroup(QStringLiteral("ppGroup10"), QStringLiteral("DESC_OBJETO_CUSTO"));
        object->header()->setHeight(9.5);
        caption(object->header(), QStringLiteral("Objeto Custo:"), 0, 1.3, 8, false);
        field(object->header(), &pipeline, QStringLiteral("DESC_OBJETO_CUSTO"), 20.1, 114, {}, 8)
            ->setTop(1.3);
        rule(object->header(), 6.1);
        object->footer()->setHeight(4);
        totals(object->footer(), &pipeline, object, false);

        Group* kind = report.addGroup(QStringLiteral("ppGroup11"), QStringLiteral("TIPO"));
        kind->setKeepTogether(true);
        kind->header()->setHeight(11.4);
        caption(kind->header(), QStringLiteral("Tipo:"), 0, 1.3, 8, true);
        field(kind->header(), &pipeline, QStringLiteral("DESC_TIPO"), 8, 60, {}, 8)->setTop(1.3);
        rule(kind->header(), 6.1);
        const std::pair<const char*, double> columns[] = {
            {"Data", 0.8},         {"Documento", 14.6},
            {"Usuário", 26.7},     {"Código", 43.6},
            {"Material", 54.0},    {"Und", 102.4},
            {"Código", 109.6},     {"Conta Contábil", 119.1},
            {"Quantidade", 151.4}, {"Vlr. Unitário", 164.3},
            {"Valor", 179.1}};
        for (auto [text, left] : columns)
            caption(kind->header(), QString::fromUtf8(text), left, 7.0, 7, true);
        rule(kind->header(), 10.6);

        Band* detail = report.detail();
        detail->setHeight(3.2);
        field(detail, &pipeline, QStringLiteral("DATA_ENTRADA"), 0.8, 11.9)
            ->setAlignment(Qt::AlignRight);
        field(detail, &pipeline, QStringLiteral("DOCUMENTO"), 14.6, 10.1)
            ->setAlignment(Qt::AlignRight);
        field(detail, &pipeline, QStringLiteral("USUARIO"), 26.7, 15.9);
        field(detail, &pipeline, QStringLiteral("CODIGO_MATERIAL"), 43.6, 9.5)
            ->setAlignment(Qt::AlignRight);
        field(detail, &pipeline, QStringLiteral("DESC_MATERIAL"), 54.0, 47.9);
        field(detail, &pipeline, QStringLiteral("UND_MATERIAL"), 102.4, 4.8);
        field(detail, &pipeline, QStringLiteral("CODIGO_EMPENHO"), 109.6, 8.2)
            ->setAlignment(Qt::AlignRight);
        field(detail, &pipeline, QStringLiteral("DESC_EMPENHO"), 119.1, 30.2);
        field(detail, &pipeline, QStringLiteral("QUANTIDADE"), 151.4, 11.4, kMoney);
        field(detail, &pipeline, QStringLiteral("VALOR_UNITARIO_MEDIO"), 164.3, 14.0, kUnit);
        field(detail, &pipeline, QStringLiteral("VALOR"), 179.1, 17.7, kMoney);

        report.summary()->setHeight(5.3);
        caption(report.summary(), QStringLiteral("Total"), 0, 0.5, 7, true);
        totals(report.summary(), &pipeline, nullptr, true);
    }

    Report report;
    Pipeline pipeline;
};

// A test server holding rows consumption rows, and a query over them. An empty folder keeps
// the server in memory.
struct Data {
    Data(const QString& folder, int rowCount)
        : handle(server::TestServer::open(folder, QStringLiteral("DEMO"))), rows(rowCount) {
        server::TestServer::registerDriver();
        database = std::make_unique<platform::db::Database>();
        database->setDatabaseName(QStringLiteral("Data_Base"));
        database->attach(handle);
        query = std::make_unique<platform::db::Query>();
        query->setSql({QStringLiteral("SELECT * FROM CONSUMO ORDER BY ID")});
        fill(handle, rows);
    }
    ~Data() {
        query.reset();
        database.reset();
        server::TestServer::close(handle);
    }
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    sqlite3* handle;
    std::unique_ptr<platform::db::Database> database;
    std::unique_ptr<platform::db::Query> query;
    int rows;
};

} // namespace bench
