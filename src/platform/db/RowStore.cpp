#include "RowStore.h"

#include <cstring>
#include <stdexcept>

namespace platform::db {

namespace {

constexpr std::size_t kBlockSize = 1 << 20;

template <typename T> void put(std::string& out, T value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <typename T> T take(const char*& in) {
    T value;
    std::memcpy(&value, in, sizeof value);
    in += sizeof value;
    return value;
}

// Bytes a value of that tag takes after its tag.
std::size_t payloadSize(VarType type) {
    switch (type) {
    case VarType::Empty:
    case VarType::Null:
        return 0;
    case VarType::Byte:
    case VarType::Boolean:
        return 1;
    case VarType::Int16:
        return 2;
    case VarType::Int32:
    case VarType::String:
    case VarType::WideString:
    case VarType::Blob:
        return 4;
    default:
        return 8;
    }
}

} // namespace

RowStore::RowStore(int columns) : m_columns(columns) {}

RowStore::~RowStore() = default;

void RowStore::reset(int columns) {
    m_columns = columns;
    m_pendingColumns = 0;
    m_pending.clear();
    m_blocks.clear();
    m_blockSize = 0;
    m_used = 0;
    std::vector<std::uint64_t>().swap(m_rows);
    std::vector<QString>().swap(m_texts);
    m_textIndex.clear();
    m_textIndex.squeeze();
    std::vector<QByteArray>().swap(m_blobs);
}

void RowStore::addTag(VarType type) {
    m_pending.push_back(static_cast<char>(type));
    ++m_pendingColumns;
}

void RowStore::add(const Variant& value) {
    const VarType type = value.type();
    switch (type) {
    case VarType::String:
    case VarType::WideString:
        addTag(type);
        put(m_pending, textIndex(value.toString()));
        return;
    case VarType::Blob:
        addTag(type);
        put(m_pending, static_cast<std::uint32_t>(m_blobs.size()));
        m_blobs.push_back(value.toBlob());
        return;
    case VarType::Byte:
        addTag(type);
        put(m_pending, static_cast<std::uint8_t>(value.toInt64()));
        return;
    case VarType::Boolean:
        addTag(type);
        put(m_pending, static_cast<std::uint8_t>(value.toBool()));
        return;
    case VarType::Int16:
        addTag(type);
        put(m_pending, static_cast<std::int16_t>(value.toInt64()));
        return;
    case VarType::Int32:
        addTag(type);
        put(m_pending, static_cast<std::int32_t>(value.toInt64()));
        return;
    case VarType::Int64:
        addTag(type);
        put(m_pending, value.toInt64());
        return;
    case VarType::Single:
    case VarType::Double:
    case VarType::Currency:
    case VarType::DateTime:
        addTag(type);
        put(m_pending, value.toDouble());
        return;
    case VarType::Empty:
    case VarType::Null:
        addTag(type);
        return;
    }
}

void RowStore::addText(const char* utf8, qsizetype size) {
    addTag(VarType::String);
    put(m_pending, textIndex(QString::fromUtf8(utf8, size)));
}

std::uint32_t RowStore::textIndex(const QString& text) {
    const auto known = m_textIndex.constFind(text);
    if (known != m_textIndex.constEnd())
        return *known;
    const auto index = static_cast<std::uint32_t>(m_texts.size());
    m_texts.push_back(text);
    m_textIndex.insert(text, index);
    return index;
}

void RowStore::endRow() {
    if (m_pendingColumns != m_columns) {
        m_pending.clear();
        m_pendingColumns = 0;
        throw std::logic_error("RowStore: a row with the wrong number of values");
    }
    m_rows.emplace_back();
    storeRow(m_rows.back());
    m_pending.clear();
    m_pendingColumns = 0;
}

// Copies the pending row into the blocks; a row never straddles two blocks.
void RowStore::storeRow(std::uint64_t& position) {
    if (m_blocks.empty() || m_used + m_pending.size() > m_blockSize) {
        m_blockSize = std::max(kBlockSize, m_pending.size());
        m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
        m_used = 0;
    }
    std::memcpy(m_blocks.back().get() + m_used, m_pending.data(), m_pending.size());
    position = (static_cast<std::uint64_t>(m_blocks.size() - 1) << 32) | m_used;
    m_used += m_pending.size();
}

const char* RowStore::rowData(int row) const {
    const std::uint64_t position = m_rows[static_cast<std::size_t>(row)];
    return m_blocks[position >> 32].get() + (position & 0xffffffffu);
}

Variant RowStore::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return Variant::null();
    const char* in = rowData(row);
    for (int skipped = 0; skipped < column; ++skipped) {
        const auto type = static_cast<VarType>(*in++);
        in += payloadSize(type);
    }
    const auto type = static_cast<VarType>(*in++);
    switch (type) {
    case VarType::Empty:
        return {};
    case VarType::Null:
        return Variant::null();
    case VarType::Byte:
        return Variant::byte(take<std::uint8_t>(in));
    case VarType::Boolean:
        return Variant(take<std::uint8_t>(in) != 0);
    case VarType::Int16:
        return Variant::int16(take<std::int16_t>(in));
    case VarType::Int32:
        return Variant(static_cast<int>(take<std::int32_t>(in)));
    case VarType::Int64:
        return Variant(take<std::int64_t>(in));
    case VarType::Single:
        return Variant::single(static_cast<float>(take<double>(in)));
    case VarType::Double:
        return Variant(take<double>(in));
    case VarType::Currency:
        return Variant::currency(take<double>(in));
    case VarType::DateTime:
        return Variant::dateTime(take<double>(in));
    case VarType::String:
        return Variant(m_texts[take<std::uint32_t>(in)]);
    case VarType::WideString:
        return Variant::wideString(m_texts[take<std::uint32_t>(in)]);
    case VarType::Blob:
        return Variant(m_blobs[take<std::uint32_t>(in)]);
    }
    return Variant::null();
}

// The row is written anew with the value replaced; its old bytes stay unused until reset.
void RowStore::setValue(int row, int column, const Variant& value) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    std::vector<Variant> values;
    values.reserve(static_cast<std::size_t>(m_columns));
    for (int c = 0; c < m_columns; ++c)
        values.push_back(c == column ? value : this->value(row, c));
    m_pending.clear();
    m_pendingColumns = 0;
    for (const Variant& v : values)
        add(v);
    storeRow(m_rows[static_cast<std::size_t>(row)]);
    m_pending.clear();
    m_pendingColumns = 0;
}

} // namespace platform::db
