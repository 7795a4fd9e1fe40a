/* The test server of the "Consumo por Objeto de Custo" report module, as a C library
 * (libkorva-servidor-teste.so, package korva-consumo-demo): an embedded database that speaks the
 * module's Oracle SQL, for demos and tests of hosts. Not for production: there the module runs
 * on the ERP's database through ODBC. */
#ifndef KORVA_SERVIDOR_TESTE_H
#define KORVA_SERVIDOR_TESTE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Opens (creating when missing) the test server in folder ("" keeps everything in memory) for
 * the database user user ("" means DEMO). Returns the connection handle to give to DBSync when
 * the module's setting Driver is "servidor-teste"; on failure returns NULL and writes the
 * reason, in UTF-8, into error (size bytes, always terminated). Call on the host's user-interface
 * thread; the handle is the caller's, closed with korva_servidor_teste_fechar. */
void* korva_servidor_teste_abrir(const char* folder, const char* user, char* error, size_t size);

/* Closes a handle from korva_servidor_teste_abrir; NULL is ignored. */
void korva_servidor_teste_fechar(void* handle);

/* The library's version, "MAJOR.MINOR.PATCH". The module loads only a library of its own build
 * (the same version is not enough): both come from one build of the packages. */
const char* korva_servidor_teste_versao(void);

#ifdef __cplusplus
}
#endif

#endif
