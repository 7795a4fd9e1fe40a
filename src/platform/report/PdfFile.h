#pragma once

#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace platform::report {

// The object layer of a PDF file: numbered objects written in any order, their offsets kept for
// the cross-reference table, streams deflated. A failed write is remembered and reported by
// finish(), so a caller can write on and check once.
class PdfFile {
public:
    explicit PdfFile(QIODevice& device);

    // A new object number, to refer to before the object is written.
    int reserve();
    void beginObject(int number);
    void endObject();
    void write(std::string_view bytes);
    // A whole stream object; entries are the dictionary's own besides its length and filter.
    void writeStream(int number, std::string_view entries, std::string_view data, int level);
    // Writes the cross-reference table and the trailer; false when any write failed.
    bool finish(int root, int info);

private:
    QIODevice& m_device;
    qint64 m_offset = 0;
    bool m_failed = false;
    std::vector<qint64> m_offsets; // by object number, 0 unused
    std::string m_deflated;
};

} // namespace platform::report
