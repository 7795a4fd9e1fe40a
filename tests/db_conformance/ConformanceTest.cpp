// The same table of cases on every backend of the data layer.

#include "Backends.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"

#include <QScopeGuard>
#include <clocale>
#include <gtest/gtest.h>
#include <string>

using platform::db::Connection;
using platform::db::Database;
using platform::db::DatabaseError;
using platform::db::Query;
using platform::db::Variant;
using platform::db::VarType;

namespace {

class Conformance : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        const QString missing = backend().missing();
        ASSERT_TRUE(missing.isEmpty()) << missing.toStdString();
        handle = backend().openHostHandle();
        Database::registerDriver(QStringLiteral("CONFORMIDADE"), backend().driver);
        database.setDatabaseName(QStringLiteral("Conformidade"));
        database.setDriverName(QStringLiteral("CONFORMIDADE"));
        database.attach(handle);
        exec(QStringLiteral("DROP TABLE IF EXISTS conformidade"));
        exec(QStringLiteral("CREATE TABLE conformidade (id %1, inteiro %1, decimal_ %2, "
                            "texto %3, data %4, binario %5)")
                 .arg(backend().whole, backend().decimal, backend().text, backend().date,
                      backend().binary));
    }
    void TearDown() override {
        database.close();
        if (handle)
            backend().closeHostHandle(handle);
    }

    const Backend& backend() const { return ::backend(QString::fromStdString(GetParam())); }

    void exec(const QString& sql, const std::vector<std::pair<QString, Variant>>& values = {}) {
        Query query(nullptr, QStringLiteral("Conformidade"));
        query.setSql({sql});
        for (const auto& [name, value] : values)
            query.paramByName(name).setValue(value);
        query.execSQL();
    }

    // The first column of every row of a query.
    std::vector<Variant> column(const QString& sql,
                                const std::vector<std::pair<QString, Variant>>& values = {}) {
        Query query(nullptr, QStringLiteral("Conformidade"));
        query.setSql({sql});
        for (const auto& [name, value] : values)
            query.paramByName(name).setValue(value);
        query.open();
        std::vector<Variant> result;
        for (; !query.eof(); query.next())
            result.push_back(query.field(0).value());
        return result;
    }

    // The whole numbers from 1 to 100000 as column N of a query every backend runs as it stands:
    // each spells a recursive WITH its own way, and the test server refuses SQLite's.
    QString numbers() {
        exec(QStringLiteral("DROP TABLE IF EXISTS digitos"));
        exec(QStringLiteral("CREATE TABLE digitos (d %1)").arg(backend().whole));
        for (int d = 0; d < 10; ++d)
            exec(QStringLiteral("INSERT INTO digitos (d) VALUES (:d)"),
                 {{QStringLiteral("d"), Variant(d)}});
        return QStringLiteral("SELECT a.d * 10000 + b.d * 1000 + c.d * 100 + e.d * 10 + f.d + 1 n "
                              "FROM digitos a, digitos b, digitos c, digitos e, digitos f");
    }

    void* handle = nullptr;
    Database database;
};

QByteArray binaryOf(int size) {
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = static_cast<char>((i * 131 + i / 251) & 0xff);
    return data;
}

void expectSame(const Variant& expected, const Variant& actual) {
    if (expected.isNull()) {
        EXPECT_TRUE(actual.isNull()) << actual.toString().toStdString();
        return;
    }
    switch (expected.type()) {
    case VarType::Int32:
    case VarType::Int64:
        ASSERT_TRUE(actual.type() == VarType::Int32 || actual.type() == VarType::Int64)
            << static_cast<int>(actual.type());
        EXPECT_EQ(actual.toInt64(), expected.toInt64());
        break;
    case VarType::Double:
        ASSERT_TRUE(actual.isNumeric());
        EXPECT_DOUBLE_EQ(actual.toDouble(), expected.toDouble());
        break;
    case VarType::DateTime:
        ASSERT_EQ(actual.type(), VarType::DateTime);
        EXPECT_NEAR(actual.toDateTime(), expected.toDateTime(), 0.5 / 86400000.0);
        break;
    case VarType::Blob:
        ASSERT_EQ(actual.type(), VarType::Blob);
        EXPECT_EQ(actual.toBlob().size(), expected.toBlob().size());
        EXPECT_TRUE(actual.toBlob() == expected.toBlob());
        break;
    default:
        EXPECT_EQ(actual.toString().toStdString(), expected.toString().toStdString());
    }
}

} // namespace

TEST_P(Conformance, EveryTypeRoundTripsThroughBoundParameters) {
    const double day = 46000; // 07/12/2025
    const struct {
        const char* name;
        const char* column;
        Variant value;
    } cases[] = {
        {"whole", "inteiro", Variant(42)},
        {"negative whole", "inteiro", Variant(-7)},
        {"whole beyond 32 bits", "inteiro", Variant(std::int64_t{1} << 40)},
        {"decimal", "decimal_", Variant(1234.5678)},
        {"accented text", "texto",
         Variant(QStringLiteral("Requisição nº 7: pão, maçã, ÁÉÍÓÚ "
                                "ç ã õ € 日本 𝄞"))},
        {"date without time", "data", Variant::dateTime(day)},
        {"date with time", "data", Variant::dateTime(day + (13 * 3600 + 5 * 60 + 7.25) / 86400)},
        {"binary of 200 kB", "binario", Variant(binaryOf(200 * 1024))},
        {"null whole", "inteiro", Variant::null()},
        {"null decimal", "decimal_", Variant::null()},
        {"null text", "texto", Variant::null()},
        {"null date", "data", Variant::null()},
        {"null binary", "binario", Variant::null()},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        exec(QStringLiteral("INSERT INTO conformidade (id, %1) VALUES (:id, :valor)").arg(c.column),
             {{"id", Variant(id)}, {"valor", c.value}});
        const auto read =
            column(QStringLiteral("SELECT %1 FROM conformidade WHERE id = :ID").arg(c.column),
                   {{"ID", Variant(id)}});
        ASSERT_EQ(read.size(), 1u);
        expectSame(c.value, read[0]);
    }
}

// In a host whose C library writes a decimal comma (LC_NUMERIC pt_BR, as a Qt program sets it
// from LANG) decimals still come back as written.
TEST_P(Conformance, DecimalsReadBackUnderADecimalCommaLocale) {
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    const auto restore = qScopeGuard([&] { std::setlocale(LC_NUMERIC, before.c_str()); });
    bool comma = false;
    for (const char* name : {"pt_BR.UTF-8", "pt_BR.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = true;
            break;
        }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma on this machine (localedef -i pt_BR)";
    const double values[] = {1234.5678, -0.25};
    for (int id = 1; id <= 2; ++id)
        exec(QStringLiteral("INSERT INTO conformidade (id, decimal_) VALUES (:id, :valor)"),
             {{"id", Variant(id)}, {"valor", Variant(values[id - 1])}});
    const auto read = column(QStringLiteral("SELECT decimal_ FROM conformidade ORDER BY id"));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_DOUBLE_EQ(read[0].toDouble(), 1234.5678);
    EXPECT_DOUBLE_EQ(read[1].toDouble(), -0.25);
}

TEST_P(Conformance, RepeatedParameterInTwoCasesAndReexecutionWithNewValues) {
    const QString insert = QStringLiteral("INSERT INTO conformidade (id, inteiro, texto) "
                                          "VALUES (:id, :inteiro, :texto)");
    for (int id = 1; id <= 4; ++id)
        exec(insert, {{"id", Variant(id)},
                      {"inteiro", Variant(10 * id)},
                      {"texto", Variant(QStringLiteral("linha %1").arg(id))}});
    const QString select = QStringLiteral(
        "SELECT id FROM conformidade WHERE id = :Chave OR inteiro = :CHAVE ORDER BY id");
    const auto first = column(select, {{"chave", Variant(3)}});
    const auto second = column(select, {{"chave", Variant(20)}});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].toInt(), 3);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].toInt(), 2);
    const auto texts = column(QStringLiteral("SELECT texto FROM conformidade ORDER BY id"));
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[3].toString(), QStringLiteral("linha 4"));
}

// A computed text of 9,600 characters comes whole, or, where the server describes the column
// shorter than its values (SQLite's ODBC driver: 255), is refused by name, never cut.
TEST_P(Conformance, LongComputedTextsComeWholeOrNotAtAll) {
    exec(QStringLiteral("INSERT INTO conformidade (id) VALUES (1)"));
    const QString longText = QStringLiteral("Descrição longa ção 𝄞 ").repeated(400);
    const QString sql =
        QStringLiteral("SELECT :texto || 'fim' AS t FROM conformidade WHERE id = 1");
    if (!backend().describesComputedTexts) {
        try {
            column(sql, {{"texto", Variant(longText)}});
            ADD_FAILURE() << "no error";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Valor da coluna t maior que o tamanho informado pelo "
                                     "servidor."));
        }
        return;
    }
    const auto read = column(sql, {{"texto", Variant(longText)}});
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].toString(), longText + QStringLiteral("fim"));
}

TEST_P(Conformance, ServerErrorKeepsItsTextAndNativeCode) {
    try {
        column(backend().failing);
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(backend().failureText)) << error.what();
        EXPECT_EQ(error.nativeCode(), backend().failureCode) << error.what();
    }
    if (backend().raisesOracleText.isEmpty())
        return;
    try {
        exec(backend().raisesOracleText);
        FAIL() << "no error";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(
            QStringLiteral("ORA-20001: CTB_ONLINE - lote 7 não contabilizado")))
            << error.what();
    }
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM conformidade"))[0].toInt(), 0);
}

TEST_P(Conformance, HostConnectionOutlivesTheDatabaseThatUsedIt) {
    exec(QStringLiteral("INSERT INTO conformidade (id) VALUES (1)"));
    Query open(nullptr, QStringLiteral("Conformidade"));
    open.setSql({QStringLiteral("SELECT id FROM conformidade")});
    open.open();
    database.close();
    EXPECT_FALSE(open.active());
    database.attach(handle);
    EXPECT_EQ(column(QStringLiteral("SELECT COUNT(*) FROM conformidade"))[0].toInt(), 1);
}

TEST_P(Conformance, HundredThousandRowsComeInOrderAndCountOnTheServer) {
    const QString rows =
        QStringLiteral("SELECT n, 'linha ' || n texto FROM (%1) s ORDER BY n").arg(numbers());
    Query query(nullptr, QStringLiteral("Conformidade"));
    query.setSql({rows});
    query.open();
    EXPECT_EQ(query.recordCount(), 100000);
    std::int64_t sum = 0;
    int count = 0;
    for (; !query.eof(); query.next()) {
        ++count;
        sum += query.field(0).value().toInt64();
    }
    EXPECT_EQ(count, 100000);
    EXPECT_EQ(sum, std::int64_t{100000} * 100001 / 2);
    EXPECT_EQ(query.value(99999, 1).toString(), QStringLiteral("linha 100000"));
}

// Read forward only, a query holds the current row alone and goes back by running its statement
// again with the values it was opened with.
TEST_P(Conformance, ForwardOnlyReadingGoesBackByRunningTheStatementAgain) {
    Query query(nullptr, QStringLiteral("Conformidade"));
    query.setSql(
        {QStringLiteral("SELECT n FROM (%1) s WHERE n <= :ultimo ORDER BY n").arg(numbers())});
    query.paramByName(QStringLiteral("ultimo")).setValue(Variant(20000));
    query.open();
    query.setForwardOnly(true);
    query.paramByName(QStringLiteral("ultimo")).setValue(Variant(3));
    int count = 0;
    for (; !query.eof(); query.next())
        ++count;
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(query.heldRows(), 1);
    query.first();
    EXPECT_EQ(query.field(0).asInteger(), 1);
    query.moveTo(19999);
    EXPECT_EQ(query.field(0).asInteger(), 20000);
}

std::vector<std::string> names() {
    std::vector<std::string> all;
    for (const QString& name : backendNames())
        all.push_back(name.toStdString());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Backends, Conformance, ::testing::ValuesIn(names()),
                         [](const auto& backend) { return backend.param; });
