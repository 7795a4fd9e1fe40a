#include "TextSearch.h"

#include "FontRegistry.h"

#include <algorithm>

namespace platform::report::TextSearch {

QString fold(const QString& text) {
    // Most printed texts (figures, codes) have no accent: they only need lower case.
    const bool plain =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (plain)
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded.append(c);
    return folded.toCaseFolded();
}

// Decomposing keeps one letter per letter once the marks are gone, so positions in the folded
// text are positions in the printed one for the letters of Portuguese.
std::vector<QRectF> find(const Page& page, const QString& folded) {
    std::vector<QRectF> found;
    if (folded.isEmpty())
        return found;
    for (const TextItem& item : page.texts) {
        const QString text = fold(item.text);
        for (qsizetype at = text.indexOf(folded); at >= 0;
             at = text.indexOf(folded, at + folded.size())) {
            const double left = FontRegistry::textWidth(item.font, item.text.left(at));
            const double width =
                FontRegistry::textWidth(item.font, item.text.mid(at, folded.size()));
            found.emplace_back(item.x + left, item.y, width, item.height);
        }
    }
    return found;
}

} // namespace platform::report::TextSearch
