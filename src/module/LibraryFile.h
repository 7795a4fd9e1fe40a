#pragma once

#include <QString>

// A shared library file checked before dlopen may map it: a regular file (a named pipe would
// hang the loader, a device or a folder is no library), owned by root or by this process's user,
// writable by neither others nor, through its folder, replaceable by them, and an ELF file of
// this machine's class whose program headers and loaded segments all lie inside the file (a
// truncated one would take the process down with SIGBUS).
class LibraryFile {
public:
    // Why path may not be loaded, in Portuguese; empty when it may.
    static QString refusal(const QString& path);
};
