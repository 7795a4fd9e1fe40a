#pragma once

#include "DemoData.h"
#include "DemoRandom.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

struct sqlite3;

namespace server {

struct DemoMaterial {
    std::int64_t code;
    int family;
    const char* unit;
    int warehouse;
    bool service;
    double price;
};

struct DemoWarehouse {
    int code;
    int company; // 0: none
};

struct DemoProduct {
    std::int64_t sequence;
    std::size_t material; // index into materials
};

// What the catalogue made and the movements draw from.
struct DemoContext {
    DemoContext(sqlite3* handle, unsigned seed, double lastDay)
        : db(handle), random(seed), today(lastDay) {}

    sqlite3* db;
    DemoRandom random;
    double today;

    std::vector<DemoWarehouse> warehouses;
    std::vector<DemoMaterial> materials;
    std::vector<std::size_t> stockMaterials;
    std::vector<std::size_t> services;
    std::vector<DemoProduct> products;
    std::vector<int> costObjects;
    std::vector<std::int64_t> commitments;
    std::vector<const char*> users;
    std::int64_t nextLedger = 1;

    DemoData::Summary summary;

    // A day of the year up to today with a time of day in working hours; now and then today.
    double movementDate() {
        const double day = random.chance(0.02) ? today : today - random.between(0, 364);
        return day + (7.0 + random.unit() * 11.0) / 24.0;
    }
    const DemoWarehouse& warehouseOfCompany(int company);
};

// Master data: companies, warehouses, units, families, groups, materials, products, cost objects,
// employees and their links, commitments, grants and the configuration row.
void generateCatalogue(DemoContext& context, std::int64_t scale);
// Requisitions, product requisitions, returns and receiving notes with their ledger entries.
void generateMovements(DemoContext& context, std::int64_t scale);
// A company logo: a 24-bit BMP drawn from the company code.
QByteArray demoLogo(int company);

} // namespace server
