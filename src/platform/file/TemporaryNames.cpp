#include "TemporaryNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::file {

namespace {
// Plain pending the signal handler reads without locking: a slot's path is complete before its
// flag is set.
struct Slot {
    std::atomic<bool> used{false};
    char path[PATH_MAX]{};
};
std::array<Slot, 16> pending;
std::mutex pendingMutex;
int remembered = 0;

// The signals that end a process by default, and that the process may catch.
constexpr std::array<int, 10> kEndingSignals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                                SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGXFSZ};
std::array<bool, kEndingSignals.size()> installed{};

void removeAll(int signal) {
    for (Slot& slot : pending)
        if (slot.used.load(std::memory_order_acquire))
            ::unlink(slot.path);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Only where the default action holds: a host that handles a signal itself keeps it.
void installHandlers() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        struct sigaction current {};
        if (::sigaction(kEndingSignals[i], nullptr, &current) != 0 ||
            current.sa_handler != SIG_DFL || (current.sa_flags & SA_SIGINFO))
            continue;
        struct sigaction ours {};
        ours.sa_handler = removeAll;
        sigemptyset(&ours.sa_mask);
        installed[i] = ::sigaction(kEndingSignals[i], &ours, nullptr) == 0;
    }
}

void restoreHandlers() {
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (!installed[i])
            continue;
        struct sigaction current {};
        if (::sigaction(kEndingSignals[i], nullptr, &current) == 0 &&
            current.sa_handler == removeAll)
            std::signal(kEndingSignals[i], SIG_DFL);
        installed[i] = false;
    }
}

const QRegularExpression& temporaryName() {
    static const QRegularExpression name(QStringLiteral("^\\.korva-(\\d+)-[0-9a-f]{16}\\.tmp$"));
    return name;
}

bool running(pid_t pid) {
    return pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH;
}
} // namespace

QString TemporaryNames::besideOf(const QString& target) {
    return QFileInfo(target).dir().filePath(
        QStringLiteral(".korva-%1-%2.tmp")
            .arg(::getpid())
            .arg(QUuid::createUuid().toString(QUuid::Id128).left(16)));
}

void TemporaryNames::remember(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const std::lock_guard lock(pendingMutex);
    for (Slot& slot : pending) {
        if (slot.used.load() || encoded.size() >= qsizetype(sizeof slot.path))
            continue;
        std::memcpy(slot.path, encoded.constData(), encoded.size() + 1);
        slot.used.store(true, std::memory_order_release);
        if (remembered++ == 0)
            installHandlers();
        return;
    }
}

void TemporaryNames::forget(const QString& path) {
    const QByteArray encoded = QFile::encodeName(path);
    const std::lock_guard lock(pendingMutex);
    for (Slot& slot : pending) {
        if (!slot.used.load() || encoded != slot.path)
            continue;
        slot.used.store(false, std::memory_order_release);
        if (--remembered == 0)
            restoreHandlers();
        return;
    }
}

void TemporaryNames::sweep(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral(".korva-*.tmp")},
                                             QDir::Files | QDir::Hidden | QDir::System)) {
        const auto match = temporaryName().match(name);
        if (!match.hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        bool whole = false;
        const pid_t pid = static_cast<pid_t>(match.captured(1).toLongLong(&whole));
        if (whole && pid > 0 && !running(pid))
            ::unlink(path.constData());
    }
}

} // namespace platform::file
