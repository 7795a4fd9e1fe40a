/*
 * Sounds the application's beep unless a callback is installed; installing an empty function
 * brings the beep back.
 */
#include "Beep.h"

#include <QApplication>

namespace forms {

namespace {
BeepHook& hook() {
    static BeepHook installed;
    return installed;
}
} // namespace

void beep() {
    if (hook())
        hook()();
    else
        QApplication::beep();
}

void setBeepHook(BeepHook installed) {
    hook() = std::move(installed);
}

} // namespace forms
