#include "ModuleApplication.h"

#include "DisplayCheck.h"
#include "ModuleDriver.h"
#include "ModuleSettings.h"
#include "QtTranslation.h"
#include "TDataModule_Library.h"
#include "errors/U_Erro.h"
#include "korva/Version.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"
#include "platform/error/UserError.h"
#include "platform/ui/ContextMenuKey.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/UnitLoader.h"

#include <QApplication>
#include <QPointer>
#include <QtDebug>

QString ModuleApplication::shortDateFormat;

namespace {
QPointer<ModuleApplication>& theInstance() {
    static QPointer<ModuleApplication> instance;
    return instance;
}

// A host that is not a Qt program gets the application the module's windows need.
QApplication* ownApplication = nullptr;
// Why no application could be made; empty when the module loaded.
QString& withoutDisplay() {
    static QString reason;
    return reason;
}

void ensureQApplication() {
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "korva-modulo";
    static char* argv[] = {name, nullptr};
    ownApplication = new QApplication(argc, argv);
}

template <typename T> void freeReference(T*& reference) {
    T* object = reference;
    reference = nullptr;
    delete object;
}
} // namespace

ModuleApplication::ModuleApplication() {
    setObjectName(QStringLiteral("Application"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

ModuleApplication* ModuleApplication::instance() {
    return theInstance();
}

void ModuleApplication::load() {
    if (!QCoreApplication::instance())
        withoutDisplay() = DisplayCheck::unavailable();
    if (!withoutDisplay().isEmpty())
        return;
    ensureQApplication();
    qInfo().noquote() << "Módulo de relatório Consumo por Objeto de Custo, versão " KORVA_VERSION;
    QtTranslation::install();
    const ModuleSettings settings = ModuleSettings::load();
    registerModuleDriver(settings.driver, settings.dialect);
    platform::ui::UnitLoader::initialize();
    auto* application = new ModuleApplication;
    theInstance() = application;
    platform::ui::ContextMenuKey::install(application);
    F_PesquisaGlobal = new lookup::TF_PesquisaGlobal(application);
    F_PesquisaGlobal2 = new lookup::TF_PesquisaGlobal2(application);
    F_PesquisaGlobal5 = new lookup::TF_PesquisaGlobal5(application);
    F_PesquisaGlobal5Report = new lookup::TF_PesquisaGlobal5Report(application);
    F_Erro = new TF_Erro(application);
    DataModule_Library = new TDataModule_Library(application);
    shortDateFormat = QStringLiteral("dd/mm/yyyy");
}

bool ModuleApplication::refusedWithoutDisplay() {
    if (withoutDisplay().isEmpty())
        return false;
    // Qt's log: standard error, or the handler of a host that catches Qt's messages.
    qCritical().noquote() << withoutDisplay();
    return true;
}

void ModuleApplication::unload() {
    if (!withoutDisplay().isEmpty())
        return;
    platform::ui::resetExceptionHandler();
    // A host may destroy its application before unloading the module (or never unload it, so
    // that this runs at exit): widgets cannot be deleted without one, and the process is
    // ending anyway.
    if (QCoreApplication::instance())
        delete theInstance().data();
    QtTranslation::remove();
    F_PesquisaGlobal = nullptr;
    F_PesquisaGlobal2 = nullptr;
    F_PesquisaGlobal5 = nullptr;
    F_PesquisaGlobal5Report = nullptr;
    F_Erro = nullptr;
    DataModule_Library = nullptr;
    platform::ui::UnitLoader::checkFinalized();
    delete ownApplication;
    ownApplication = nullptr;
}

void ModuleApplication::releaseShared() {
    freeReference(F_PesquisaGlobal);
    freeReference(F_PesquisaGlobal2);
    freeReference(F_PesquisaGlobal5);
    freeReference(F_Erro);
    freeReference(DataModule_Library);
    platform::ui::resetExceptionHandler();
    platform::ui::UnitLoader::finalize();
}

void ModuleApplication::checkNotReleased() {
    if (!DataModule_Library)
        throw platform::UserError(
            QStringLiteral("O módulo de relatório já foi finalizado (LibExit) "
                           "e não pode mais ser usado; carregue-o novamente."));
}

void ModuleApplication::ensureApplicationWindow() {
    winId();
}

void ModuleApplication::installErrorHandler() {
    platform::ui::setExceptionHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });
}
