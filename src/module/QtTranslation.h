#pragma once

// Qt's own texts (print and file dialogs, standard buttons) in Brazilian Portuguese, from Qt's
// translation files (Debian's qt6-translations-l10n). A host that already has Qt's texts
// translated keeps its own translator: the module then adds none.
class QtTranslation {
public:
    static void install();
    // Takes the module's translator out of the application, when it installed one.
    static void remove();
};
