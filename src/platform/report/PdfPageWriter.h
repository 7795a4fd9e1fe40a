#pragma once

#include "FontRegistry.h"
#include "PdfFont.h"

#include <QRgb>
#include <QString>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QIODevice;
class QImage;

namespace platform::report {

class Page;
class PdfFile;

// Writes pages into a PDF file. Each text is one string of glyph codes at the glyphs' plain
// advances, as the engine measures them (FontRegistry); lines of one pen are one path. Fonts
// are embedded as subsets with a map back to their characters, so every text stays
// extractable; a picture is stored once however many pages show it.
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
    struct EmbeddedFont {
        std::unique_ptr<PdfFont> font;
        int number = 0;
    };

    // The embedded font of a registry font; sizes and ids of one font file share it.
    EmbeddedFont& font(FontId id);
    int picture(const QImage& image);
    void setOpacity(QRgb color);
    void drawRects(const Page& page);
    void drawPictures(const Page& page);
    void drawLines(const Page& page);
    void drawTexts(const Page& page);
    std::string resources() const;

    std::unique_ptr<PdfFile> m_file;
    double m_widthPt = 0;
    double m_heightPt = 0;
    QString m_title;
    QString m_creator;
    int m_pagesNumber = 0;
    int m_resourcesNumber = 0;
    std::vector<int> m_pages;
    std::map<PdfFont::File, EmbeddedFont> m_fonts;
    std::vector<EmbeddedFont*> m_fontOf;        // by font id
    std::unordered_map<qint64, int> m_pictures; // object number by image cache key
    std::set<int> m_opacities;                  // alphas in use
    std::string m_content;
};

} // namespace platform::report
