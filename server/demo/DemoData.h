#pragma once

#include <cstdint>

struct sqlite3;

namespace server {

// Builds a demo ERP database on a test server: companies (two the demo user DEMO may not see),
// warehouses (one without a company, one inactive), families, groups, units (kg among them),
// materials and services (one material without a group), products, a cost-object tree four
// levels deep with DEMO's employee links (two employee records, one cost object linked to both),
// commitments, the configuration row, company logos as BMP bitmaps, and a year of movements up
// to today: material requisitions (with and without stock-ledger entries, transfers), product
// requisitions (typed in kg and other units), returns and receiving notes (stock entries and
// direct applications apportioned to one to three cost objects).
//
// The same seed, scale and day give the same data. Existing data of these tables is replaced.
class DemoData {
public:
    struct Summary {
        std::int64_t requisitionItems = 0;
        std::int64_t productRequisitionItems = 0;
        std::int64_t returnItems = 0;
        std::int64_t receivingItems = 0;
        std::int64_t directApplications = 0;
        std::int64_t materials = 0;
    };

    // scale: the number of material-requisition items (at least 1); product requisition items
    // are a fifth of it, return items a tenth, receiving items a quarter plus one opening entry
    // per stock material. today: the last day of the movements (day-based; 0 = the machine's).
    static Summary generate(sqlite3* db, std::int64_t scale, unsigned seed, double today = 0);

    // True when the server already holds demo data (any company).
    static bool hasData(sqlite3* db);
};

} // namespace server
