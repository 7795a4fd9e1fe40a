#include "SlicedWork.h"

#include "platform/ui/SilentAbort.h"

#include <QCoreApplication>

namespace platform::report {

SlicedWork::SlicedWork(QObject* owner, std::function<bool()> cancelled)
    : m_owner(owner), m_cancelled(std::move(cancelled)) {
    m_slice.start();
}

void SlicedWork::breathe(const std::function<void()>& progress) {
    if (m_slice.elapsed() < sliceMs)
        return;
    if (progress)
        progress();
    QCoreApplication::processEvents();
    check();
    m_slice.restart();
}

void SlicedWork::check() const {
    if (!m_owner || m_cancelled())
        throw platform::ui::SilentAbort();
}

} // namespace platform::report
