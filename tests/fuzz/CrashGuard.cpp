#include "CrashGuard.h"

#include <csignal>
#include <cstdio>
#include <fcntl.h>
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

void onCrash(int signal) {
    save(crashPath);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onSanitizerDeath() {
    save(crashPath);
}

void onHang(int) {
    say("HANG: the input ran past its time limit\n");
    save(hangPath);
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
