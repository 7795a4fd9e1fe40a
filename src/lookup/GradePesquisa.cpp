#include "GradePesquisa.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace lookup {

platform::db::Query* criaConsulta(QObject* owner) {
    auto* query = new platform::db::Query(owner, QStringLiteral("Data_Base"));
    query->setObjectName(QStringLiteral("Query"));
    return query;
}

platform::db::DataSource* criaFonteDados(QObject* owner, platform::db::Query* query) {
    auto* source = new platform::db::DataSource(owner);
    source->setObjectName(QStringLiteral("DataSource1"));
    source->setDataSet(query);
    return source;
}

platform::ui::GridView* criaGrade(QWidget* parent, const QString& name,
                                  platform::db::DataSource* source,
                                  const QList<platform::ui::GridColumn>& colunas) {
    auto* grid = new platform::ui::GridView(parent);
    grid->setObjectName(name);
    grid->setAccessibleName(QStringLiteral("Lista de registros"));
    grid->setAccessibleDescription(
        QStringLiteral("Enter escolhe a linha; Esc cancela; Tab sai da lista"));
    if (!colunas.isEmpty())
        grid->setColumns(colunas);
    grid->setDataSource(source);
    return grid;
}

} // namespace lookup
