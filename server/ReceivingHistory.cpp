#include "ReceivingHistory.h"

#include "SqlExec.h"
#include "dialect/ExactNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sqlite3.h>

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
const char* const kItemsPerMaterial =
    "SELECT CODIGO_MATERIAL, COUNT(*) FROM KORVA_MAT.ITEM_ENTRADA GROUP BY CODIGO_MATERIAL";

// Materials read one by one before a single pass over every item becomes the cheaper way: a
// statement that asked for this many values a whole report's worth of materials.
constexpr int kSinglyBeforeAll = 64;

bool isNumber(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

double number(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::numeric_limits<double>::quiet_NaN();
    return sqlite3_column_double(stmt, column);
}

bool known(double value) {
    return !std::isnan(value);
}

constexpr double kUnitsPerOne = 10000.0;

// value × 10^4 when value is such a decimal of up to 15 digits (worked out as the average needs
// it, so that the item keeps its compact form).
std::optional<std::int64_t> units(double value) {
    const double scaled = std::nearbyint(value * kUnitsPerOne);
    if (!(std::fabs(scaled) < 1e15) || scaled / kUnitsPerOne != value)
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
        if (!known(item.unitValue) || (!scope.directToo && !item.stock))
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
            known(item.quantity) && known(item.unitValue)) {
            total += item.quantity * item.unitValue;
            quantity += item.quantity;
            const auto quantityUnits = units(item.quantity);
            const auto valueUnits = units(item.unitValue);
            decimal = decimal && quantityUnits && valueUnits;
            if (decimal) {
                exactTotal += static_cast<__int128>(*quantityUnits) * *valueUnits;
                exactQuantity += *quantityUnits;
            }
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
    reserveEvery();
    Statement every(m_db, kEveryItem);
    read(every);
    for (auto& entry : m_materials)
        entry.second.items.shrink_to_fit();
    m_complete = true;
    return material(code);
}

// Room for every material's items, so that reading them all takes no more than they need.
void ReceivingHistory::reserveEvery() {
    Statement counts(m_db, kItemsPerMaterial);
    while (counts.step())
        m_materials[sqlite3_column_int64(counts.get(), 0)].items.reserve(
            static_cast<std::size_t>(sqlite3_column_int64(counts.get(), 1)));
    counts.reset();
}

// Adds the items a statement yields to their materials, then orders each material's latest.
void ReceivingHistory::read(Statement& items) {
    sqlite3_stmt* stmt = items.get();
    std::unordered_map<std::int64_t, std::vector<std::int64_t>> notes;
    try {
        while (items.step()) {
            // A note without a date is never before any instant.
            if (!isNumber(stmt, 1))
                continue;
            const std::int64_t code = sqlite3_column_int64(stmt, 0);
            Material& material = m_materials[code];
            std::vector<std::int64_t>& ofMaterial = notes[code];
            if (ofMaterial.empty())
                ofMaterial.reserve(material.items.capacity());
            ofMaterial.push_back(sqlite3_column_int64(stmt, 2));
            material.items.push_back({sqlite3_column_double(stmt, 1), number(stmt, 3),
                                      sqlite3_column_double(stmt, 4), number(stmt, 6),
                                      number(stmt, 7), sqlite3_column_int(stmt, 5) != 0});
        }
    } catch (...) {
        items.reset();
        m_materials.clear();
        m_complete = false;
        throw;
    }
    items.reset();
    for (const auto& [code, ofMaterial] : notes) {
        Material& material = m_materials[code];
        material.items.shrink_to_fit();
        orderLatest(material, ofMaterial);
    }
}

// The latest note first; items of one note in storage order.
void ReceivingHistory::orderLatest(Material& material, const std::vector<std::int64_t>& notes) {
    material.latest.resize(material.items.size());
    for (std::uint32_t i = 0; i < material.latest.size(); ++i)
        material.latest[i] = i;
    std::stable_sort(material.latest.begin(), material.latest.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         const double x = material.items[a].date;
                         const double y = material.items[b].date;
                         return x != y ? x > y : notes[a] > notes[b];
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
