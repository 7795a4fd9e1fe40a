#pragma once

#include "Page.h"
#include "platform/file/UnnamedFile.h"

#include <QByteArray>
#include <QImage>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform::report {

// Keeps the generated pages of a long report in a bounded amount of memory: each page is
// packed (raw coordinates, font ids, texts, links) and compressed into a block written to a
// temporary file without a name (nothing is left when the process is killed), pictures are kept
// once however many pages show them, and the last pages read stay unpacked. Reading a page back
// takes well under a millisecond. Without a writable temporary folder the blocks stay in memory.
class PageStore {
public:
    PageStore() = default;
    PageStore(const PageStore&) = delete;
    PageStore& operator=(const PageStore&) = delete;

    void clear();
    void append(const Page& page);
    int count() const { return static_cast<int>(m_blocks.size()); }
    // The page at index (0-based), unpacked; null outside the store or when its block cannot be
    // read back.
    std::shared_ptr<const Page> page(int index) const;
    // Bytes the store holds in memory (blocks left in memory, pictures, unpacked pages).
    std::size_t memoryUse() const;

private:
    struct Block {
        qint64 offset = 0; // in the file; -1: held in m_held
        int size = 0;
    };

    QByteArray pack(const Page& page);
    Page unpack(const QByteArray& packed) const;
    QByteArray read(const Block& block) const;
    quint32 pictureIndex(const QImage& image);

    std::vector<Block> m_blocks;
    std::vector<QByteArray> m_held;
    std::unique_ptr<file::UnnamedFile> m_file;
    bool m_fileFailed = false;
    qint64 m_fileEnd = 0;
    std::vector<QImage> m_images;
    std::unordered_map<qint64, quint32> m_imageIndex;
    mutable std::deque<std::pair<int, std::shared_ptr<const Page>>> m_recent;
};

} // namespace platform::report
