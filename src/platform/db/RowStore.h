#pragma once

#include "TextPool.h"
#include "Variant.h"

#include <QByteArray>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {

// The rows a query fetched, kept compactly: each value behind a one-byte tag in as few bytes as
// it needs (whole numbers, dates without a time and text numbers in one to a few bytes), and
// each text once however many rows hold it. A report of a million rows then keeps a small part
// of what rows of Variants would, and reads back the same values with the same tags.
// A reader going forward only can release the rows behind it: their blocks, index entries and
// texts go, while row numbers stay as they were.
class RowStore {
public:
    explicit RowStore(int columns = 0);
    ~RowStore();
    RowStore(const RowStore&) = delete;
    RowStore& operator=(const RowStore&) = delete;

    // Drops every row and sets the width of the rows to come.
    void reset(int columns);
    // Rows added since the reset, released ones included.
    int rowCount() const { return m_indexBase + static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }

    // Releases the rows numbered below row; their values read as NULL from then on.
    void releaseBefore(int row);
    // The first row not released.
    int firstRow() const { return m_firstRow; }
    int retainedRows() const { return rowCount() - m_firstRow; }
    // Bytes held by the rows, their index and their texts and blobs, roughly.
    std::size_t memoryUse() const;

    // The next row, one value per column in order, then endRow().
    void add(const Variant& value);
    void addText(const char* utf8, qsizetype size);
    void endRow();

    Variant value(int row, int column) const;
    void setValue(int row, int column, const Variant& value);

private:
    // A block of row bytes and the highest row number written into it.
    struct Block {
        std::unique_ptr<char[]> bytes;
        std::size_t size = 0;
        int lastRow = -1;
    };
    // Rows from firstRow on refer to no text or blob numbered before those noted here.
    struct Generation {
        int firstRow;
        std::uint32_t firstText;
        std::size_t firstBlob;
    };

    void releaseGenerations(int row);
    void addTag(VarType type, std::uint8_t flags = 0);
    void addFloating(VarType type, double value);
    // Start of a row's bytes.
    const char* rowData(int row) const;
    void storeRow(int row, std::uint64_t& position);

    int m_columns = 0;
    int m_pendingColumns = 0;
    std::string m_pending; // the row being added
    std::vector<Block> m_blocks;
    std::size_t m_firstBlock = 0; // blocks before it are released
    std::size_t m_used = 0;       // bytes used in the last block
    // block << 32 | offset; entries of released rows stay at the front until they are half
    std::vector<std::uint64_t> m_rows;
    int m_indexBase = 0; // row number of m_rows[0]
    int m_firstRow = 0;
    TextPool m_texts;
    std::deque<QByteArray> m_blobs;
    std::size_t m_firstBlob = 0; // number of the first blob held
    std::size_t m_blobBytes = 0;
    std::deque<Generation> m_generations;
};

} // namespace platform::db
