// A host program for the module's load and unload tests: loads the library named by its first
// argument the way the scenario in its second argument says, and exits 0 when it got through.
//
//   sem-aplicacao        no Qt application of its own: load, LibExit, unload
//   aplicacao-destruida  a Qt host that destroys its application before unloading the module
//   sem-descarregar      a Qt host that never unloads the module (it goes at exit)

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>

namespace {

void* load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return library;
}

bool libExit(void* library) {
    auto* exit = reinterpret_cast<void (*)()>(dlsym(library, "LibExit"));
    if (!exit)
        return false;
    exit();
    return true;
}

int withoutApplication(const char* path) {
    void* library = load(path);
    if (!library || !libExit(library))
        return 2;
    return dlclose(library) == 0 ? 0 : 3;
}

int applicationGoneFirst(int argc, char** argv, const char* path) {
    auto application = std::make_unique<QApplication>(argc, argv);
    void* library = load(path);
    if (!library || !libExit(library))
        return 2;
    application.reset();
    return dlclose(library) == 0 ? 0 : 3;
}

int neverUnloaded(int argc, char** argv, const char* path) {
    QApplication application(argc, argv);
    void* library = load(path);
    return library && libExit(library) ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    const char* path = argv[1];
    const char* scenario = argv[2];
    if (std::strcmp(scenario, "sem-aplicacao") == 0)
        return withoutApplication(path);
    if (std::strcmp(scenario, "aplicacao-destruida") == 0)
        return applicationGoneFirst(argc, argv, path);
    if (std::strcmp(scenario, "sem-descarregar") == 0)
        return neverUnloaded(argc, argv, path);
    return 64;
}
