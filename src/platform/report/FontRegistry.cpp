#include "FontRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

namespace platform::report {

namespace {
constexpr double kReferenceDpi = 1200.0;
constexpr double kMmPerReferenceDot = 25.4 / kReferenceDpi;

const QImage& referenceDevice() {
    static const QImage image = [] {
        QImage device(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(kReferenceDpi / 0.0254);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
        return device;
    }();
    return image;
}

struct Entry {
    Font font;
    QFont qfont;
    std::unique_ptr<QFontMetricsF> metrics;
    double ascent = 0;
    double lineHeight = 0;
    // Advances of the characters of figures, measured once.
    std::array<double, 128> figureAdvance{};
    // Widths of other texts already measured: descriptions repeat down a report.
    QHash<QString, double> widths;
};

constexpr qsizetype kMaxCachedWidths = 20000;

// Numbers, dates and codes: without kerning their width is the sum of their characters'.
bool isFigure(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '.' || u == ',' || u == '-' || u == '/' || u == ':' ||
              u == ' '))
            return false;
    }
    return true;
}

std::vector<Entry>& entries() {
    static std::vector<Entry> all;
    return all;
}

QFont makeQFont(const Font& font) {
    QFont qfont(FontRegistry::family(font.name));
    qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    qfont.setHintingPreference(QFont::PreferNoHinting);
    // Printed reports place glyphs at their plain advances (no pair kerning), as printer
    // drivers do; it also makes a figure's width the sum of its characters'.
    qfont.setKerning(false);
    return qfont;
}
} // namespace

QString FontRegistry::family(const QString& name) {
    struct Substitute {
        const char* name;
        const char* family;
    };
    static const Substitute substitutes[] = {{"Arial", "Liberation Sans"},
                                             {"Helvetica", "Liberation Sans"},
                                             {"Times New Roman", "Liberation Serif"},
                                             {"Courier New", "Liberation Mono"}};
    for (const Substitute& s : substitutes) {
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
            const QString family = QString::fromLatin1(s.family);
            if (QFontDatabase::hasFamily(family))
                return family;
        }
    }
    if (name.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    return name;
}

FontId FontRegistry::idOf(const Font& font) {
    auto& all = entries();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].font == font)
            return static_cast<FontId>(i);
    if (all.size() > 255)
        throw std::length_error("too many report fonts");
    Entry entry;
    entry.font = font;
    entry.qfont = makeQFont(font);
    entry.metrics = std::make_unique<QFontMetricsF>(entry.qfont, &referenceDevice());
    entry.ascent = entry.metrics->ascent() * kMmPerReferenceDot;
    entry.lineHeight = entry.metrics->height() * kMmPerReferenceDot;
    all.push_back(std::move(entry));
    return static_cast<FontId>(all.size() - 1);
}

const Font& FontRegistry::font(FontId id) {
    return entries().at(id).font;
}

QFont FontRegistry::qfont(FontId id) {
    return entries().at(id).qfont;
}

double FontRegistry::textWidth(FontId id, const QString& text) {
    Entry& entry = entries().at(id);
    if (isFigure(text)) {
        double width = 0;
        for (QChar c : text) {
            double& advance = entry.figureAdvance[c.unicode()];
            if (advance == 0)
                advance = entry.metrics->horizontalAdvance(c) * kMmPerReferenceDot;
            width += advance;
        }
        return width;
    }
    if (const auto found = entry.widths.constFind(text); found != entry.widths.cend())
        return *found;
    if (entry.widths.size() >= kMaxCachedWidths)
        entry.widths.clear();
    const double width = entry.metrics->horizontalAdvance(text) * kMmPerReferenceDot;
    entry.widths.insert(text, width);
    return width;
}

double FontRegistry::ascent(FontId id) {
    return entries().at(id).ascent;
}

double FontRegistry::lineHeight(FontId id) {
    return entries().at(id).lineHeight;
}

} // namespace platform::report
