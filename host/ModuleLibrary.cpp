/*
 * Loads the report module at run time and resolves its entry points during construction, so a
 * constructed object has them all; the destructor closes the library, after which they must not be
 * called.
 */
#include "ModuleLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

ModuleLibrary::ModuleLibrary(const QString& path) {
    // RTLD_NOW makes unresolved functions fail here rather than at a later call; RTLD_LOCAL keeps
    // the module's symbols from libraries loaded afterwards.
    m_handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_handle)
        throw std::runtime_error(std::string("Não foi possível carregar o módulo: ") + dlerror());
    m_dbSync = reinterpret_cast<void (*)(void*, void*, void*)>(symbol("DBSync"));
    m_show = reinterpret_cast<void (*)(void*, unsigned char)>(symbol("Ex_F_RConsumoObjetoCusto"));
    m_libExit = reinterpret_cast<void (*)()>(symbol("LibExit"));
}

ModuleLibrary::~ModuleLibrary() {
    if (m_handle)
        dlclose(m_handle);
}

void* ModuleLibrary::symbol(const char* name) const {
    void* address = dlsym(m_handle, name);
    if (!address)
        throw std::runtime_error(std::string("O módulo não exporta ") + name);
    return address;
}

QString ModuleLibrary::defaultPath() {
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral("libRConsumoObjetoCusto.so"));
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = QDir(QCoreApplication::applicationDirPath())
                                  .filePath(QStringLiteral(KORVA_INSTALLED_MODULE));
    if (QFileInfo::exists(installed))
        return QFileInfo(installed).canonicalFilePath();
    // Returned without checking that it exists; a missing file then surfaces as the constructor's
    // load error.
    return QStringLiteral(KORVA_MODULE_PATH);
}
