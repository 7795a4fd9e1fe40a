/*
 * Encodes rows into a byte form and decodes single values from it on request. add() and addText()
 * append a tag and its payload to m_pending; endRow() checks the width, and storeRow() copies the
 * bytes into the last block and notes block and offset in m_rows. value() finds a row through that
 * index and walks its tags up to the wanted column. Texts and blobs stay outside the blocks, which
 * hold just their numbers. releaseBefore() frees blocks, index entries and generations from the
 * front, and must be called between rows, not between add() and endRow().
 */
#include "RowStore.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace platform::db {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
// Texts or blobs of a generation before rows start a new one; about 2 MB of short texts.
constexpr std::uint32_t kGenerationTexts = 1 << 14;
constexpr std::size_t kGenerationBlobs = 64;
// Tag bit of a floating value held as a whole number.
constexpr std::uint8_t kWhole = 0x80;
// Whole numbers up to this size convert to and from double exactly.
constexpr double kExactLimit = 9007199254740992.0; // 2^53

// Zigzag varint: small magnitudes of either sign take one or two bytes.
void putVarint(std::string& out, std::int64_t value) {
    // The shift and xor turn 0, -1, 1, -2 into 0, 1, 2, 3, so the sign lands in the lowest bit and
    // small negatives stay short. 300 becomes 600 and is written as the bytes D8 04, low seven
    // bits first.
    auto bits = (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
    while (bits >= 0x80) {
        out.push_back(static_cast<char>(bits | 0x80));
        bits >>= 7;
    }
    out.push_back(static_cast<char>(bits));
}

std::int64_t takeVarint(const char*& in) {
    std::uint64_t bits = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<std::uint8_t>(*in++);
        bits |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
        if (byte < 0x80)
            break;
    }
    // Undoes the zigzag: an odd number gives an all-ones mask that flips the bits, so 3 becomes 1
    // and then -2.
    return static_cast<std::int64_t>((bits >> 1) ^ (~(bits & 1) + 1));
}

void skipVarint(const char*& in) {
    while (static_cast<std::uint8_t>(*in++) >= 0x80) {
    }
}

template <typename T> void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> T take(const char*& in) {
    T value;
    // Copied bytewise, as a payload can start at any offset and need not be aligned for T.
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

bool isFloating(VarType type) {
    return type == VarType::Single || type == VarType::Double || type == VarType::Currency ||
           type == VarType::DateTime;
}

// Moves past one value, tag included.
void skipValue(const char*& in) {
    const auto tag = static_cast<std::uint8_t>(*in++);
    const auto type = static_cast<VarType>(tag & ~kWhole);
    switch (type) {
    case VarType::Empty:
    case VarType::Null:
        return;
    case VarType::Boolean:
        ++in;
        return;
    default:
        // Must mirror what add() writes: a floating value without kWhole is eight raw bytes, and
        // the other types left here are varints. A wrong length would misread the later columns of
        // the row.
        if (isFloating(type) && !(tag & kWhole))
            in += sizeof(double);
        else
            skipVarint(in);
    }
}

Variant floating(VarType type, double value) {
    switch (type) {
    case VarType::Single:
        return Variant::single(static_cast<float>(value));
    case VarType::Currency:
        return Variant::currency(value);
    case VarType::DateTime:
        return Variant::dateTime(value);
    default:
        return Variant(value);
    }
}

} // namespace

// One generation exists from the start, since releaseGenerations() reads the back of the deque
// without checking for an empty one.
RowStore::RowStore(int columns) : m_columns(columns), m_generations{{0, 0, 0}} {}

RowStore::~RowStore() = default;

void RowStore::reset(int columns) {
    m_columns = columns;
    m_pendingColumns = 0;
    m_pending.clear();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<Block>().swap(m_blocks);
    m_firstBlock = 0;
    m_used = 0;
    std::vector<std::uint64_t>().swap(m_rows);
    m_indexBase = 0;
    m_firstRow = 0;
    m_texts.clear();
    std::deque<QByteArray>().swap(m_blobs);
    m_firstBlob = 0;
    m_blobBytes = 0;
    m_generations = {{0, 0, 0}};
}

void RowStore::releaseBefore(int row) {
    // Limited to the rows added so far. A number at or below m_firstRow changes nothing, so the
    // boundary moves forward only.
    row = std::min(row, rowCount());
    if (row <= m_firstRow)
        return;
    m_firstRow = row;
    const int released = m_firstRow - m_indexBase;
    // Erasing shifts the entries that stay, so it waits until at least 4096 are dead and they make
    // up half the index. With 10000 entries it can first happen at 5000 released; m_indexBase then
    // becomes 5000 and rowCount() stays 10000.
    if (released >= 4096 && static_cast<std::size_t>(released) * 2 >= m_rows.size()) {
        m_rows.erase(m_rows.begin(), m_rows.begin() + released);
        m_indexBase = m_firstRow;
    }
    // The block being filled stays; rows only ever move to later blocks.
    while (m_firstBlock + 1 < m_blocks.size() && m_blocks[m_firstBlock].lastRow < row)
        m_blocks[m_firstBlock++].bytes.reset();
    releaseGenerations(row);
}

// Texts and blobs go a generation at a time, once every row that could refer to them is gone;
// a new generation starts with the next row added when the present one has grown.
void RowStore::releaseGenerations(int row) {
    // A generation is finished once the next one starts at or before row. With starts at rows 0,
    // 500 and 900, releasing before 600 drops the first and keeps the other two.
    while (m_generations.size() > 1 && m_generations[1].firstRow <= row) {
        m_generations.pop_front();
        m_texts.releaseBefore(m_generations.front().firstText);
        while (m_firstBlob < m_generations.front().firstBlob) {
            m_blobBytes -= static_cast<std::size_t>(m_blobs.front().size());
            m_blobs.pop_front();
            ++m_firstBlob;
        }
    }
    // New generations begin only on this path, so a store that never releases rows keeps a single
    // one.
    const Generation& present = m_generations.back();
    if (m_texts.generationSize() < kGenerationTexts &&
        m_firstBlob + m_blobs.size() - present.firstBlob < kGenerationBlobs)
        return;
    m_texts.startGeneration();
    // The new generation counts from the next row, so no row may be half added here: its blob
    // would be numbered before firstBlob and could be dropped while the row still refers to it.
    m_generations.push_back({rowCount(), m_texts.nextNumber(), m_firstBlob + m_blobs.size()});
}

std::size_t RowStore::memoryUse() const {
    std::size_t bytes = m_texts.memoryUse() + m_rows.capacity() * sizeof(std::uint64_t);
    for (std::size_t b = m_firstBlock; b < m_blocks.size(); ++b)
        bytes += m_blocks[b].size;
    return bytes + m_blobBytes;
}

void RowStore::addTag(VarType type, std::uint8_t flags) {
    m_pending.push_back(static_cast<char>(static_cast<std::uint8_t>(type) | flags));
    ++m_pendingColumns;
}

void RowStore::addFloating(VarType type, double value) {
    // Dates without a time, whole quantities and codes: the whole number alone. Minus zero
    // keeps its sign in full.
    if (value == std::trunc(value) && std::abs(value) < kExactLimit &&
        !(value == 0 && std::signbit(value))) {
        // 45000.0 takes a tag and three varint bytes instead of nine bytes in all. 45000.5, NaN
        // and the infinities go the long way below.
        addTag(type, kWhole);
        putVarint(m_pending, static_cast<std::int64_t>(value));
        return;
    }
    addTag(type);
    put(m_pending, value);
}

void RowStore::add(const Variant& value) {
    const VarType type = value.type();
    switch (type) {
    case VarType::Empty:
    case VarType::Null:
        addTag(type);
        return;
    case VarType::Boolean:
        addTag(type);
        put(m_pending, static_cast<std::uint8_t>(value.toBool()));
        return;
    case VarType::Byte:
    case VarType::Int16:
    case VarType::Int32:
    case VarType::Int64:
        addTag(type);
        putVarint(m_pending, value.toInt64());
        return;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        addFloating(type, value.toDouble());
        return;
    case VarType::String:
    case VarType::WideString:
        addTag(type);
        putVarint(m_pending, m_texts.intern(value.toString()));
        return;
    case VarType::Blob:
        addTag(type);
        // A blob's number counts from the last reset, so it stays valid when earlier blobs are
        // dropped. Equal blobs are not shared.
        putVarint(m_pending, static_cast<std::int64_t>(m_firstBlob + m_blobs.size()));
        m_blobs.push_back(value.toBlob());
        m_blobBytes += static_cast<std::size_t>(m_blobs.back().size());
        return;
    }
}

void RowStore::addText(const char* utf8, qsizetype size) {
    addTag(VarType::String);
    putVarint(m_pending, m_texts.intern(QString::fromUtf8(utf8, size)));
}

void RowStore::endRow() {
    // A row of the wrong width is dropped whole before the throw, so the next add() begins a fresh
    // row.
    if (m_pendingColumns != m_columns) {
        m_pending.clear();
        m_pendingColumns = 0;
        throw std::logic_error("RowStore: a row with the wrong number of values");
    }
    // Taken before the index grows, since rowCount() includes the new entry afterwards.
    const int row = rowCount();
    m_rows.emplace_back();
    storeRow(row, m_rows.back());
    m_pending.clear();
    m_pendingColumns = 0;
}

// Copies the pending row into the blocks; a row never straddles two blocks.
void RowStore::storeRow(int row, std::uint64_t& position) {
    // With 1048570 bytes used, a row of 10 opens a new block and the last 6 bytes stay unused. A
    // row above kBlockSize gets a block of its own size.
    if (m_blocks.empty() || m_used + m_pending.size() > m_blocks.back().size) {
        const std::size_t size = std::max(kBlockSize, m_pending.size());
        m_blocks.push_back({std::make_unique_for_overwrite<char[]>(size), size});
        m_used = 0;
    }
    Block& block = m_blocks.back();
    // A rewritten old row must not lower the mark, or the block could be freed under newer rows.
    block.lastRow = std::max(block.lastRow, row);
    std::memcpy(block.bytes.get() + m_used, m_pending.data(), m_pending.size());
    position = (static_cast<std::uint64_t>(m_blocks.size() - 1) << 32) | m_used;
    m_used += m_pending.size();
}

const char* RowStore::rowData(int row) const {
    // The caller checks the range, because an entry of a released row may point into a freed
    // block.
    const std::uint64_t position = m_rows[static_cast<std::size_t>(row - m_indexBase)];
    return m_blocks[position >> 32].bytes.get() + (position & 0xffffffffu);
}

Variant RowStore::value(int row, int column) const {
    if (row < m_firstRow || row >= rowCount() || column < 0 || column >= m_columns)
        return Variant::null();
    const char* in = rowData(row);
    // Values vary in length, so a column is reached by stepping over those before it, and the cost
    // grows with the column number.
    for (int skipped = 0; skipped < column; ++skipped)
        skipValue(in);
    const auto tag = static_cast<std::uint8_t>(*in++);
    const auto type = static_cast<VarType>(tag & ~kWhole);
    switch (type) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        return Variant::null();
    case VarType::Boolean:
        return Variant(take<std::uint8_t>(in) != 0);
    case VarType::Byte:
        return Variant::byte(static_cast<std::uint8_t>(takeVarint(in)));
    case VarType::Int16:
        return Variant::int16(static_cast<std::int16_t>(takeVarint(in)));
    case VarType::Int32:
        return Variant(static_cast<int>(takeVarint(in)));
    case VarType::Int64:
        return Variant(takeVarint(in));
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        return floating(type,
                        (tag & kWhole) ? static_cast<double>(takeVarint(in)) : take<double>(in));
    case VarType::String:
        return Variant(m_texts.at(static_cast<std::uint32_t>(takeVarint(in))));
    case VarType::WideString:
        return Variant::wideString(m_texts.at(static_cast<std::uint32_t>(takeVarint(in))));
    case VarType::Blob:
        // Blob numbers run on across releases; subtracting m_firstBlob gives the place in the
        // deque.
        return Variant(m_blobs[static_cast<std::size_t>(takeVarint(in)) - m_firstBlob]);
    }
    return Variant::null();
}

// The row is written anew with the value replaced; its old bytes stay unused until reset.
void RowStore::setValue(int row, int column, const Variant& value) {
    if (row < m_firstRow || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    std::vector<Variant> values;
    values.reserve(static_cast<std::size_t>(m_columns));
    // The whole row is decoded before anything is written, as the new value may differ in length
    // from the old. The row's other blobs are added again under new numbers.
    for (int c = 0; c < m_columns; ++c)
        values.push_back(c == column ? value : this->value(row, c));
    // The pending buffer is shared with add(), so a half-added row would be lost: edits belong
    // between rows.
    m_pending.clear();
    m_pendingColumns = 0;
    for (const Variant& v : values)
        add(v);
    storeRow(row, m_rows[static_cast<std::size_t>(row - m_indexBase)]);
    m_pending.clear();
    m_pendingColumns = 0;
}

} // namespace platform::db
