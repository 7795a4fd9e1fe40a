#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <functional>

namespace platform::report {

// Long work on the window's thread, done in slices: once a slice is over the event loop runs, so
// that the window repaints and Esc is heard. A cancel meanwhile, or the owner going away, ends
// the work with SilentAbort, the one way every long job of the viewer reports being stopped.
class SlicedWork {
public:
    // cancelled is asked after each slice; owner is the object doing the work.
    SlicedWork(QObject* owner, std::function<bool()> cancelled);

    // Between two steps: when the slice is over, progress() and the event loop run, then the
    // work stops if it was cancelled meanwhile.
    void breathe(const std::function<void()>& progress = {});
    // Throws SilentAbort when the work was cancelled or its owner is gone.
    void check() const;
    bool ownerAlive() const { return !m_owner.isNull(); }

    // Milliseconds of work between two turns of the event loop.
    static constexpr int sliceMs = 50;

private:
    QPointer<QObject> m_owner;
    std::function<bool()> m_cancelled;
    QElapsedTimer m_slice;
};

} // namespace platform::report
