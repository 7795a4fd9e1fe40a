#pragma once

#include <QString>
#include <Qt>

namespace platform::ui {

// One column of a grid view, bound to a field of the query by name (or to none).
struct GridColumn {
    QString name{};
    QString fieldName{};
    QString caption{};
    // A check-box column shows the field as ticked when its text equals checkedValue.
    bool checkBox = false;
    QString checkedValue = QStringLiteral("1");
    QString uncheckedValue = QStringLiteral("0");
    bool editable = false;
    bool visible = true;
    // Width in pixels; 0 leaves the view's default.
    int width = 0;
    int minWidth = 0;
    Qt::Alignment headerAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace platform::ui
