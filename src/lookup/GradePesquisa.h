#pragma once

#include "platform/ui/GridView.h"

#include <QList>
#include <QString>

class QObject;
class QWidget;

namespace platform::db {
class DataSource;
class Query;
} // namespace platform::db

namespace lookup {

// The rows of a pick list: its query, the data source on it and the grid that shows them.

// Query, on the database "Data_Base".
platform::db::Query* criaConsulta(QObject* owner);
// DataSource1, on the query.
platform::db::DataSource* criaFonteDados(QObject* owner, platform::db::Query* query);
// A grid on the data source; designed columns, when given, are set before it.
platform::ui::GridView* criaGrade(QWidget* parent, const QString& name,
                                  platform::db::DataSource* source,
                                  const QList<platform::ui::GridColumn>& colunas = {});

} // namespace lookup
