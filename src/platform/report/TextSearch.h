#pragma once

#include "Page.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace platform::report {

// Finds a text in generated pages as a Brazilian user expects: letter case and accents are
// ignored ("acao" finds "Ação").
namespace TextSearch {

// The text folded for comparing: accents removed, letter case folded.
QString fold(const QString& text);
// Where folded occurs on the page, in millimetres, in drawing order.
std::vector<QRectF> find(const Page& page, const QString& folded);

} // namespace TextSearch

} // namespace platform::report
