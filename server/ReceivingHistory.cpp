#include "ReceivingHistory.h"

#include "SqlExec.h"

#include <algorithm>
#include <sqlite3.h>

namespace server {

namespace {

// Items in the order of the server's own storage, the order in which a plain aggregate over
// them adds up: averages stay the same to the last bit.
const char* const kItems =
    "SELECT N.DATA_ENTRADA, N.SEQUENCIAL_NOTA_ENTRADA, N.CODIGO_EMPRESA, I.CODIGO_ALMOXARIFADO,"
    " I.APLICACAO_DIRETA = 0, I.QUANTIDADE, I.VALOR_UNITARIO"
    " FROM KORVA_MAT.ITEM_ENTRADA I"
    " JOIN KORVA_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA"
    " WHERE I.CODIGO_MATERIAL = ?1 ORDER BY I.rowid";

bool isNumber(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

std::optional<double> number(sqlite3_stmt* stmt, int column) {
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt, column);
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
    bool any = false;
    for (const Item& item : material(code).items) {
        if (item.date < before && item.company == static_cast<double>(company) && item.stock &&
            item.quantity && item.unitValue) {
            total += *item.quantity * *item.unitValue;
            quantity += *item.quantity;
            any = true;
        }
    }
    if (!any || quantity == 0)
        return std::nullopt;
    return total / quantity;
}

const ReceivingHistory::Material& ReceivingHistory::material(std::int64_t code) {
    forgetIfChanged();
    const auto known = m_materials.find(code);
    if (known != m_materials.end())
        return known->second;
    if (!m_load)
        m_load = std::make_unique<Statement>(m_db, kItems);
    sqlite3_stmt* stmt = m_load->get();
    sqlite3_bind_int64(stmt, 1, code);
    Material loaded;
    try {
        while (m_load->step()) {
            // A note without a date is never before any instant.
            if (!isNumber(stmt, 0))
                continue;
            loaded.items.push_back({sqlite3_column_double(stmt, 0), sqlite3_column_int64(stmt, 1),
                                    number(stmt, 2), sqlite3_column_double(stmt, 3),
                                    sqlite3_column_int(stmt, 4) != 0, number(stmt, 5),
                                    number(stmt, 6)});
        }
    } catch (...) {
        m_load->reset();
        throw;
    }
    m_load->reset();
    loaded.latest.resize(loaded.items.size());
    for (std::uint32_t i = 0; i < loaded.latest.size(); ++i)
        loaded.latest[i] = i;
    // The latest note first; items of one note in storage order.
    std::stable_sort(loaded.latest.begin(), loaded.latest.end(),
                     [&](std::uint32_t a, std::uint32_t b) {
                         const Item& x = loaded.items[a];
                         const Item& y = loaded.items[b];
                         return x.date != y.date ? x.date > y.date : x.note > y.note;
                     });
    return m_materials.emplace(code, std::move(loaded)).first->second;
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
    m_stamp = stamp;
}

} // namespace server
