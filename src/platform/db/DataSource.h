#pragma once

#include <QObject>
#include <functional>

namespace platform::db {

class Query;

// Links a query to the controls that show it; tells them when the current row changes.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(QObject* owner = nullptr) : QObject(owner) {}
    ~DataSource() override;

    Query* dataSet() const { return m_dataSet; }
    void setDataSet(Query* query);

    std::function<void(DataSource&)> onDataChange;
    void notifyDataChange();
    // Something follows the changes: a handler or a connection to dataChanged.
    bool hasListeners() const;

signals:
    void dataChanged();

private:
    Query* m_dataSet = nullptr;
};

// A data source called name on dataSet, owned by owner.
DataSource* namedDataSource(QObject* owner, const QString& name, Query* dataSet);

} // namespace platform::db
