#include "PageStore.h"

#include <QDataStream>
#include <QIODevice>
#include <cstring>
#include <type_traits>

namespace platform::report {

namespace {
constexpr int kCompression = 1; // fastest: packed pages compress about fivefold anyway
constexpr std::size_t kRecentPages = 4;

class Writer {
public:
    template <typename T> void put(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        m_bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
    template <typename T> void putAll(const std::vector<T>& items) {
        static_assert(std::is_trivially_copyable_v<T>);
        put(static_cast<quint32>(items.size()));
        m_bytes.append(reinterpret_cast<const char*>(items.data()),
                       static_cast<qsizetype>(items.size() * sizeof(T)));
    }
    void put(const QString& text) {
        put(static_cast<quint32>(text.size()));
        m_bytes.append(reinterpret_cast<const char*>(text.constData()),
                       text.size() * qsizetype(sizeof(QChar)));
    }
    void put(const QVariantMap& map) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << map;
        put(static_cast<quint32>(bytes.size()));
        m_bytes.append(bytes);
    }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_at(bytes.constData()) {}
    template <typename T> T get() {
        T value;
        std::memcpy(&value, m_at, sizeof(T));
        m_at += sizeof(T);
        return value;
    }
    template <typename T> void getAll(std::vector<T>& items) {
        items.resize(get<quint32>());
        // An empty vector may have no storage: memcpy must not see its null pointer.
        if (!items.empty())
            std::memcpy(items.data(), m_at, items.size() * sizeof(T));
        m_at += items.size() * sizeof(T);
    }
    QString text() {
        const auto size = static_cast<qsizetype>(get<quint32>());
        QString out(reinterpret_cast<const QChar*>(m_at), size);
        m_at += size * qsizetype(sizeof(QChar));
        return out;
    }

    QVariantMap map() {
        const auto size = static_cast<qsizetype>(get<quint32>());
        QVariantMap out;
        QDataStream in(QByteArray::fromRawData(m_at, size));
        in >> out;
        m_at += size;
        return out;
    }

private:
    const char* m_at;
};
} // namespace

void PageStore::clear() {
    m_blocks.clear();
    m_held.clear();
    m_file.reset();
    m_fileFailed = false;
    m_fileEnd = 0;
    m_images.clear();
    m_imageIndex.clear();
    m_recent.clear();
}

quint32 PageStore::pictureIndex(const QImage& image) {
    const auto [found, added] =
        m_imageIndex.try_emplace(image.cacheKey(), static_cast<quint32>(m_images.size()));
    if (added)
        m_images.push_back(image);
    return found->second;
}

QByteArray PageStore::pack(const Page& page) {
    Writer out;
    out.put(page.number);
    out.put(page.width);
    out.put(page.height);
    out.putAll(page.rects);
    out.putAll(page.lines);
    out.put(static_cast<quint32>(page.pictures.size()));
    for (const PictureItem& item : page.pictures) {
        out.put(item.x);
        out.put(item.y);
        out.put(item.width);
        out.put(item.height);
        out.put(pictureIndex(item.image));
    }
    out.put(static_cast<quint32>(page.texts.size()));
    for (const TextItem& item : page.texts) {
        out.put(item.x);
        out.put(item.y);
        out.put(item.width);
        out.put(item.height);
        out.put(item.font);
        out.put(item.text);
    }
    out.put(static_cast<quint32>(page.links.size()));
    for (const LinkItem& item : page.links) {
        out.put(item.x);
        out.put(item.y);
        out.put(item.width);
        out.put(item.height);
        out.put(item.keys);
    }
    return qCompress(out.bytes(), kCompression);
}

Page PageStore::unpack(const QByteArray& packed) const {
    const QByteArray bytes = qUncompress(packed);
    if (bytes.isEmpty())
        return {};
    Reader in(bytes);
    Page page;
    page.number = in.get<int>();
    page.width = in.get<double>();
    page.height = in.get<double>();
    in.getAll(page.rects);
    in.getAll(page.lines);
    page.pictures.resize(in.get<quint32>());
    for (PictureItem& item : page.pictures) {
        item.x = in.get<float>();
        item.y = in.get<float>();
        item.width = in.get<float>();
        item.height = in.get<float>();
        item.image = m_images[in.get<quint32>()];
    }
    page.texts.resize(in.get<quint32>());
    for (TextItem& item : page.texts) {
        item.x = in.get<float>();
        item.y = in.get<float>();
        item.width = in.get<float>();
        item.height = in.get<float>();
        item.font = in.get<FontId>();
        item.text = in.text();
    }
    page.links.resize(in.get<quint32>());
    for (LinkItem& item : page.links) {
        item.x = in.get<float>();
        item.y = in.get<float>();
        item.width = in.get<float>();
        item.height = in.get<float>();
        item.keys = in.map();
    }
    return page;
}

void PageStore::append(const Page& page) {
    const QByteArray packed = pack(page);
    Block block{-1, static_cast<int>(packed.size())};
    if (!m_file && !m_fileFailed) {
        m_file = std::make_unique<file::UnnamedFile>();
        m_fileFailed = !m_file->isOpen();
    }
    if (!m_fileFailed) {
        block.offset = m_fileEnd;
        m_fileFailed = !m_file->seek(m_fileEnd) || m_file->write(packed) != packed.size();
        m_fileEnd += packed.size();
    }
    if (m_fileFailed) {
        block.offset = -1;
        m_held.resize(m_blocks.size() + 1);
        m_held.back() = packed;
    }
    m_blocks.push_back(block);
}

QByteArray PageStore::read(const Block& block) const {
    if (block.offset < 0)
        return m_held[static_cast<std::size_t>(&block - m_blocks.data())];
    if (!m_file->seek(block.offset))
        return {};
    return m_file->read(block.size);
}

std::shared_ptr<const Page> PageStore::page(int index) const {
    if (index < 0 || index >= count())
        return nullptr;
    for (const auto& [number, page] : m_recent)
        if (number == index)
            return page;
    const QByteArray packed = read(m_blocks[static_cast<std::size_t>(index)]);
    if (packed.isEmpty())
        return nullptr; // the temporary file could not be read back
    auto page = std::make_shared<const Page>(unpack(packed));
    m_recent.emplace_front(index, page);
    if (m_recent.size() > kRecentPages)
        m_recent.pop_back();
    return page;
}

std::size_t PageStore::memoryUse() const {
    std::size_t bytes = m_blocks.capacity() * sizeof(Block);
    for (const QByteArray& block : m_held)
        bytes += static_cast<std::size_t>(block.capacity());
    for (const QImage& image : m_images)
        bytes += static_cast<std::size_t>(image.sizeInBytes());
    for (const auto& [number, page] : m_recent)
        bytes += page->memoryUse();
    return bytes;
}

} // namespace platform::report
