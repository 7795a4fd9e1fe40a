#include "PdfFont.h"

#include "PdfFile.h"
#include "PdfSyntax.h"
#include "ReportError.h"

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

namespace platform::report {

namespace {
bool hasTable(hb_face_t* face, hb_tag_t tag) {
    hb_blob_t* table = hb_face_reference_table(face, tag);
    const bool present = hb_blob_get_length(table) > 0;
    hb_blob_destroy(table);
    return present;
}

// A big-endian signed 16-bit field of a table, 0 when the table is shorter.
int tableField(hb_face_t* face, hb_tag_t tag, unsigned offset) {
    hb_blob_t* table = hb_face_reference_table(face, tag);
    unsigned length = 0;
    const char* data = hb_blob_get_data(table, &length);
    int value = 0;
    if (offset + 2 <= length)
        value = static_cast<std::int16_t>(static_cast<std::uint8_t>(data[offset]) << 8 |
                                          static_cast<std::uint8_t>(data[offset + 1]));
    hb_blob_destroy(table);
    return value;
}
} // namespace

PdfFont::File PdfFont::fileOf(FontId id) {
    const Font& font = FontRegistry::font(id);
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
    PdfFont::File file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
        file.path = reinterpret_cast<const char*>(path);
        FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    }
    if (match)
        FcPatternDestroy(match);
    return file;
}

PdfFont::PdfFont(const File& file) : m_bmpGlyph(0x10000, -1) {
    if (!file.path.isEmpty())
        m_blob = hb_blob_create_from_file_or_fail(file.path.constData());
    if (m_blob)
        m_face = hb_face_create(m_blob, static_cast<unsigned>(file.index));
    m_outlinesInCff = m_face && hasTable(m_face, HB_TAG('C', 'F', 'F', ' '));
    if (!m_face || hb_face_get_glyph_count(m_face) == 0 ||
        !(m_outlinesInCff || hasTable(m_face, HB_TAG('g', 'l', 'y', 'f')))) {
        hb_face_destroy(m_face);
        hb_blob_destroy(m_blob);
        throw ReportError(QStringLiteral("A fonte \"%1\" não pode ser embutida no PDF.")
                              .arg(QString::fromLocal8Bit(file.path)));
    }
    m_font = hb_font_create(m_face);
    m_unitsPerEm = hb_face_get_upem(m_face);
    m_unicode.assign(hb_face_get_glyph_count(m_face), 0);
    m_used.assign(m_unicode.size(), false);
    m_advance.assign(m_unicode.size(), 0);
}

PdfFont::~PdfFont() {
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

unsigned PdfFont::glyph(char32_t character) {
    if (character < m_bmpGlyph.size() && m_bmpGlyph[character] >= 0)
        return static_cast<unsigned>(m_bmpGlyph[character]);
    hb_codepoint_t found = 0;
    if (!hb_font_get_nominal_glyph(m_font, character, &found) || found >= m_used.size())
        found = 0;
    if (!m_used[found]) {
        m_used[found] = true;
        m_advance[found] = hb_font_get_glyph_h_advance(m_font, found);
    }
    if (found != 0 && m_unicode[found] == 0)
        m_unicode[found] = character;
    if (character < m_bmpGlyph.size())
        m_bmpGlyph[character] = static_cast<int>(found);
    return found;
}

double PdfFont::appendCodes(std::string& out, QStringView text) {
    int advance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t character = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            character = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        const unsigned code = glyph(character);
        pdf::appendCode(out, code);
        advance += m_advance[code];
    }
    return double(advance) / m_unitsPerEm;
}

// Subset fonts carry a six-letter tag of their own before the font's name.
std::string PdfFont::baseName(int number) const {
    std::string name(6, 'A');
    for (int i = 5, rest = number; i >= 0 && rest > 0; --i, rest /= 26)
        name[static_cast<std::size_t>(i)] = static_cast<char>('A' + rest % 26);
    name += '+';
    char postscript[128] = {};
    unsigned size = sizeof postscript;
    hb_ot_name_get_utf8(m_face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size,
                        postscript);
    std::string plain;
    for (const char c : std::string_view(postscript))
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')
            plain += c;
    return name + (plain.empty() ? std::string("Font") : plain);
}

// Advances of the glyphs used, in thousandths of the font size, runs of glyph numbers together.
std::string PdfFont::widths() const {
    std::string out = "[";
    std::size_t previous = 0;
    bool open = false;
    for (std::size_t gid = 0; gid < m_used.size(); ++gid) {
        if (!m_used[gid])
            continue;
        if (!open || gid != previous + 1) {
            if (open)
                out += "] ";
            out += std::to_string(gid) + " [";
            open = true;
        } else {
            out += ' ';
        }
        const auto advance = hb_font_get_glyph_h_advance(m_font, static_cast<hb_codepoint_t>(gid));
        pdf::appendNumber(out, advance * 1000.0 / m_unitsPerEm);
        previous = gid;
    }
    if (open)
        out += ']';
    return out + ']';
}

std::string PdfFont::toUnicode() const {
    std::vector<std::size_t> mapped;
    for (std::size_t gid = 0; gid < m_unicode.size(); ++gid)
        if (m_used[gid] && m_unicode[gid] != 0)
            mapped.push_back(gid);
    std::string out = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (std::size_t start = 0; start < mapped.size(); start += 100) {
        const std::size_t end = std::min(mapped.size(), start + 100);
        out += std::to_string(end - start) + " beginbfchar\n";
        for (std::size_t i = start; i < end; ++i) {
            out += '<';
            pdf::appendHex(out, static_cast<char32_t>(mapped[i]), 4);
            out += "> <";
            const char32_t character = m_unicode[mapped[i]];
            if (QChar::requiresSurrogates(character)) {
                pdf::appendHex(out, QChar::highSurrogate(character), 4);
                pdf::appendHex(out, QChar::lowSurrogate(character), 4);
            } else {
                pdf::appendHex(out, character, 4);
            }
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

std::string PdfFont::descriptor(const std::string& name, int fontFile) const {
    const auto scaled = [this](double units) {
        std::string text;
        pdf::appendNumber(text, std::round(units * 1000.0 / m_unitsPerEm));
        return text;
    };
    hb_font_extents_t extents{};
    hb_font_get_h_extents(m_font, &extents);
    hb_position_t capHeight = 0;
    if (!hb_ot_metrics_get_position(m_font, HB_OT_METRICS_TAG_CAP_HEIGHT, &capHeight))
        capHeight = extents.ascender;
    const hb_tag_t head = HB_TAG('h', 'e', 'a', 'd');
    const hb_tag_t post = HB_TAG('p', 'o', 's', 't');
    const int italicAngle = tableField(m_face, post, 4);
    const bool fixedPitch = tableField(m_face, post, 12) != 0 || tableField(m_face, post, 14) != 0;
    const int flags = 32 | (italicAngle != 0 ? 64 : 0) | (fixedPitch ? 1 : 0);
    return "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + std::to_string(flags) +
           " /FontBBox [" + scaled(tableField(m_face, head, 36)) + ' ' +
           scaled(tableField(m_face, head, 38)) + ' ' + scaled(tableField(m_face, head, 40)) + ' ' +
           scaled(tableField(m_face, head, 42)) + "] /ItalicAngle " + std::to_string(italicAngle) +
           " /Ascent " + scaled(extents.ascender) + " /Descent " + scaled(extents.descender) +
           " /CapHeight " + scaled(capHeight) + " /StemV 80 /" +
           (m_outlinesInCff ? "FontFile3 " : "FontFile2 ") + std::to_string(fontFile) + " 0 R >>";
}

// The font file holding only the glyphs used, each under its own number.
std::string PdfFont::subset() const {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        throw ReportError(QStringLiteral("Memória insuficiente para embutir as fontes do PDF."));
    hb_set_t* glyphs = hb_subset_input_glyph_set(input);
    for (std::size_t gid = 0; gid < m_used.size(); ++gid)
        if (m_used[gid])
            hb_set_add(glyphs, static_cast<hb_codepoint_t>(gid));
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const hb_tag_t tag : {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'),
                               HB_TAG('G', 'D', 'E', 'F'), HB_TAG('k', 'e', 'r', 'n')})
        hb_set_add(dropped, tag);
    hb_face_t* face = hb_subset_or_fail(m_face, input);
    hb_subset_input_destroy(input);
    if (!face)
        throw ReportError(QStringLiteral("Não foi possível embutir as fontes do PDF."));
    hb_blob_t* blob = hb_face_reference_blob(face);
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    std::string bytes(data, length);
    hb_blob_destroy(blob);
    hb_face_destroy(face);
    return bytes;
}

void PdfFont::write(PdfFile& file, int number) const {
    const int cidFont = file.reserve();
    const int fontDescriptor = file.reserve();
    const int fontFile = file.reserve();
    const int cmap = file.reserve();
    const std::string name = baseName(number);
    file.beginObject(number);
    file.write("<< /Type /Font /Subtype /Type0 /BaseFont /" + name +
               " /Encoding /Identity-H /DescendantFonts [" + std::to_string(cidFont) +
               " 0 R] /ToUnicode " + std::to_string(cmap) + " 0 R >>");
    file.endObject();
    file.beginObject(cidFont);
    file.write(std::string("<< /Type /Font /Subtype /") +
               (m_outlinesInCff ? "CIDFontType0" : "CIDFontType2") + " /BaseFont /" + name +
               " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
               " /FontDescriptor " +
               std::to_string(fontDescriptor) + " 0 R" +
               (m_outlinesInCff ? "" : " /CIDToGIDMap /Identity") + " /DW 0 /W " + widths() +
               " >>");
    file.endObject();
    file.beginObject(fontDescriptor);
    file.write(descriptor(name, fontFile));
    file.endObject();
    const std::string bytes = subset();
    file.writeStream(fontFile,
                     m_outlinesInCff ? std::string("/Subtype /OpenType")
                                     : "/Length1 " + std::to_string(bytes.size()),
                     bytes, 6);
    file.writeStream(cmap, "", toUnicode(), 6);
}

} // namespace platform::report
