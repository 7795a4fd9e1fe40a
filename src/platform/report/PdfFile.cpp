#include "PdfFile.h"

#include <QIODevice>
#include <cstdio>
#include <zlib.h>

namespace platform::report {

PdfFile::PdfFile(QIODevice& device) : m_device(device), m_offsets(1, 0) {
    // The binary comment line tells transfer tools the file is not text.
    write("%PDF-1.5\n%\xe2\xe3\xcf\xd3\n");
}

int PdfFile::reserve() {
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size() - 1);
}

void PdfFile::beginObject(int number) {
    m_offsets[static_cast<std::size_t>(number)] = m_offset;
    write(std::to_string(number));
    write(" 0 obj\n");
}

void PdfFile::endObject() {
    write("\nendobj\n");
}

void PdfFile::write(std::string_view bytes) {
    if (m_failed || bytes.empty())
        return;
    const auto size = static_cast<qint64>(bytes.size());
    if (m_device.write(bytes.data(), size) != size)
        m_failed = true;
    m_offset += size;
}

void PdfFile::writeStream(int number, std::string_view entries, std::string_view data, int level) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    m_deflated.resize(size);
    if (compress2(reinterpret_cast<Bytef*>(m_deflated.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                  level) != Z_OK) {
        m_failed = true;
        return;
    }
    beginObject(number);
    write("<< ");
    write(entries);
    write(" /Filter /FlateDecode /Length ");
    write(std::to_string(size));
    write(" >>\nstream\n");
    write(std::string_view(m_deflated.data(), size));
    write("\nendstream");
    endObject();
}

bool PdfFile::finish(int root, int info) {
    const qint64 table = m_offset;
    write("xref\n0 " + std::to_string(m_offsets.size()) + "\n0000000000 65535 f \n");
    char entry[24];
    for (std::size_t i = 1; i < m_offsets.size(); ++i) {
        std::snprintf(entry, sizeof entry, "%010lld 00000 n \n",
                      static_cast<long long>(m_offsets[i]));
        write(entry);
    }
    write("trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " +
          std::to_string(root) + " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" +
          std::to_string(table) + "\n%%EOF\n");
    return !m_failed;
}

} // namespace platform::report
