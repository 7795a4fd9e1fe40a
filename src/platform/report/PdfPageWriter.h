#pragma once

#include "DocumentInfo.h"
#include "FontRegistry.h"
#include "PdfFont.h"

#include <QDateTime>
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
struct TextItem;
class PdfFile;

// Writes pages into a PDF file. Each text starts where the engine placed it (FontRegistry) and
// goes out as strings of shaped glyphs, in its report font and, for characters that font
// lacks, in the font fontconfig falls back on. Lines of
// one pen are one path. Fonts are embedded as subsets with a map back to their characters, so
// every text stays extractable; a picture is stored once however many pages show it.
class PdfPageWriter {
public:
    // Writes into device (open for writing) pages of the given size in millimetres.
    PdfPageWriter(QIODevice& device, double widthMm, double heightMm);
    ~PdfPageWriter();
    PdfPageWriter(const PdfPageWriter&) = delete;
    PdfPageWriter& operator=(const PdfPageWriter&) = delete;

    // The document information a viewer shows (title, subject, author, creator) and the
    // creation date.
    void setDocumentInfo(const DocumentInfo& info, const QDateTime& created);
    // Where each page lands on the sheet: scaled by scale, its corner at offset (millimetres).
    void setPlacement(double scale, double offsetXMm, double offsetYMm);
    void drawPage(const Page& page);
    // Completes the file; false when it could not be written whole (the device refused).
    bool finish();

private:
    // A group header where it starts, for the bookmarks.
    struct Bookmark {
        int page = 0;   // object number
        double top = 0; // points from the bottom of the page
        int level = 0;
        QString text;
    };

    struct EmbeddedFont {
        std::unique_ptr<PdfFont> font;
        int number = 0;
    };

    // A stretch of a text shown in one font.
    struct FontRun {
        EmbeddedFont* font = nullptr;
        qsizetype from = 0;
        qsizetype to = 0;
    };
    // Where the text operators stand: the font and size set, the pen on the baseline.
    struct TextState {
        int font = -1;
        double size = 0;
        double baseline = 0;
        double pen = 0;
        bool open = false; // inside a TJ array
    };

    // The embedded font of a registry font; sizes and ids of one font file share it.
    EmbeddedFont& font(FontId id);
    // The font a character the registry font lacks falls back on; nullptr when none has it.
    EmbeddedFont* fallback(FontId id, char32_t character);
    std::vector<FontRun> fontRuns(FontId id, const QString& text);
    void beginRun(EmbeddedFont& font, double size, double x, double baseline);
    void drawGlyph(const PdfFont::Glyph& glyph, double size);
    void drawRun(const FontRun& run, const QString& text, double size, double x, double baseline);
    bool drawSimple(const TextItem& item, double size, double baseline);
    void moveTo(EmbeddedFont& font, double size, double x, double baseline);
    int picture(const QImage& image);
    void setOpacity(QRgb color);
    void drawRects(const Page& page);
    void drawPictures(const Page& page);
    void drawLines(const Page& page);
    void drawTexts(const Page& page);
    std::string resources() const;
    int writeInfo();
    // The outline's root object, 0 when no page has a group header.
    int writeOutline();

    std::unique_ptr<PdfFile> m_file;
    double m_widthPt = 0;
    double m_heightPt = 0;
    double m_scale = 1.0;
    double m_offsetX = 0;
    double m_offsetY = 0;
    DocumentInfo m_info;
    QDateTime m_created;
    std::vector<Bookmark> m_bookmarks;
    int m_pagesNumber = 0;
    int m_resourcesNumber = 0;
    std::vector<int> m_pages;
    std::map<PdfFont::File, EmbeddedFont> m_fonts;
    std::vector<EmbeddedFont*> m_fontOf; // by font id
    std::map<std::pair<FontId, char32_t>, EmbeddedFont*> m_fallbacks;
    std::set<PdfFont::File> m_refused; // installed files that cannot be embedded
    TextState m_text;
    std::unordered_map<qint64, int> m_pictures; // object number by image cache key
    std::set<int> m_opacities;                  // alphas in use
    std::string m_content;
};

} // namespace platform::report
