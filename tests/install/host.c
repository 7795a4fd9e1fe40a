/* A host in C built against the installed files only: it opens a test server with the demo
 * package's library, loads the module from its plug-in folder, binds it and releases it. */
#include <dlfcn.h>
#include <korva/consumo.h>
#include <korva/servidor_teste.h>
#include <stdio.h>

typedef void* (*Abrir)(const char*, const char*, char*, size_t);
typedef void (*Fechar)(void*);

static void* symbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address)
        fprintf(stderr, "%s: %s\n", name, dlerror());
    return address;
}

int main(void) {
    void* server = dlopen(KORVA_MODULE_DIR "/libkorva-servidor-teste.so", RTLD_NOW | RTLD_LOCAL);
    if (!server) {
        fprintf(stderr, "servidor de teste: %s\n", dlerror());
        return 2;
    }
    Abrir abrir = (Abrir)symbol(server, "korva_servidor_teste_abrir");
    Fechar fechar = (Fechar)symbol(server, "korva_servidor_teste_fechar");
    if (!abrir || !fechar)
        return 2;
    char error[512];
    void* handle = abrir("", "DEMO", error, sizeof error);
    if (!handle) {
        fprintf(stderr, "%s\n", error);
        return 3;
    }

    void* module = dlopen(KORVA_MODULE, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "módulo: %s\n", dlerror());
        return 4;
    }
    KorvaDBSync sync = (KorvaDBSync)symbol(module, "DBSync");
    KorvaLibExit libExit = (KorvaLibExit)symbol(module, "LibExit");
    if (!sync || !libExit || !symbol(module, "Ex_F_RConsumoObjetoCusto"))
        return 5;
    sync(NULL, handle, NULL);
    libExit();
    dlclose(module);
    fechar(handle);
    puts("ok");
    return 0;
}
