#pragma once

#include <QString>

class QToolButton;
class QWidget;

namespace forms {

// A small flat button showing a glyph ("◀", "▲"), with its hint; it never takes the focus, so
// the field beside it keeps its keys.
QToolButton* glyphButton(QWidget* parent, const QString& name, const QString& hint,
                         const QString& glyph);

} // namespace forms
