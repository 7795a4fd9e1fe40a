#pragma once

#include "TextPool.h"
#include "Variant.h"

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {

// The rows a query fetched, kept compactly: each value behind a one-byte tag in as few bytes as
// it needs (whole numbers, dates without a time and text numbers in one to a few bytes), and
// each text once however many rows hold it. A report of a million rows then keeps a small part
// of what rows of Variants would, and reads back the same values with the same tags.
class RowStore {
public:
    explicit RowStore(int columns = 0);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Drops every row and sets the width of the rows to come.
    void reset(int columns);
    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }

    // The next row, one value per column in order, then endRow().
    void add(const Variant& value);
    void addText(const char* utf8, qsizetype size);
    void endRow();

    Variant value(int row, int column) const;
    void setValue(int row, int column, const Variant& value);

private:
    void addTag(VarType type, std::uint8_t flags = 0);
    void addFloating(VarType type, double value);
    // Start of a row's bytes.
    const char* rowData(int row) const;
    void storeRow(std::uint64_t& position);

    int m_columns = 0;
    int m_pendingColumns = 0;
    std::string m_pending; // the row being added
    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_blockSize = 0;
    std::size_t m_used = 0;            // bytes used in the last block
    std::vector<std::uint64_t> m_rows; // block << 32 | offset
    TextPool m_texts;
    std::vector<QByteArray> m_blobs;
};

} // namespace platform::db
