#pragma once

#include "FontRegistry.h"

#include <QString>
#include <unordered_map>
#include <vector>

class QIODevice;
class QImage;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace platform::report {

class Page;

// Writes pages into a PDF file through cairo. Qt's PDF engine writes every glyph as its own
// text operation and then compresses the large page contents that result; cairo writes one
// glyph string per text. Fonts are embedded as subsets and every text stays extractable;
// glyphs sit at their plain advances, as the engine measures them (FontRegistry).
class PdfPageWriter {
public:
    // Writes into device (open for writing) pages of the given size in millimetres.
    PdfPageWriter(QIODevice& device, double widthMm, double heightMm);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    void setMetadata(const QString& title, const QString& creator);
    void drawPage(const Page& page);
    // Completes the file; false when it could not be written whole (the device refused).
    bool finish();

private:
    cairo_scaled_font_t* font(FontId id);
    cairo_surface_t* picture(const QImage& image);
    void drawShapes(const Page& page);
    void drawTexts(const Page& page);

    cairo_surface_t* m_surface = nullptr;
    cairo_t* m_cairo = nullptr;
    std::vector<cairo_scaled_font_t*> m_fonts;
    std::unordered_map<qint64, cairo_surface_t*> m_pictures;
};

} // namespace platform::report
