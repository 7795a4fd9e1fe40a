#pragma once

#include "FontRegistry.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <set>
#include <string>
#include <vector>

typedef struct hb_blob_t hb_blob_t;
typedef struct hb_buffer_t hb_buffer_t;
typedef struct hb_face_t hb_face_t;
typedef struct hb_font_t hb_font_t;

namespace platform::report {

class PdfFile;

// A font embedded in a PDF file: the installed font file fontconfig picks for a report font (as
// Qt picks it), or the one it falls back on for a character that font lacks. Text is shaped
// with HarfBuzz (combining marks placed, right-to-left runs in reading order) and shown by
// glyph number, with a map back to the characters so the text stays extractable. Only the
// glyphs used are embedded, under their own numbers. A character the font lacks shows a
// replacement mark under a code of its own, so that it still copies as itself.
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
    // The installed font file fontconfig falls back on for a character the registry's font
    // lacks (the first in its fallback order that has it, as Qt falls back on screen), leaving
    // out the files refused; nothing when no installed font has it.
    static std::optional<File> fallbackFor(FontId id, char32_t character,
                                           const std::set<File>& refused);

    // A glyph placed by shaping; lengths in thousandths of the font size.
    struct Glyph {
        unsigned code = 0;
        double advance = 0; // where the next glyph starts
        double xOffset = 0;
        double yOffset = 0; // upwards
        double width = 0;   // the advance a reader takes from the font's widths
    };

    // Throws ReportError when the file is no font that can be embedded.
    explicit PdfFont(const File& file);
    ~PdfFont();
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    bool covers(char32_t character);
    // The glyphs of text[from, to), shaped in the context of the whole text, in drawing order;
    // notes them as used with the characters each shows.
    std::vector<Glyph> shape(QStringView text, qsizetype from, qsizetype to);
    // The glyph of a character the font has that needs no shaping, noted as used as shape()
    // notes it; nullptr for any other character.
    const Glyph* simpleGlyph(char16_t character);
    // Writes the font as object number and the objects it refers to.
    void write(PdfFile& file, int number) const;

private:
    int glyph(char32_t character);
    void markUsed(unsigned gid);
    unsigned use(unsigned gid, QStringView characters);
    double width(unsigned code) const;
    std::vector<Glyph> shapeSimple(QStringView text);
    std::string cidToGid() const;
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
    hb_buffer_t* m_buffer = nullptr;
    std::vector<int> m_bmpGlyph;    // by character, -2 until looked up, -1 missing
    std::vector<Glyph> m_simple;    // by character needing no shaping, code 0 until used
    std::vector<QString> m_unicode; // by code, the first characters shown with it
    std::vector<bool> m_used;       // by glyph
    std::vector<int> m_advance;     // by glyph used, in font units
    // Codes past the font's glyphs, each a missing character's, all showing the replacement.
    std::vector<QString> m_missing;
    unsigned m_replacement = 0; // the glyph of U+FFFD, a white square or "?"; else .notdef
};

} // namespace platform::report
