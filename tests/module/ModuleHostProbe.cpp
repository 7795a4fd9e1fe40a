// A host program for the module's load and unload tests: loads the library named by its first
// argument the way the scenario in its second argument says, and exits 0 when it got through.
//
//   sem-aplicacao        no Qt application of its own: load, LibExit, unload
//   aplicacao-destruida  a Qt host that destroys its application before unloading the module
//   sem-descarregar      a Qt host that never unloads the module (it goes at exit)
//   ordem-do-guia        the host guide's order with the test server's C library: open,
//                        DBSync, a modeless window, LibExit, unload, close
//   sem-finalizar        no Qt application, a modeless window on the module's own connection,
//                        then main returns: no LibExit, no unload
//   qt-sem-finalizar     the same from a Qt host, whose application ends with main
//   servidor-aberto      a host that opened the test server, bound it and shows a window, then
//                        returns from main without closing anything
//   outra-thread         the exports called from a thread other than the host's GUI thread

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <memory>
#include <string>
#include <thread>

namespace {

void* load(const char* path) {
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        std::fprintf(stderr, "dlopen: %s\n", dlerror());
    return library;
}

template <typename Function> Function symbol(void* library, const char* name) {
    return reinterpret_cast<Function>(dlsym(library, name));
}

bool libExit(void* library) {
    auto* exit = symbol<void (*)()>(library, "LibExit");
    if (!exit)
        return false;
    exit();
    return true;
}

bool showModeless(void* library) {
    auto* show = symbol<void (*)(void*, unsigned char)>(library, "Ex_F_RConsumoObjetoCusto");
    if (!show)
        return false;
    show(nullptr, 0);
    return true;
}

// The demo package's test server, from the module's folder.
struct TestServer {
    explicit TestServer(const char* modulePath) {
        std::string path = modulePath;
        path = path.substr(0, path.rfind('/') + 1) + "libkorva-servidor-teste.so";
        library = load(path.c_str());
        if (!library)
            return;
        auto open = symbol<void* (*)(const char*, const char*, char*, size_t)>(
            library, "korva_servidor_teste_abrir");
        close = symbol<void (*)(void*)>(library, "korva_servidor_teste_fechar");
        char error[512] = {};
        handle = open ? open("", "DEMO", error, sizeof error) : nullptr;
        if (!handle)
            std::fprintf(stderr, "korva_servidor_teste_abrir: %s\n", error);
    }
    void* library = nullptr;
    void* handle = nullptr;
    void (*close)(void*) = nullptr;
};

bool bind(void* module, void* handle) {
    auto* dbSync = symbol<void (*)(void*, void*, void*)>(module, "DBSync");
    if (!dbSync)
        return false;
    dbSync(nullptr, handle, nullptr);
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

int guideOrder(const char* path) {
    TestServer server(path);
    if (!server.handle)
        return 2;
    void* library = load(path);
    if (!library || !bind(library, server.handle) || !showModeless(library) || !libExit(library))
        return 2;
    if (dlclose(library) != 0)
        return 3;
    server.close(server.handle);
    return 0;
}

int neverFinished(const char* path) {
    void* library = load(path);
    return library && showModeless(library) ? 0 : 2;
}

int qtNeverFinished(int argc, char** argv, const char* path) {
    QApplication application(argc, argv);
    return neverFinished(path);
}

int serverLeftOpen(const char* path) {
    TestServer server(path);
    void* library = load(path);
    return server.handle && library && bind(library, server.handle) && showModeless(library) ? 0
                                                                                             : 2;
}

int otherThread(const char* path) {
    TestServer server(path);
    void* library = load(path);
    if (!server.handle || !library)
        return 2;
    bool called = false;
    std::thread worker([&] { called = bind(library, server.handle) && showModeless(library); });
    worker.join();
    return called && libExit(library) ? 0 : 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3)
        return 64;
    const char* path = argv[1];
    const std::string scenario = argv[2];
    if (scenario == "sem-aplicacao")
        return withoutApplication(path);
    if (scenario == "aplicacao-destruida")
        return applicationGoneFirst(argc, argv, path);
    if (scenario == "sem-descarregar")
        return neverUnloaded(argc, argv, path);
    if (scenario == "ordem-do-guia")
        return guideOrder(path);
    if (scenario == "sem-finalizar")
        return neverFinished(path);
    if (scenario == "qt-sem-finalizar")
        return qtNeverFinished(argc, argv, path);
    if (scenario == "servidor-aberto")
        return serverLeftOpen(path);
    if (scenario == "outra-thread")
        return otherThread(path);
    return 64;
}
