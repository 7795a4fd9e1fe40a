/* A host that is no Qt program, as a C host of the module is: loads the module named by its
 * argument, calls the three entry points in their order and unloads it. */
#include "korva/consumo.h"

#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 2;
    }
    /* POSIX's way to take a function from dlsym in ISO C. */
    KorvaDBSync dbSync;
    KorvaExFRConsumoObjetoCusto show;
    KorvaLibExit libExit;
    *(void**)&dbSync = dlsym(library, "DBSync");
    *(void**)&show = dlsym(library, "Ex_F_RConsumoObjetoCusto");
    *(void**)&libExit = dlsym(library, "LibExit");
    if (!dbSync || !show || !libExit)
        return 2;
    dbSync(NULL, NULL, NULL);
    show(NULL, 1);
    libExit();
    return dlclose(library) == 0 ? 0 : 3;
}
