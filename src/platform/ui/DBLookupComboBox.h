#pragma once

#include "platform/db/Variant.h"

#include <QComboBox>
#include <vector>

namespace platform::db {
class DataSource;
}

namespace platform::ui {

// A drop-down list over the rows of a list source: it shows the list field of each row (with its
// key as the item's data) and holds the key field of the chosen one. Setting the key moves the
// list's query to the row with that key, which raises the list source's data change.
class DBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit DBLookupComboBox(QWidget* parent = nullptr);

    void setListSource(platform::db::DataSource* source);
    void setKeyField(const QString& name) { m_keyField = name; }
    void setListField(const QString& name) { m_listField = name; }

    // Null until a key is set.
    platform::db::Variant keyValue() const { return m_key; }
    void setKeyValue(const platform::db::Variant& key);

private:
    void listChanged();
    void loadList();
    int rowOf(const platform::db::Variant& key) const;
    void showRow(int row);

    platform::db::DataSource* m_source = nullptr;
    QString m_keyField;
    QString m_listField;
    platform::db::Variant m_key = platform::db::Variant::null();
    std::vector<platform::db::Variant> m_keys;
    bool m_loaded = false;
    // Set while the list itself changes the current item.
    bool m_updating = false;
};

} // namespace platform::ui
