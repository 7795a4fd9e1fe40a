#include "Pipeline.h"

namespace platform::report {

using platform::db::Variant;

Pipeline::Pipeline(QObject* owner, platform::db::Query* dataSet)
    : QObject(owner), m_dataSet(dataSet) {}

void Pipeline::start() {
    m_viewOffset = 0;
    if (m_dataSet && m_openDataSet && !m_dataSet->active())
        m_dataSet->open();
}

void Pipeline::finish() {
    m_viewOffset = 0;
    if (m_dataSet && m_closeDataSet)
        m_dataSet->close();
}

void Pipeline::first() {
    if (active())
        m_dataSet->first();
}

void Pipeline::next() {
    if (active())
        m_dataSet->next();
}

bool Pipeline::eof() const {
    return !active() || m_dataSet->eof();
}

bool Pipeline::hasRowAhead(int offset) const {
    if (eof())
        return false;
    const int row = m_dataSet->recNo() + offset;
    if (row >= m_dataSet->fetchedCount())
        m_dataSet->fetchMore(row - m_dataSet->fetchedCount() + 1);
    return row < m_dataSet->fetchedCount();
}

int Pipeline::fieldIndex(const QString& name) const {
    return m_dataSet ? m_dataSet->fieldIndex(name) : -1;
}

Variant Pipeline::value(int index) const {
    return valueAhead(m_viewOffset, index);
}

Variant Pipeline::value(const QString& name) const {
    return value(fieldIndex(name));
}

Variant Pipeline::valueAhead(int offset, int index) const {
    if (!active() || index < 0)
        return Variant::null();
    if (offset != 0 && !hasRowAhead(offset))
        return Variant::null();
    return m_dataSet->value(m_dataSet->recNo() + offset, index);
}

} // namespace platform::report
