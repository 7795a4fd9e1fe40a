/*
 * Breaks a text field into lines that fit the element's width and puts each line on the page as a
 * text item of its own. prepare() has to run first to find the field's index. contentHeight() and
 * render() each wrap the current row's text again, so the measured height matches the printed
 * lines only while the pipeline stays on the same row.
 */
#include "DBMemo.h"

#include "Page.h"
#include "Pipeline.h"

#include <cmath>

namespace platform::report {

namespace {
// Splits a word wider than width into pieces that fit, at least one character each.
QStringList breakWord(FontId font, const QString& word, double width) {
    QStringList pieces;
    QString piece;
    for (QChar c : word) {
        // The test for an empty piece lets a character wider than the width stand alone; without
        // it, empty pieces would be added.
        if (!piece.isEmpty() && FontRegistry::textWidth(font, piece + c) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += c;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

void wrapParagraph(FontId font, const QString& paragraph, double width, QStringList& lines) {
    QString line;
    // Runs of spaces shrink to one because empty parts are skipped. An empty paragraph still adds
    // one empty line at the end, which keeps blank lines between paragraphs.
    for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (FontRegistry::textWidth(font, candidate) <= width) {
            line = candidate;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        QStringList pieces = breakWord(font, word, width);
        // The last piece stays open so that the next words can follow it on the same line.
        line = pieces.takeLast();
        lines << pieces;
    }
    lines << line;
}
} // namespace

DBMemo::DBMemo(Band* band, Pipeline* pipeline, const QString& dataField)
    : Element(band), m_pipeline(pipeline), m_dataField(dataField),
      m_fontId(FontRegistry::idOf(Font{})) {}

QStringList DBMemo::wrap(FontId font, const QString& text, double width) {
    QStringList lines;
    QString plain = text;
    plain.remove(QLatin1Char('\r')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    for (const QString& paragraph : plain.split(QLatin1Char('\n')))
        wrapParagraph(font, paragraph, width, lines);
    // Blank lines at the end are dropped so that they do not stretch the band; those in the middle
    // stay.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void DBMemo::prepare() {
    m_fieldIndex = m_pipeline ? m_pipeline->fieldIndex(m_dataField) : -1;
}

QStringList DBMemo::lines() const {
    if (!m_pipeline)
        return {};
    return wrap(m_fontId, m_pipeline->value(m_fieldIndex).toString(), width());
}

double DBMemo::contentHeight(const RenderContext&) const {
    if (!m_stretch)
        return height();
    return static_cast<double>(lines().size()) * FontRegistry::lineHeight(m_fontId);
}

void DBMemo::render(const RenderContext&, Page& out) const {
    const double lineHeight = FontRegistry::lineHeight(m_fontId);
    const QStringList all = lines();
    // The small addend guards against rounding: a height of exactly three lines may divide to
    // 2.9999999, and the floor would then lose the third line.
    const qsizetype shown =
        m_stretch
            ? all.size()
            : std::min<qsizetype>(all.size(),
                                  static_cast<qsizetype>(std::floor(height() / lineHeight + 1e-6)));
    for (qsizetype i = 0; i < shown; ++i) {
        // A blank line adds no item but still counts in i, so the lines below keep their place.
        if (all[i].isEmpty())
            continue;
        TextItem item;
        item.x = static_cast<float>(left());
        item.y = static_cast<float>(top() + static_cast<double>(i) * lineHeight);
        item.width = static_cast<float>(FontRegistry::textWidth(m_fontId, all[i]));
        item.height = static_cast<float>(lineHeight);
        item.text = all[i];
        item.font = m_fontId;
        out.texts.push_back(std::move(item));
    }
}

} // namespace platform::report
