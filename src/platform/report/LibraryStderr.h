#pragma once

#include <QByteArray>

namespace platform::report {

// While alive, the process's standard error goes to a buffer; at the end its lines come back,
// except those a library prints of its own failures (libxlsxwriter's "[ERROR]" and "[WARNING]"
// lines, in English), which the caller reports in its own words instead.
class LibraryStderr {
public:
    LibraryStderr();
    ~LibraryStderr();
    LibraryStderr(const LibraryStderr&) = delete;
    LibraryStderr& operator=(const LibraryStderr&) = delete;

private:
    int m_saved = -1;
    int m_buffer = -1;
};

} // namespace platform::report
