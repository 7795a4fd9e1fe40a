#pragma once

// The entry points of the test server's shared library, looked up by name with dlsym.

#include "korva/servidor_teste.h"

namespace platform::db {
class Driver;
}

extern "C" {
// A new driver of the data layer over the test server; the caller owns it. Only for the module
// of the same version (korva_servidor_teste_versao): the two share the data layer's classes.
platform::db::Driver* korva_servidor_teste_driver();

// The identity of the build this library comes from (cmake/BuildIdentity.cmake): the module
// takes a driver only from a library of its own build, whatever the version says.
const char* korva_servidor_teste_identidade();
}

// Names the module looks up.
inline constexpr const char* kTestServerLibrary = "libkorva-servidor-teste.so";
inline constexpr const char* kTestServerDriverSymbol = "korva_servidor_teste_driver";
inline constexpr const char* kTestServerVersionSymbol = "korva_servidor_teste_versao";
inline constexpr const char* kTestServerIdentitySymbol = "korva_servidor_teste_identidade";
