#pragma once

#include <QString>

// The report module loaded by path, with its three entry points.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const QString& path);
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    void dbSync(void* handle) const { m_dbSync(nullptr, handle, nullptr); }
    void showReport(bool modal) const { m_show(nullptr, modal ? 1 : 0); }
    void libExit() const { m_libExit(); }

    // Where the module is: next to this program, where the packages install it, or in the
    // build tree.
    static QString defaultPath();

private:
    void* symbol(const char* name) const;

    void* m_handle = nullptr;
    void (*m_dbSync)(void*, void*, void*) = nullptr;
    void (*m_show)(void*, unsigned char) = nullptr;
    void (*m_libExit)() = nullptr;
};
