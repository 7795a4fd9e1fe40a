#include "CrashGuard.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <unistd.h>

extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

namespace CrashGuard {

namespace {
// Read from signal handlers: plain data set before each input runs.
const std::string* current = nullptr;
char crashPath[256];
char hangPath[256];

void say(const char* text) {
    const ssize_t ignored = ::write(STDERR_FILENO, text, __builtin_strlen(text));
    (void)ignored;
}

void save(const char* path) {
    if (!current)
        return;
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return;
    const ssize_t ignored = ::write(fd, current->data(), current->size());
    (void)ignored;
    ::close(fd);
    say("input kept in ");
    say(path);
    say("\n");
}

// Paths kept as plain text for the signal handlers; a few targets register one each.
struct Owned {
    char folder[512];
    char file[512];
};
Owned owned[8];
int ownedCount = 0;

void removeOwned() {
    for (int i = 0; i < ownedCount; ++i) {
        ::unlink(owned[i].file);
        ::rmdir(owned[i].folder);
    }
}

void onCrash(int signal) {
    save(crashPath);
    removeOwned();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSanitizerDeath() {
    save(crashPath);
    removeOwned();
}

void onHang(int) {
    say("HANG: the input ran past its time limit\n");
    save(hangPath);
    removeOwned();
    ::_exit(3);
}
} // namespace

void install() {
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(signal, onCrash);
    std::signal(SIGALRM, onHang);
    if (__sanitizer_set_death_callback)
        __sanitizer_set_death_callback(onSanitizerDeath);
}

void removeOnAbort(const std::string& folder, const std::string& file) {
    if (ownedCount == static_cast<int>(std::size(owned)) ||
        folder.size() >= sizeof owned[0].folder || file.size() >= sizeof owned[0].file)
        return;
    std::snprintf(owned[ownedCount].folder, sizeof owned[0].folder, "%s", folder.c_str());
    std::snprintf(owned[ownedCount].file, sizeof owned[0].file, "%s", file.c_str());
    ++ownedCount;
}

void begin(const std::string& target, const std::string& input, unsigned timeLimitSeconds) {
    std::snprintf(crashPath, sizeof crashPath, "fuzz-crash-%s.txt", target.c_str());
    std::snprintf(hangPath, sizeof hangPath, "fuzz-hang-%s.txt", target.c_str());
    current = &input;
    ::alarm(timeLimitSeconds);
}

void end() {
    ::alarm(0);
    current = nullptr;
}

} // namespace CrashGuard
