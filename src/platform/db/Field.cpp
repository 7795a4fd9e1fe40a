#include "Field.h"

#include "Query.h"

namespace platform::db {

QString Field::fieldName() const {
    return m_query->fieldNames().value(m_index);
}

Variant Field::value() const {
    if (m_query->recNo() >= m_query->fetchedCount())
        return Variant::null();
    return m_query->value(m_query->recNo(), m_index);
}

} // namespace platform::db
