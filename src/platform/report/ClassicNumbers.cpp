#include "ClassicNumbers.h"

namespace platform::report {

namespace {
// The thread's locale with C's numbers; null when the C library cannot make one.
locale_t classicFrom(locale_t current) {
    const locale_t base = duplocale(current);
    if (!base)
        return nullptr;
    const locale_t classic = newlocale(LC_NUMERIC_MASK, "C", base);
    if (!classic)
        freelocale(base);
    return classic;
}
} // namespace

ClassicNumbers::ClassicNumbers()
    : m_classic(classicFrom(uselocale(nullptr))),
      m_previous(m_classic ? uselocale(m_classic) : nullptr) {}

ClassicNumbers::~ClassicNumbers() {
    if (!m_classic)
        return;
    uselocale(m_previous);
    freelocale(m_classic);
}

} // namespace platform::report
