#pragma once

#include "platform/db/Database.h"
#include "platform/lang/LangDispatcher.h"

#include <QObject>

namespace platform::ui {
class Localizer;
}

// The module's data module: the named database "Data_Base", the language dispatcher and the
// localizer of the grid and date controls.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner);

    platform::db::Database* Database1;
    platform::lang::LangDispatcher* siLangDispatcher_Main;
    platform::ui::Localizer* cxLocalizer;

    void DataModuleCreate(QObject* sender);
    void Database1AfterConnect(platform::db::Database& sender);
    void SetEmpresa(double codigoEmpresa);

    // Parameter list of a database that has not been bound to the host yet.
    static QStringList initialParams();
};

extern TDataModule_Library* DataModule_Library;
