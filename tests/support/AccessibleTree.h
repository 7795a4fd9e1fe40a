#pragma once

#include <QAccessible>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

// What a screen reader finds in a window: the controls it would announce without a name or by
// a name of glyphs only ("◀", "..."), as "role objectName (class)" lines. Cells and items are
// data, whatever their text: only controls need names. Buttons are read in browse mode too,
// focusable or not. On Linux Qt names a combo box by its value and its caption comes from the
// "labelled by" relation (a buddy label) or the group box around it: one of them must be there.
inline bool labelled(QAccessibleInterface* node) {
    if (!node->relations(QAccessible::Label).isEmpty())
        return true;
    QAccessibleInterface* parent = node->parent();
    return parent && parent->role() == QAccessible::Grouping &&
           !parent->text(QAccessible::Name).trimmed().isEmpty();
}

inline void collectUnnamed(QAccessibleInterface* node, QStringList& unnamed, int depth = 0) {
    if (!node || !node->isValid() || depth > 40)
        return;
    const QAccessible::State state = node->state();
    const QAccessible::Role role = node->role();
    const bool control =
        state.focusable || role == QAccessible::Button || role == QAccessible::ComboBox;
    const QString name = node->text(QAccessible::Name);
    const bool byValue = role == QAccessible::ComboBox && !labelled(node);
    const bool unreadable = !name.contains(QRegularExpression(QStringLiteral("\\p{L}")));
    QObject* object = node->object();
    if (object && object->isWidgetType() && control && !state.invisible && (byValue || unreadable))
        unnamed << QStringLiteral("%1 %2 (%3)")
                       .arg(int(role))
                       .arg(object->objectName(),
                            QString::fromLatin1(object->metaObject()->className()));
    for (int i = 0; i < node->childCount(); ++i)
        collectUnnamed(node->child(i), unnamed, depth + 1);
}

inline QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    collectUnnamed(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}
