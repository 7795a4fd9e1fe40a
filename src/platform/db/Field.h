#pragma once

#include "Variant.h"

#include <QString>

namespace platform::db {

class Query;

// A column of the current row of a query; a light view, valid while the query is open.
class Field {
public:
    Field(const Query* query, int index) : m_query(query), m_index(index) {}

    QString fieldName() const;
    int index() const { return m_index; }
    Variant value() const;
    bool isNull() const { return value().isNullOrEmpty(); }
    QString asString() const { return value().toString(); }
    std::int64_t asInteger() const { return value().toInt64(); }

private:
    const Query* m_query;
    int m_index;
};

} // namespace platform::db
