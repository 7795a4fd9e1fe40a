#include "DemoContext.h"
#include "DemoInsert.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace server {

namespace {

// 30/12/1899, day zero of the day-based dates; a constant, ready before any load-time code.
constexpr QDate kEpoch = QDate::fromJulianDay(2415019);

int yearOf(double day) {
    return kEpoch.addDays(static_cast<qint64>(std::floor(day))).year();
}

double roundTo(double value, double factor) {
    return std::round(value * factor) / factor;
}

// Documents are numbered as an ERP of this kind numbers them: short numbers, each kind and year
// with its own sequence.
std::string documentNumber(std::int64_t number) {
    return std::to_string(number);
}

// A document of one movement kind: its date and how many items it holds.
struct Document {
    double date;
    std::int64_t items;
};

// Documents holding count items (1 to most each) in the order of their dates, as an ERP
// records them, so that rows dated close together are stored close together. The first one
// drawn is today at the given time of day, so that a report of today already has rows.
std::vector<Document> documents(DemoContext& context, std::int64_t count, std::int64_t most,
                                double todayTime) {
    std::vector<Document> made;
    for (std::int64_t items = 0; items < count;) {
        const double date = made.empty() ? context.today + todayTime : context.movementDate();
        made.push_back({date, std::min(context.random.between(1, most), count - items)});
        items += made.back().items;
    }
    std::stable_sort(made.begin(), made.end(),
                     [](const Document& a, const Document& b) { return a.date < b.date; });
    return made;
}

// Statements shared by the movement kinds.
struct Ledger {
    explicit Ledger(sqlite3* db)
        : insert(db, "INSERT INTO KORVA_MAT.CONTA_CORRENTE_ESTOQUE VALUES "
                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)") {}

    std::int64_t add(DemoContext& context, std::int64_t material, int warehouse, const char* kind,
                     const std::string& document, double quantity, double unitValue, double date,
                     const char* user, bool isReturn) {
        const std::int64_t sequence = context.nextLedger++;
        insert(sequence, material, warehouse, kind, document, quantity, unitValue, date,
               date + context.random.unit() * 0.02, user,
               isReturn ? std::optional<const char*>(user) : std::nullopt);
        return sequence;
    }

    DemoInsert insert;
};

// Kilos and litres to the gram and the millilitre; other units whole.
double quantityFactor(const DemoMaterial& material) {
    return std::string_view(material.unit) == "KG" || std::string_view(material.unit) == "LT"
               ? 1000.0
               : 1.0;
}

double quantityOf(DemoContext& context, const DemoMaterial& material) {
    if (quantityFactor(material) > 1)
        return roundTo(0.5 + context.random.unit() * 60.0, 1000.0);
    return static_cast<double>(context.random.between(1, 40));
}

double priceOf(DemoContext& context, const DemoMaterial& material, double spread) {
    return roundTo(material.price * (1.0 - spread + 2.0 * spread * context.random.unit()), 10000.0);
}

std::optional<std::int64_t> maybeCommitment(DemoContext& context, double probability) {
    if (!context.random.chance(probability))
        return std::nullopt;
    return context.random.pick(context.commitments);
}

void requisitions(DemoContext& context, Ledger& ledger, std::int64_t count) {
    DemoInsert header(context.db,
                      "INSERT INTO KORVA_MAT.REQUISICAO VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    DemoInsert item(
        context.db,
        "INSERT INTO KORVA_MAT.ITEM_REQUISICAO VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    std::map<int, std::int64_t> numbers;
    for (const Document& made : documents(context, count, 8, 0.4)) {
        const double date = made.date;
        const int year = yearOf(date);
        const std::int64_t number = ++numbers[year];
        const bool transfer = context.random.chance(0.1);
        const DemoWarehouse& warehouse = context.random.pick(context.warehouses);
        std::optional<std::string> document;
        if (context.random.chance(0.7))
            document = documentNumber(number);
        const char* creator = context.random.pick(context.users);
        std::optional<const char*> requester;
        if (context.random.chance(0.6))
            requester = context.random.pick(context.users);
        std::optional<int> destination;
        if (transfer)
            destination = context.random.pick(context.warehouses).code;
        header(year, number, transfer ? 3 : static_cast<int>(context.random.between(1, 2)), date,
               document, requester, creator, destination);
        const std::string ledgerDocument = documentNumber(number);
        for (std::int64_t sequence = 1; sequence <= made.items; ++sequence) {
            const DemoMaterial& material =
                context.materials[context.random.pick(context.stockMaterials)];
            const double quantity = quantityOf(context, material);
            const double served = date + context.random.unit() * 0.08;
            std::optional<std::int64_t> ledgerEntry;
            if (context.random.chance(0.85))
                ledgerEntry = ledger.add(context, material.code, warehouse.code,
                                         transfer ? "T" : "S", ledgerDocument, -quantity,
                                         priceOf(context, material, 0.05), served, creator, false);
            item(year, number, sequence, material.code, warehouse.code,
                 context.random.pick(context.costObjects), maybeCommitment(context, 0.25),
                 ledgerEntry, quantity, priceOf(context, material, 0.1), served);
        }
    }
    context.summary.requisitionItems = count;
}

const char* typedUnit(DemoContext& context, const DemoMaterial& material) {
    static const std::vector<const char*> kilos = {"KG", "kg", "Kg"};
    static const std::vector<const char*> others = {"UN", "CX", "PC"};
    if (std::string_view(material.unit) == "KG" && context.random.chance(0.8))
        return context.random.pick(kilos);
    return context.random.pick(others);
}

void productRequisitions(DemoContext& context, Ledger& ledger, std::int64_t count) {
    DemoInsert header(context.db,
                      "INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO VALUES (?, ?, ?, ?, ?)");
    DemoInsert item(context.db, "INSERT INTO KORVA_VEN.REQUISICAO_PRODUTO_ITEM VALUES "
                                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    DemoInsert account(context.db,
                       "INSERT INTO KORVA_VEN.CONTA_CORRENTE_PRODUTO VALUES (?, ?, ?, ?, ?)");
    std::int64_t id = 0;
    std::int64_t accountSequence = 0;
    for (const Document& made : documents(context, count, 5, 0.45)) {
        ++id;
        const double date = made.date;
        const DemoWarehouse& warehouse = context.random.pick(context.warehouses);
        std::optional<std::string> document;
        if (context.random.chance(0.6))
            document = documentNumber(id);
        header(id, context.random.chance(0.9) ? 4 : 5, warehouse.code, date, document);
        for (std::int64_t sequence = 1; sequence <= made.items; ++sequence) {
            const DemoProduct& product = context.random.pick(context.products);
            const DemoMaterial& material = context.materials[product.material];
            const double quantity = static_cast<double>(context.random.between(1, 30));
            const double weight = roundTo(quantity * (0.2 + context.random.unit() * 25.0), 1000.0);
            const char* user = context.random.pick(context.users);
            std::optional<std::int64_t> accountEntry;
            if (context.random.chance(0.7)) {
                accountEntry = ++accountSequence;
                std::optional<std::int64_t> stockEntry;
                if (context.random.chance(0.8))
                    stockEntry =
                        ledger.add(context, material.code, warehouse.code, "S", documentNumber(id),
                                   -quantity, priceOf(context, material, 0.05), date, user, false);
                account(*accountEntry, product.sequence, stockEntry, quantity, date);
            }
            item(id, sequence, product.sequence, accountEntry,
                 context.random.pick(context.costObjects), typedUnit(context, material), quantity,
                 weight, priceOf(context, material, 0.1), user);
        }
    }
    context.summary.productRequisitionItems = count;
}

void returns(DemoContext& context, Ledger& ledger, std::int64_t count) {
    DemoInsert header(context.db, "INSERT INTO KORVA_MAT.DEVOLUCAO VALUES (?, ?, ?, ?, ?)");
    DemoInsert item(context.db,
                    "INSERT INTO KORVA_MAT.ITEM_DEVOLUCAO VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    std::map<int, std::int64_t> numbers;
    for (const Document& made : documents(context, count, 3, 0.5)) {
        const double date = made.date;
        const int year = yearOf(date);
        const std::int64_t number = ++numbers[year];
        const DemoWarehouse& warehouse = context.random.pick(context.warehouses);
        const char* user = context.random.pick(context.users);
        header(year, number, warehouse.code, date, user);
        for (std::int64_t sequence = 1; sequence <= made.items; ++sequence) {
            const DemoMaterial& material =
                context.materials[context.random.pick(context.stockMaterials)];
            const double quantity = std::max(1.0, std::floor(quantityOf(context, material) / 4));
            std::optional<std::int64_t> ledgerEntry;
            if (context.random.chance(0.7))
                ledgerEntry =
                    ledger.add(context, material.code, warehouse.code, "D", documentNumber(number),
                               quantity, priceOf(context, material, 0.05), date, user, true);
            item(year, number, sequence, material.code, context.random.pick(context.costObjects),
                 maybeCommitment(context, 0.2), ledgerEntry, quantity);
        }
    }
    context.summary.returnItems = count;
}

// Receiving notes: one opening note per warehouse a year ago (every stock material of that
// warehouse), then notes through the year; services and part of the materials are applied
// directly to one to three cost objects.
class Receivings {
public:
    explicit Receivings(DemoContext& context, Ledger& ledger)
        : m_context(context), m_ledger(ledger),
          m_note(context.db, "INSERT INTO KORVA_MAT.NOTA_ENTRADA VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
          m_item(context.db, "INSERT INTO KORVA_MAT.ITEM_ENTRADA VALUES (?, ?, ?, ?, ?, ?)"),
          m_apportionment(context.db, "INSERT INTO KORVA_MAT.OBJETO_CUSTO_ITEM_ENTRADA VALUES "
                                      "(?, ?, ?, ?, ?, ?)") {}

    void opening() {
        for (const DemoWarehouse& warehouse : m_context.warehouses) {
            std::vector<std::size_t> materials;
            for (std::size_t index : m_context.stockMaterials)
                if (m_context.materials[index].warehouse == warehouse.code)
                    materials.push_back(index);
            if (materials.empty() || warehouse.company == 0)
                continue;
            const std::int64_t note = addNote(warehouse.company, 1, m_context.today - 365 + 0.3);
            for (std::size_t index : materials)
                addItem(note, index, warehouse.code, false, m_context.today - 365 + 0.3);
        }
    }

    void during(std::int64_t count) {
        for (const Document& document : documents(m_context, count, 4, 0.35)) {
            const bool services = m_context.random.chance(0.15);
            const int company = static_cast<int>(m_context.random.between(1, 5));
            const std::int64_t note = addNote(company, services ? 3 : 1, document.date);
            std::vector<std::int64_t> used;
            for (std::int64_t n = 0; n < document.items; ++n) {
                const std::size_t index =
                    m_context.random.pick(services ? m_context.services : m_context.stockMaterials);
                const DemoMaterial& material = m_context.materials[index];
                if (std::find(used.begin(), used.end(), material.code) != used.end())
                    continue;
                used.push_back(material.code);
                const bool direct = services || m_context.random.chance(0.2);
                const int warehouse =
                    services ? material.warehouse : m_context.warehouseOfCompany(company).code;
                addItem(note, index, warehouse, direct, document.date);
            }
        }
    }

private:
    std::int64_t addNote(int company, int category, double date) {
        const std::int64_t sequence = ++m_notes;
        static const std::vector<const char*> suppliers = {
            "Moinho Nordeste S.A.",     "Embalagens Capibaribe Ltda",
            "Papelaria Central Ltda",   "Rolamentos Brasil Ltda",
            "Segurança Total EPI Ltda", "Distribuidora de Petróleo PE",
            "Higiene Max Ltda",         "Serviços Técnicos Recife Ltda"};
        m_note(sequence, category, 10000 + sequence, "1", date,
               m_context.random.pick(m_context.users), company, m_context.random.pick(suppliers));
        return sequence;
    }

    void addItem(std::int64_t note, std::size_t index, int warehouse, bool direct, double date) {
        const DemoMaterial& material = m_context.materials[index];
        const double inflation = 1.0 + 0.08 * (date - (m_context.today - 365)) / 365.0;
        const double unitValue =
            roundTo(material.price * inflation * (0.85 + 0.3 * m_context.random.unit()), 10000.0);
        // Stored as the decimal it means, as an ERP writes it: 17.251 * 5 is 86.255, not the
        // binary product 86.25500000000001.
        const double quantity =
            roundTo(quantityOf(m_context, material) * (direct ? 1 : 5), quantityFactor(material));
        m_item(note, material.code, warehouse, quantity, unitValue, direct ? 1 : 0);
        ++m_context.summary.receivingItems;
        if (!direct) {
            m_ledger.add(m_context, material.code, warehouse, "E", documentNumber(10000 + note),
                         quantity, unitValue, date, "DEMO", false);
            return;
        }
        ++m_context.summary.directApplications;
        const std::int64_t parts = m_context.random.between(1, 3);
        std::vector<int> chosen;
        while (std::ssize(chosen) < parts) {
            const int costObject = m_context.random.pick(m_context.costObjects);
            if (std::find(chosen.begin(), chosen.end(), costObject) == chosen.end())
                chosen.push_back(costObject);
        }
        for (int costObject : chosen)
            m_apportionment(note, material.code, warehouse, costObject,
                            maybeCommitment(m_context, 0.3), roundTo(100.0 / parts, 100.0));
    }

    DemoContext& m_context;
    Ledger& m_ledger;
    DemoInsert m_note;
    DemoInsert m_item;
    DemoInsert m_apportionment;
    std::int64_t m_notes = 0;
};

} // namespace

void generateMovements(DemoContext& context, std::int64_t scale) {
    Ledger ledger(context.db);
    Receivings receivings(context, ledger);
    receivings.opening();
    receivings.during(std::max<std::int64_t>(4, scale / 4));
    requisitions(context, ledger, scale);
    productRequisitions(context, ledger, std::max<std::int64_t>(3, scale / 5));
    returns(context, ledger, std::max<std::int64_t>(2, scale / 10));
}

} // namespace server
