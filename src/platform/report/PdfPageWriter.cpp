#include "PdfPageWriter.h"

#include "Page.h"

#include <QIODevice>
#include <QImage>
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <cstring>
#include <fontconfig/fontconfig.h>

namespace platform::report {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;

cairo_status_t writeTo(void* device, const unsigned char* data, unsigned int length) {
    const auto size = static_cast<qint64>(length);
    return static_cast<QIODevice*>(device)->write(reinterpret_cast<const char*>(data), size) == size
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

void setColor(cairo_t* cairo, QRgb rgba) {
    cairo_set_source_rgba(cairo, qRed(rgba) / 255.0, qGreen(rgba) / 255.0, qBlue(rgba) / 255.0,
                          qAlpha(rgba) / 255.0);
}

// The installed font fontconfig picks for the registry's font, as Qt picks it.
cairo_font_face_t* fontFace(const Font& font) {
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = FontRegistry::family(font.name).toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return cairo_toy_font_face_create(
            family.constData(), font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
            font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    FcPatternDestroy(match);
    return face;
}
} // namespace

PdfPageWriter::PdfPageWriter(QIODevice& device, double widthMm, double heightMm)
    : m_surface(cairo_pdf_surface_create_for_stream(writeTo, &device, widthMm * kPointsPerMm,
                                                    heightMm * kPointsPerMm)),
      m_cairo(cairo_create(m_surface)) {
    cairo_scale(m_cairo, kPointsPerMm, kPointsPerMm);
}

PdfPageWriter::~PdfPageWriter() {
    for (cairo_scaled_font_t* scaled : m_fonts)
        cairo_scaled_font_destroy(scaled);
    for (const auto& [key, surface] : m_pictures)
        cairo_surface_destroy(surface);
    cairo_destroy(m_cairo);
    cairo_surface_destroy(m_surface);
}

void PdfPageWriter::setMetadata(const QString& title, const QString& creator) {
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR,
                                   creator.toUtf8().constData());
}

cairo_scaled_font_t* PdfPageWriter::font(FontId id) {
    if (id >= m_fonts.size())
        m_fonts.resize(id + 1u, nullptr);
    if (!m_fonts[id]) {
        const Font& font = FontRegistry::font(id);
        cairo_font_face_t* face = fontFace(font);
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, font.size * kMmPerPoint, font.size * kMmPerPoint);
        cairo_matrix_t ctm;
        cairo_get_matrix(m_cairo, &ctm);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        m_fonts[id] = cairo_scaled_font_create(face, &size, &ctm, options);
        cairo_font_options_destroy(options);
        cairo_font_face_destroy(face);
    }
    return m_fonts[id];
}

cairo_surface_t* PdfPageWriter::picture(const QImage& image) {
    auto found = m_pictures.find(image.cacheKey());
    if (found != m_pictures.end())
        return found->second;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    for (int y = 0; y < argb.height(); ++y)
        std::memcpy(data + y * stride, argb.constScanLine(y), std::size_t(argb.width()) * 4);
    cairo_surface_mark_dirty(surface);
    m_pictures.emplace(image.cacheKey(), surface);
    return surface;
}

// Same order as PagePainter: rectangles, pictures, lines.
void PdfPageWriter::drawShapes(const Page& page) {
    for (const RectItem& item : page.rects) {
        cairo_rectangle(m_cairo, item.x, item.y, item.width, item.height);
        if (qAlpha(item.fill) > 0) {
            setColor(m_cairo, item.fill);
            cairo_fill_preserve(m_cairo);
        }
        if (qAlpha(item.pen) > 0 && item.penWeight > 0) {
            setColor(m_cairo, item.pen);
            cairo_set_line_width(m_cairo, item.penWeight * kMmPerPoint);
            cairo_stroke_preserve(m_cairo);
        }
        cairo_new_path(m_cairo);
    }
    for (const PictureItem& item : page.pictures) {
        if (item.image.isNull() || item.width <= 0 || item.height <= 0)
            continue;
        cairo_save(m_cairo);
        cairo_translate(m_cairo, item.x, item.y);
        cairo_scale(m_cairo, item.width / item.image.width(), item.height / item.image.height());
        cairo_set_source_surface(m_cairo, picture(item.image), 0, 0);
        cairo_paint(m_cairo);
        cairo_restore(m_cairo);
    }
    // Consecutive lines of one colour and weight are stroked as one path.
    cairo_set_line_cap(m_cairo, CAIRO_LINE_CAP_BUTT);
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const LineItem& item = page.lines[i];
        cairo_move_to(m_cairo, item.x1, item.y1);
        cairo_line_to(m_cairo, item.x2, item.y2);
        const bool last = i + 1 == page.lines.size();
        if (last || page.lines[i + 1].color != item.color ||
            page.lines[i + 1].weight != item.weight) {
            setColor(m_cairo, item.color);
            cairo_set_line_width(m_cairo, item.weight * kMmPerPoint);
            cairo_stroke(m_cairo);
        }
    }
}

// Consecutive texts of one font go out as one glyph string: cairo weighs every drawing
// operation, so fewer operations make the file quicker to write.
void PdfPageWriter::drawTexts(const Page& page) {
    cairo_set_source_rgb(m_cairo, 0, 0, 0);
    std::vector<cairo_glyph_t> glyphs;
    std::vector<cairo_text_cluster_t> clusters;
    QByteArray utf8;
    const auto flush = [&] {
        if (!glyphs.empty())
            cairo_show_text_glyphs(m_cairo, utf8.constData(), int(utf8.size()), glyphs.data(),
                                   int(glyphs.size()), clusters.data(), int(clusters.size()),
                                   cairo_text_cluster_flags_t{});
        glyphs.clear();
        clusters.clear();
        utf8.clear();
    };
    int current = -1;
    for (const TextItem& item : page.texts) {
        if (item.font != current) {
            flush();
            cairo_set_scaled_font(m_cairo, font(item.font));
            current = item.font;
        }
        const QByteArray text = item.text.toUtf8();
        cairo_glyph_t* someGlyphs = nullptr;
        cairo_text_cluster_t* someClusters = nullptr;
        int glyphCount = 0;
        int clusterCount = 0;
        cairo_text_cluster_flags_t flags{};
        if (cairo_scaled_font_text_to_glyphs(
                font(item.font), item.x, item.y + FontRegistry::ascent(item.font), text.constData(),
                int(text.size()), &someGlyphs, &glyphCount, &someClusters, &clusterCount,
                &flags) == CAIRO_STATUS_SUCCESS &&
            flags == cairo_text_cluster_flags_t{}) {
            glyphs.insert(glyphs.end(), someGlyphs, someGlyphs + glyphCount);
            clusters.insert(clusters.end(), someClusters, someClusters + clusterCount);
            utf8 += text;
        }
        cairo_glyph_free(someGlyphs);
        cairo_text_cluster_free(someClusters);
    }
    flush();
}

void PdfPageWriter::drawPage(const Page& page) {
    drawShapes(page);
    drawTexts(page);
    cairo_show_page(m_cairo);
}

bool PdfPageWriter::finish() {
    cairo_surface_finish(m_surface);
    return cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
           cairo_status(m_cairo) == CAIRO_STATUS_SUCCESS;
}

} // namespace platform::report
