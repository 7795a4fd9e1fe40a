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
#include <optional>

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

namespace {
// The fontconfig pattern of a registry font, substituted as Qt substitutes it.
FcPattern* patternOf(FontId id) {
    const Font& font = FontRegistry::font(id);
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = FontRegistry::family(font.name).toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, font.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::optional<PdfFont::File> fileIn(FcPattern* match) {
    FcChar8* path = nullptr;
    if (!match || FcPatternGetString(match, FC_FILE, 0, &path) != FcResultMatch)
        return std::nullopt;
    PdfFont::File file;
    file.path = reinterpret_cast<const char*>(path);
    FcPatternGetInteger(match, FC_INDEX, 0, &file.index);
    return file;
}

// Whether a character is drawn by shaping: combining marks, scripts that join or run from
// right to left, characters past the basic planes' simple ones.
constexpr char32_t kFirstShaped = 0x0300;

bool needsShaping(char32_t c) {
    return c >= kFirstShaped;
}
} // namespace

PdfFont::File PdfFont::fileOf(FontId id) {
    FcPattern* pattern = patternOf(id);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    const std::optional<File> file = fileIn(match);
    if (match)
        FcPatternDestroy(match);
    return file.value_or(File());
}

std::optional<PdfFont::File> PdfFont::fallbackFor(FontId id, char32_t character,
                                                  const std::set<File>& refused) {
    FcPattern* pattern = patternOf(id);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    std::optional<File> found;
    for (int i = 0; sorted && i < sorted->nfont && !found; ++i) {
        FcCharSet* characters = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &characters) != FcResultMatch ||
            !FcCharSetHasChar(characters, character))
            continue;
        found = fileIn(sorted->fonts[i]);
        if (found && refused.contains(*found))
            found.reset();
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    return found;
}

PdfFont::PdfFont(const File& file) : m_bmpGlyph(0x10000, -2), m_simple(kFirstShaped) {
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
    m_buffer = hb_buffer_create();
    m_unitsPerEm = hb_face_get_upem(m_face);
    m_unicode.assign(hb_face_get_glyph_count(m_face), QString());
    m_used.assign(m_unicode.size(), false);
    m_advance.assign(m_unicode.size(), 0);
    // A missing character shows a mark a reader sees (.notdef is often blank).
    for (const char32_t mark : {U'\uFFFD', U'\u25A1', U'?'})
        if (const int gid = glyph(mark); gid > 0 && m_replacement == 0)
            m_replacement = static_cast<unsigned>(gid);
}

PdfFont::~PdfFont() {
    hb_buffer_destroy(m_buffer);
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

// The font's glyph for a character, -1 when it has none.
int PdfFont::glyph(char32_t character) {
    if (character < m_bmpGlyph.size() && m_bmpGlyph[character] > -2)
        return m_bmpGlyph[character];
    hb_codepoint_t found = 0;
    const int gid =
        hb_font_get_nominal_glyph(m_font, character, &found) && found != 0 && found < m_used.size()
            ? static_cast<int>(found)
            : -1;
    if (character < m_bmpGlyph.size())
        m_bmpGlyph[character] = gid;
    return gid;
}

bool PdfFont::covers(char32_t character) {
    return glyph(character) >= 0;
}

void PdfFont::markUsed(unsigned gid) {
    if (!m_used[gid]) {
        m_used[gid] = true;
        m_advance[gid] = hb_font_get_glyph_h_advance(m_font, gid);
    }
}

// The code that shows a glyph: its own number, or for .notdef standing in for characters, a
// code of those characters' own past the font's glyphs (two bytes allow no more than 65535),
// which shows the replacement mark.
unsigned PdfFont::use(unsigned gid, QStringView characters) {
    markUsed(gid);
    unsigned code = gid;
    if (gid == 0 && !characters.isEmpty()) {
        markUsed(m_replacement);
        const auto known = std::find(m_missing.begin(), m_missing.end(), characters);
        const std::size_t index = known - m_missing.begin();
        if (known == m_missing.end() && m_unicode.size() < 0xffff) {
            m_missing.emplace_back(characters.toString());
            m_unicode.emplace_back(characters.toString());
        }
        if (index < m_missing.size())
            code = static_cast<unsigned>(m_used.size() + index);
    }
    if (code < m_unicode.size() && m_unicode[code].isEmpty())
        m_unicode[code] = characters.toString();
    return code;
}

double PdfFont::width(unsigned code) const {
    const unsigned gid = code < m_used.size() ? code : m_replacement;
    return m_advance[gid] * 1000.0 / m_unitsPerEm;
}

// Plain text in a font that has every character needs no shaping: each character its glyph at
// its advance.
std::vector<PdfFont::Glyph> PdfFont::shapeSimple(QStringView text) {
    std::vector<Glyph> glyphs;
    glyphs.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const int gid = glyph(c.unicode());
        const unsigned code = use(static_cast<unsigned>(std::max(gid, 0)), QStringView(&c, 1));
        const double advance = width(code);
        glyphs.push_back({code, advance, 0, 0, advance});
    }
    return glyphs;
}

// The same glyph shapeSimple() gives; once noted, looked up without noting it again.
const PdfFont::Glyph* PdfFont::simpleGlyph(char16_t character) {
    if (needsShaping(character))
        return nullptr;
    Glyph& known = m_simple[character];
    if (known.code == 0) {
        const int gid = glyph(character);
        if (gid <= 0)
            return nullptr;
        const QChar c(character);
        const unsigned code = use(static_cast<unsigned>(gid), QStringView(&c, 1));
        const double advance = width(code);
        known = {code, advance, 0, 0, advance};
    }
    return &known;
}

std::vector<PdfFont::Glyph> PdfFont::shape(QStringView text, qsizetype from, qsizetype to) {
    const QStringView run = text.sliced(from, to - from);
    if (std::none_of(run.begin(), run.end(), [](QChar c) { return needsShaping(c.unicode()); }) &&
        std::all_of(run.begin(), run.end(), [this](QChar c) { return covers(c.unicode()); }))
        return shapeSimple(run);
    hb_buffer_clear_contents(m_buffer);
    hb_buffer_set_cluster_level(m_buffer, HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_buffer_add_utf16(m_buffer, reinterpret_cast<const std::uint16_t*>(text.utf16()),
                        static_cast<int>(text.size()), static_cast<unsigned>(from),
                        static_cast<int>(to - from));
    hb_buffer_guess_segment_properties(m_buffer);
    hb_shape(m_font, m_buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(m_buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(m_buffer, &count);
    // A cluster runs from its start to the next start above it.
    std::vector<unsigned> starts;
    for (unsigned i = 0; i < count; ++i)
        starts.push_back(infos[i].cluster);
    std::sort(starts.begin(), starts.end());
    const double scale = 1000.0 / m_unitsPerEm;
    std::vector<Glyph> glyphs;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned start = infos[i].cluster;
        const auto next = std::upper_bound(starts.begin(), starts.end(), start);
        const qsizetype end = next == starts.end() ? to : static_cast<qsizetype>(*next);
        const bool firstOfCluster = i == 0 || infos[i - 1].cluster != start;
        const QStringView characters =
            firstOfCluster ? text.sliced(start, end - start) : QStringView();
        const unsigned gid = infos[i].codepoint < m_used.size() ? infos[i].codepoint : 0;
        const unsigned code = use(gid, characters);
        const double advance = code != gid ? width(code) : positions[i].x_advance * scale;
        glyphs.push_back({code, advance, positions[i].x_offset * scale,
                          positions[i].y_offset * scale, width(code)});
    }
    return glyphs;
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
    if (!m_missing.empty()) {
        out += ' ' + std::to_string(m_used.size()) + ' ' +
               std::to_string(m_used.size() + m_missing.size() - 1) + ' ';
        pdf::appendNumber(out, width(static_cast<unsigned>(m_used.size())));
    }
    return out + ']';
}

std::string PdfFont::toUnicode() const {
    std::vector<std::size_t> mapped;
    for (std::size_t code = 0; code < m_unicode.size(); ++code)
        if (!m_unicode[code].isEmpty() && (code >= m_used.size() || m_used[code]))
            mapped.push_back(code);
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
            for (const QChar unit : m_unicode[mapped[i]])
                pdf::appendHex(out, unit.unicode(), 4);
            out += ">\n";
        }
        out += "endbfchar\n";
    }
    return out + "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
}

// Codes past the glyphs show the replacement mark: every code its glyph, two bytes each.
std::string PdfFont::cidToGid() const {
    std::string map;
    map.reserve((m_used.size() + m_missing.size()) * 2);
    for (std::size_t code = 0; code < m_used.size() + m_missing.size(); ++code) {
        const std::size_t gid = code < m_used.size() ? code : m_replacement;
        map += static_cast<char>(gid >> 8);
        map += static_cast<char>(gid & 0xff);
    }
    return map;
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
    const bool mapped = !m_outlinesInCff && !m_missing.empty();
    const int cidMap = mapped ? file.reserve() : 0;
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
               (m_outlinesInCff ? ""
                : mapped        ? " /CIDToGIDMap " + std::to_string(cidMap) + " 0 R"
                                : std::string(" /CIDToGIDMap /Identity")) +
               " /DW 0 /W " + widths() + " >>");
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
    if (mapped)
        file.writeStream(cidMap, "", cidToGid(), 6);
}

} // namespace platform::report
