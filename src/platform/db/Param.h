/*
 * Holds one parameter's name and value; each setter goes through set, which also marks the
 * parameter as bound, and no method takes that mark away.
 */
#pragma once

#include "Variant.h"

#include <QString>

namespace platform::db {

// A named statement parameter; one value serves every occurrence of the name.
class Param {
public:
    explicit Param(QString name) : m_name(std::move(name)) {}

    QString name() const { return m_name; }
    bool bound() const { return m_bound; }
    Variant value() const { return m_value; }

    void setAsFloat(double value) { set(Variant(value)); }
    void setAsInteger(std::int64_t value) { set(Variant(value)); }
    void setAsDateTime(double days) { set(Variant::dateTime(days)); }
    void setAsString(const QString& value) { set(Variant(value)); }
    void setValue(const Variant& value) { set(value); }
    // Binds a null rather than unbinding, so bound() is true afterwards and a statement can run
    // with it.
    void clear() { set(Variant::null()); }

private:
    void set(const Variant& value) {
        m_value = value;
        m_bound = true;
    }

    QString m_name;
    Variant m_value;
    bool m_bound = false;
};

} // namespace platform::db
