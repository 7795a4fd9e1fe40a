#include "FontRegistry.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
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
};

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
    return entries().at(id).metrics->horizontalAdvance(text) * kMmPerReferenceDot;
}

double FontRegistry::ascent(FontId id) {
    return entries().at(id).ascent;
}

double FontRegistry::lineHeight(FontId id) {
    return entries().at(id).lineHeight;
}

} // namespace platform::report
