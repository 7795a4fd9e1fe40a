#pragma once

#include "FontRegistry.h"

#include <QByteArray>
#include <QStringView>
#include <string>
#include <vector>

typedef struct hb_blob_t hb_blob_t;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace platform::report {

class PdfFile;

// A report font embedded in a PDF file: the installed font file fontconfig picks for it (as Qt
// picks it), shown by glyph number (Identity-H), with a map back to the characters so the text
// stays extractable. Only the glyphs used are embedded, under their own numbers.
class PdfFont {
public:
    struct File {
        QByteArray path;
        int index = 0;
        bool operator<(const File& other) const {
            return path < other.path || (path == other.path && index < other.index);
        }
    };
    // The installed font file fontconfig picks for the registry's font, as Qt picks it.
    static File fileOf(FontId id);

    // Throws ReportError when the file is no font that can be embedded.
    explicit PdfFont(const File& file);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    // Appends the text's glyph codes, two bytes each, and notes the glyphs as used; returns the
    // text's advance in ems.
    double appendCodes(std::string& out, QStringView text);
    // Writes the font as object number and the objects it refers to.
    void write(PdfFile& file, int number) const;

private:
    unsigned glyph(char32_t character);
    std::string baseName(int number) const;
    std::string widths() const;
    std::string toUnicode() const;
    std::string descriptor(const std::string& name, int fontFile) const;
    std::string subset() const;

    hb_blob_t* m_blob = nullptr;
    hb_face_t* m_face = nullptr;
    hb_font_t* m_font = nullptr;
    unsigned m_unitsPerEm = 1000;
    bool m_outlinesInCff = false;
    std::vector<int> m_bmpGlyph;     // by character, -1 until looked up
    std::vector<char32_t> m_unicode; // by glyph, the first character shown with it
    std::vector<bool> m_used;        // by glyph
    std::vector<int> m_advance;      // by glyph used, in font units
};

} // namespace platform::report
