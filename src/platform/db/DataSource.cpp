#include "DataSource.h"

#include "Query.h"

#include <QMetaMethod>
#include <algorithm>

namespace platform::db {

DataSource* namedDataSource(QObject* owner, const QString& name, Query* dataSet) {
    auto* source = new DataSource(owner);
    source->setObjectName(name);
    source->setDataSet(dataSet);
    return source;
}

DataSource::~DataSource() {
    setDataSet(nullptr);
}

void DataSource::setDataSet(Query* query) {
    if (m_dataSet)
        std::erase(m_dataSet->m_dataSources, this);
    m_dataSet = query;
    if (m_dataSet)
        m_dataSet->m_dataSources.push_back(this);
}

bool DataSource::hasListeners() const {
    return onDataChange || isSignalConnected(QMetaMethod::fromSignal(&DataSource::dataChanged));
}

void DataSource::notifyDataChange() {
    if (onDataChange)
        onDataChange(*this);
    emit dataChanged();
}

} // namespace platform::db
