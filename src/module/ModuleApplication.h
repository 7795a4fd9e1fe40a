#pragma once

#include <QWidget>

// The module's application object: a hidden window that owns the shared dialogs, the error
// window, the data module and the report windows. It lives from library load to unload.
class ModuleApplication : public QWidget {
    Q_OBJECT
public:
    static ModuleApplication* instance();

    // Load-time initialisation and unload, in the library's order.
    static void load();
    static void unload();

    // Without any platform to open windows on, the module stays unloaded: each entry point
    // then says why on standard error and in the log, and returns true.
    static bool refusedWithoutDisplay();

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
