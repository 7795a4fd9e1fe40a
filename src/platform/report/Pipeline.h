#pragma once

#include "platform/db/Query.h"
#include "platform/db/Variant.h"

#include <QObject>
#include <QPointer>

namespace platform::report {

// The data pipeline of a report over a query: opens and closes it as set, walks its rows and
// reads fields of the current row (or of a row ahead, while a group is being measured).
class Pipeline : public QObject {
    Q_OBJECT
public:
    explicit Pipeline(QObject* owner = nullptr, platform::db::Query* dataSet = nullptr);

    platform::db::Query* dataSet() const { return m_dataSet; }
    void setDataSet(platform::db::Query* query) { m_dataSet = query; }
    QString userName() const { return m_userName; }
    void setUserName(const QString& name) { m_userName = name; }

    // Open the query when a report starts (when it is not open already).
    bool openDataSet() const { return m_openDataSet; }
    void setOpenDataSet(bool open) { m_openDataSet = open; }
    // Close the query when a report ends.
    bool closeDataSet() const { return m_closeDataSet; }
    void setCloseDataSet(bool close) { m_closeDataSet = close; }

    // Report traversal.
    void start();
    void finish();
    void first();
    void next();
    bool eof() const;
    // A row offset rows past the current one exists.
    bool hasRowAhead(int offset) const;

    // Field position in the query (any letter case), -1 when the query has no such column.
    int fieldIndex(const QString& name) const;
    // Field of the viewed row (the current row unless a row ahead is being viewed); NULL when
    // the field or the row is missing.
    platform::db::Variant value(int index) const;
    platform::db::Variant value(const QString& name) const;
    platform::db::Variant valueAhead(int offset, int index) const;
    void setViewOffset(int offset) { m_viewOffset = offset; }

private:
    bool active() const { return m_dataSet && m_dataSet->active(); }

    QPointer<platform::db::Query> m_dataSet;
    QString m_userName;
    bool m_openDataSet = true;
    bool m_closeDataSet = false;
    int m_viewOffset = 0;
};

} // namespace platform::report
