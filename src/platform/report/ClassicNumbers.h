#pragma once

#include <clocale>
#include <locale.h>

namespace platform::report {

// While it lives, the calling thread formats numbers in C's way (a point before the decimals),
// whatever the process's locale: libxlsxwriter writes a workbook's numbers with the C library,
// and a host on a Brazilian desktop (its LC_NUMERIC pt_BR) would get "104,06", which no
// spreadsheet reads as a number. Other threads and the process's locale are left alone.
class ClassicNumbers {
public:
    ClassicNumbers();
    ~ClassicNumbers();
    ClassicNumbers(const ClassicNumbers&) = delete;
    ClassicNumbers& operator=(const ClassicNumbers&) = delete;

private:
    locale_t m_classic;
    locale_t m_previous;
};

} // namespace platform::report
