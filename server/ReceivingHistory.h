#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace server {

class Statement;

// The receiving items of each material as the valuation routines read them: loaded from the
// server once per material (or, once a statement has asked for many materials, all of them in
// one pass) and kept while the data stays unchanged, so that a statement that values every row
// asks the tables once per material instead of once per row.
class ReceivingHistory {
public:
    // Filters of a last-receiving question: company 0 and warehouse 0 stand for any.
    struct Scope {
        std::int64_t company = 0;
        std::int64_t warehouse = 0;
        bool directToo = true; // also items applied directly to cost objects
    };

    explicit ReceivingHistory(sqlite3* db);
    ~ReceivingHistory();
    ReceivingHistory(const ReceivingHistory&) = delete;
    ReceivingHistory& operator=(const ReceivingHistory&) = delete;

    // Unit value of the latest item with a unit value whose note is dated before the instant.
    std::optional<double> lastUnitValue(std::int64_t material, double before, const Scope& scope);
    // Weighted average unit value of the company's stock items dated before the instant.
    std::optional<double> averageCost(std::int64_t material, double before, std::int64_t company);

private:
    struct Item {
        double date;
        std::int64_t note;
        std::optional<double> company;
        double warehouse;
        bool stock; // entered stock (not applied directly)
        std::optional<double> quantity;
        std::optional<double> unitValue;
        // Both as whole numbers of ten-thousandths, when they are such decimals (as an ERP
        // stores them), for an average computed exactly.
        std::int64_t quantityUnits = 0;
        std::int64_t valueUnits = 0;
        bool decimal = false;
    };
    struct Material {
        std::vector<Item> items;           // in the order the server stores them
        std::vector<std::uint32_t> latest; // item positions, the latest note first
    };

    const Material& material(std::int64_t code);
    void read(Statement& items);
    static void orderLatest(Material& material);
    void forgetIfChanged();

    sqlite3* m_db;
    std::unique_ptr<Statement> m_itemsOfMaterial;
    std::unordered_map<std::int64_t, Material> m_materials;
    int m_readSingly = 0;    // materials read one by one since the data last changed
    bool m_complete = false; // every material read in one pass
    std::uint64_t m_stamp = 0;
};

} // namespace server
