#include "ReceivingHistory.h"

#include "SqlExec.h"
#include "dialect/ExactNumber.h"

#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <unordered_set>

// The exact sums of an average need 128 bits, which only the GCC and Clang extension offers.
#pragma GCC diagnostic ignored "-Wpedantic"

namespace server {

namespace {

// Items in the order of the server's own storage (an average of values that are not decimals
// of up to four places adds up in binary in that order).
const char* const kItemsOfMaterial =
    "SELECT I.CODIGO_MATERIAL, N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA,"
    " I.CODIGO_ALMOXARIFADO, I.APLICACAO_DIRETA = 0, I.QUANTIDADE, I.VALOR_UNITARIO"
    " FROM KORVA_MAT.ITEM_ENTRADA I"
    " JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE I.CODIGO_MATERIAL = ?1 ORDER BY I.rowid";
const char* const kEveryItem =
    "SELECT I.CODIGO_MATERIAL, N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA,"
    " I.CODIGO_ALMOXARIFADO, I.APLICACAO_DIRETA = 0, I.QUANTIDADE, I.VALOR_UNITARIO"
    " FROM KORVA_MAT.ITEM_ENTRADA I"
    " JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
    " ORDER BY I.rowid";

// Materials read one by one before a single pass over every item becomes the cheaper way: a
// statement that asked for this many values a whole report's worth of materials.
constexpr int kSinglyBeforeAll = 64;

bool isNumber(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

std::optional<double> number(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt, column);
}

constexpr double kUnitsPerOne = 10000.0;

// value × 10^4 when value is such a decimal of up to 15 digits.
std::optional<std::int64_t> units(const std::optional<double>& value) {
    if (!value)
        return std::nullopt;
    const double scaled = std::nearbyint(*value * kUnitsPerOne);
    if (!(std::fabs(scaled) < 1e15) || scaled / kUnitsPerOne != *value)
        return std::nullopt;
    return static_cast<std::int64_t>(scaled);
}

// total / quantity, in ten-thousandths of ten-thousandths and in ten-thousandths, as the
// nearest double: one division when both are exact doubles, as Oracle's NUMBER gives it.
double exactAverage(__int128 total, __int128 quantity) {
    constexpr __int128 kExact = __int128{1} << 53;
    const __int128 divisor = quantity * 10000;
    if (total < kExact && total > -kExact && divisor < kExact && divisor > -kExact)
        return static_cast<double>(total) / static_cast<double>(divisor);
    const auto exact = [](__int128 value, int exponent) {
        const auto digits = static_cast<unsigned __int128>(value < 0 ? -value : value);
        return dialect::ExactNumber::ofScaled(value < 0, static_cast<std::uint64_t>(digits >> 64),
                                              static_cast<std::uint64_t>(digits), exponent);
    };
    return exact(total, -8).dividedBy(exact(quantity, -4)).toDouble();
}

} // namespace

ReceivingHistory::ReceivingHistory(sqlite3* db) : m_db(db) {}

ReceivingHistory::~ReceivingHistory() = default;

std::optional<double> ReceivingHistory::lastUnitValue(std::int64_t code, double before,
                                                      const Scope& scope) {
    const Material& m = material(code);
    // The latest first: skip what is dated at or after the instant, then take the first match.
    auto it = std::partition_point(m.latest.begin(), m.latest.end(),
                                   [&](std::uint32_t i) { return !(m.items[i].date < before); });
    for (; it != m.latest.end(); ++it) {
        const Item& item = m.items[*it];
        if (!item.unitValue || (!scope.directToo && !item.stock))
            continue;
        if (scope.company != 0 && item.company != static_cast<double>(scope.company))
            continue;
        if (scope.warehouse != 0 && item.warehouse != static_cast<double>(scope.warehouse))
            continue;
        return item.unitValue;
    }
    return std::nullopt;
}

std::optional<double> ReceivingHistory::averageCost(std::int64_t code, double before,
                                                    std::int64_t company) {
    double total = 0;
    double quantity = 0;
    __int128 exactTotal = 0;
    __int128 exactQuantity = 0;
    bool decimal = true;
    bool any = false;
    for (const Item& item : material(code).items) {
        if (item.date < before && item.company == static_cast<double>(company) && item.stock &&
            item.quantity && item.unitValue) {
            total += *item.quantity * *item.unitValue;
            quantity += *item.quantity;
            exactTotal += static_cast<__int128>(item.quantityUnits) * item.valueUnits;
            exactQuantity += item.quantityUnits;
            decimal = decimal && item.decimal;
            any = true;
        }
    }
    if (!any || (decimal ? exactQuantity == 0 : quantity == 0))
        return std::nullopt;
    return decimal ? exactAverage(exactTotal, exactQuantity) : total / quantity;
}

const ReceivingHistory::Material& ReceivingHistory::material(std::int64_t code) {
    forgetIfChanged();
    if (const auto known = m_materials.find(code); known != m_materials.end())
        return known->second;
    if (m_complete) {
        static const Material none;
        return none;
    }
    if (m_readSingly < kSinglyBeforeAll) {
        ++m_readSingly;
        if (!m_itemsOfMaterial)
            m_itemsOfMaterial = std::make_unique<Statement>(m_db, kItemsOfMaterial);
        sqlite3_bind_int64(m_itemsOfMaterial->get(), 1, code);
        Material& loaded = m_materials[code];
        read(*m_itemsOfMaterial);
        return loaded;
    }
    m_materials.clear();
    Statement every(m_db, kEveryItem);
    read(every);
    m_complete = true;
    return material(code);
}

// Adds the items a statement yields to their materials, then orders each material's latest.
void ReceivingHistory::read(Statement& items) {
    sqlite3_stmt* stmt = items.get();
    std::unordered_set<std::int64_t> touched;
    try {
        while (items.step()) {
            // A note without a date is never before any instant.
            if (!isNumber(stmt, 1))
                continue;
            const std::int64_t code = sqlite3_column_int64(stmt, 0);
            touched.insert(code);
            Item item{sqlite3_column_double(stmt, 1),
                      sqlite3_column_int64(stmt, 2),
                      number(stmt, 3),
                      sqlite3_column_double(stmt, 4),
                      sqlite3_column_int(stmt, 5) != 0,
                      number(stmt, 6),
                      number(stmt, 7)};
            const auto quantityUnits = units(item.quantity);
            const auto valueUnits = units(item.unitValue);
            item.decimal = quantityUnits && valueUnits;
            item.quantityUnits = quantityUnits.value_or(0);
            item.valueUnits = valueUnits.value_or(0);
            m_materials[code].items.push_back(item);
        }
    } catch (...) {
        items.reset();
        m_materials.clear();
        m_complete = false;
        throw;
    }
    items.reset();
    for (const std::int64_t code : touched)
        orderLatest(m_materials[code]);
}

// The latest note first; items of one note in storage order.
void ReceivingHistory::orderLatest(Material& material) {
    material.latest.resize(material.items.size());
    for (std::uint32_t i = 0; i < material.latest.size(); ++i)
        material.latest[i] = i;
    std::stable_sort(material.latest.begin(), material.latest.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         const Item& x = material.items[a];
                         const Item& y = material.items[b];
                         return x.date != y.date ? x.date > y.date : x.note > y.note;
                     });
}

// Changes by this connection show in its change counter; commits of other connections in the
// data version of the material schema's file.
void ReceivingHistory::forgetIfChanged() {
    unsigned int version = 0;
    sqlite3_file_control(m_db, "KORVA_MAT", SQLITE_FCNTL_DATA_VERSION, &version);
    const std::uint64_t stamp = (static_cast<std::uint64_t>(version) << 40) ^
                                static_cast<std::uint64_t>(sqlite3_total_changes64(m_db));
    if (stamp == m_stamp)
        return;
    m_materials.clear();
    m_complete = false;
    m_readSingly = 0;
    m_stamp = stamp;
}

} // namespace server
