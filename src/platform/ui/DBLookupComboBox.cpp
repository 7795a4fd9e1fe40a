#include "DBLookupComboBox.h"

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionRoute.h"

#include <QScopedValueRollback>

namespace platform::ui {

using platform::db::Variant;

namespace {
bool sameKey(const Variant& a, const Variant& b) {
    if (a.isNullOrEmpty() || b.isNullOrEmpty())
        return a.isNullOrEmpty() && b.isNullOrEmpty();
    if (a.isNumeric() && b.isNumeric())
        return a.toDouble() == b.toDouble();
    return a.toString() == b.toString();
}

QVariant itemKey(const Variant& key) {
    if (key.isNullOrEmpty())
        return {};
    if (key.isNumeric())
        return QVariant::fromValue(key.toInt64());
    return key.toString();
}
} // namespace

// A choice in the list, by the user or by a program selecting an item, sets the key.
DBLookupComboBox::DBLookupComboBox(QWidget* parent) : QComboBox(parent) {
    platform::ui::connectGuarded(this, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (!m_updating && row >= 0 && row < int(m_keys.size()) && !sameKey(m_keys[row], m_key))
            setKeyValue(m_keys[row]);
    });
}

void DBLookupComboBox::setListSource(platform::db::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &platform::db::DataSource::dataChanged, this,
                [this] { platform::ui::guarded(this, [this] { listChanged(); }); });
    listChanged();
}

void DBLookupComboBox::setKeyValue(const Variant& key) {
    m_key = key;
    const int row = rowOf(key);
    showRow(row);
    if (row >= 0)
        m_source->dataSet()->moveTo(row);
}

// The list is read once per opening of its query; moving within it changes nothing here.
void DBLookupComboBox::listChanged() {
    platform::db::Query* list = m_source ? m_source->dataSet() : nullptr;
    if (!list || !list->active()) {
        m_loaded = false;
        m_keys.clear();
        const QScopedValueRollback updating(m_updating, true);
        clear();
        return;
    }
    if (!m_loaded)
        loadList();
}

void DBLookupComboBox::loadList() {
    platform::db::Query* list = m_source->dataSet();
    m_loaded = true;
    list->fetchAll();
    const int keyColumn = list->fieldByName(m_keyField).index();
    const int textColumn = list->fieldByName(m_listField).index();
    QStringList texts;
    m_keys.clear();
    for (int row = 0; row < list->fetchedCount(); ++row) {
        m_keys.push_back(list->value(row, keyColumn));
        texts << list->value(row, textColumn).toString();
    }
    const QScopedValueRollback updating(m_updating, true);
    clear();
    for (int row = 0; row < int(texts.size()); ++row)
        addItem(texts[row], itemKey(m_keys[row]));
    setCurrentIndex(rowOf(m_key));
}

void DBLookupComboBox::showRow(int row) {
    const QScopedValueRollback updating(m_updating, true);
    setCurrentIndex(row);
}

int DBLookupComboBox::rowOf(const Variant& key) const {
    for (int row = 0; row < int(m_keys.size()); ++row)
        if (sameKey(m_keys[row], key))
            return row;
    return -1;
}

} // namespace platform::ui
