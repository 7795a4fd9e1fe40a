/* The report module "Consumo por Objeto de Custo" (libRConsumoObjetoCusto.so): what a host
 * program calls after loading it with dlopen(path, RTLD_NOW | RTLD_LOCAL). The module lives in
 * a private folder, not on the linker's path: find it with
 * `pkg-config --variable=moduledir korva-consumo` or CMake's find_package(KorvaConsumo), and take
 * the three functions with dlsym under these names. Each type below is the type of the pointer
 * dlsym returns.
 *
 * Every call is made on the thread that runs the host's user interface. The module catches its
 * own errors: none unwinds into the host (they are shown in the module's error window). */
#ifndef KORVA_CONSUMO_H
#define KORVA_CONSUMO_H

#ifdef __cplusplus
extern "C" {
#endif

/* First call, once, before any report; again after the host reconnects. handle is the host's
 * open connection: an ODBC SQLHDBC when the module's setting Driver is "odbc" (the default), a
 * handle of korva_servidor_teste_abrir when it is "servidor-teste". The handle stays the host's:
 * the module never closes or frees it. The first and third arguments are ignored. */
typedef void (*KorvaDBSync)(void* ignored, void* handle, void* ignored_too);
void DBSync(void* ignored, void* handle, void* ignored_too);

/* Shows a new report window, after DBSync. mode 0: modeless, returns at once (the window stays
 * until the module is unloaded); any other value: modal, returns when the window closes. The
 * window is the module's. The first argument is ignored. */
typedef void (*KorvaExFRConsumoObjetoCusto)(void* ignored, unsigned char mode);
void Ex_F_RConsumoObjetoCusto(void* ignored, unsigned char mode);

/* Last call, once, when no report window is open any more, before dlclose: releases the
 * module's shared windows and its database (never the host's connection). Later calls of the
 * other two are refused with a message. */
typedef void (*KorvaLibExit)(void);
void LibExit(void);

#ifdef __cplusplus
}
#endif

#endif
