#include "GradePesquisa.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"

namespace lookup {

platform::db::Query* criaConsulta(QObject* owner) {
    return platform::db::namedQuery(owner, QStringLiteral("Query"));
}

platform::db::DataSource* criaFonteDados(QObject* owner, platform::db::Query* query) {
    return platform::db::namedDataSource(owner, QStringLiteral("DataSource1"), query);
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
