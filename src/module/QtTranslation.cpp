#include "QtTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QtDebug>
#include <memory>

namespace {
QTranslator* installed = nullptr;

bool alreadyTranslated() {
    return QCoreApplication::translate("QPlatformTheme", "Cancel") != QLatin1String("Cancel");
}
} // namespace

void QtTranslation::install() {
    if (installed || alreadyTranslated())
        return;
    auto translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QStringLiteral("qtbase_pt_BR"), folder)) {
        qWarning().noquote() << "Traduções do Qt para pt_BR não encontradas em" << folder
                             << "(pacote qt6-translations-l10n): as janelas do Qt ficam em "
                                "inglês.";
        return;
    }
    installed = translator.release();
    QCoreApplication::installTranslator(installed);
}

void QtTranslation::remove() {
    if (!installed)
        return;
    // Without an application the process is ending: the translator goes with it.
    if (QCoreApplication::instance()) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    installed = nullptr;
}
