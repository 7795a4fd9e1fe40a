#pragma once

#include <QWidget>

namespace lookup {
class TF_PesquisaGlobal;
class TF_PesquisaGlobal2;
class TF_PesquisaGlobal5;
class TF_PesquisaGlobal5Report;
} // namespace lookup

// The module's application object: a hidden window that owns the shared dialogs, the error
// window, the data module and the report windows. It lives from library load to unload.
class ModuleApplication : public QWidget {
    Q_OBJECT
public:
    static ModuleApplication* instance();

    // Load-time initialisation and unload, in the library's order.
    static void load();
    static void unload();

    // What LibExit releases; the multi-select dialog and report windows stay with the object.
    static void releaseShared();

    // Throws the user's message when LibExit has already released the shared objects.
    static void checkNotReleased();

    void ensureApplicationWindow();
    static void installErrorHandler();

    // Short date format of the module's own date formatting.
    static QString shortDateFormat;

private:
    ModuleApplication();
};

// The shared single-pick lookup dialogs, created at load and freed by LibExit.
extern lookup::TF_PesquisaGlobal* F_PesquisaGlobal;
extern lookup::TF_PesquisaGlobal2* F_PesquisaGlobal2;
extern lookup::TF_PesquisaGlobal5* F_PesquisaGlobal5;
// The shared multi-select lookup dialog, created at load; LibExit leaves it to the application
// object, which destroys it at unload.
extern lookup::TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
