#include "PdfPageWriter.h"

#include "Page.h"
#include "PdfFile.h"
#include "PdfSyntax.h"
#include "ReportError.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace platform::report {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;
// Page contents are large and written once: level 2 deflates them about as fast as level 1
// (a quarter faster than 3) at 8 % more bytes than 3, where level 1 costs 18 %.
constexpr int kContentCompression = 2;

using pdf::appendNumber;

// Each number is followed by a space, so an operator can be appended directly.
void appendNumbers(std::string& out, std::initializer_list<double> values) {
    for (const double value : values) {
        appendNumber(out, value);
        out += ' ';
    }
}

// The alpha is not written here; callers add setOpacity() for it. The operator selects what is
// coloured, rg for fills and RG for strokes.
void appendColor(std::string& out, QRgb color, const char* op) {
    appendNumbers(out, {qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0});
    out += op;
    out += '\n';
}

std::string reference(int number) {
    return std::to_string(number) + " 0 R";
}
} // namespace

// The page tree and the resources get their numbers now because each page refers to both, though
// they are written in finish(). m_file has to be declared before those numbers, as members are
// initialised in the order of declaration.
PdfPageWriter::PdfPageWriter(QIODevice& device, double widthMm, double heightMm)
    : m_file(std::make_unique<PdfFile>(device)), m_widthPt(widthMm * kPointsPerMm),
      m_heightPt(heightMm * kPointsPerMm), m_pagesNumber(m_file->reserve()),
      m_resourcesNumber(m_file->reserve()) {}

// Writes nothing: without finish() the file has no cross-reference table. It is defined here,
// where PdfFile is a complete type, as the unique_ptr requires.
PdfPageWriter::~PdfPageWriter() = default;

// Only stored, and read by finish(), so it may be called before or after the pages are drawn.
void PdfPageWriter::setDocumentInfo(const DocumentInfo& info, const QDateTime& created) {
    m_info = info;
    m_created = created;
}

// Two levels of lookup: by report font, then by font file. Report fonts that differ only in size
// resolve to one file and share one embedded font. m_fontOf holds pointers into m_fonts, so
// entries there must keep their address when others are added.
PdfPageWriter::EmbeddedFont& PdfPageWriter::font(FontId id) {
    if (id >= m_fontOf.size())
        m_fontOf.resize(id + 1u, nullptr);
    if (!m_fontOf[id]) {
        const PdfFont::File file = PdfFont::fileOf(id);
        EmbeddedFont& embedded = m_fonts[file];
        if (!embedded.font) {
            embedded.font = std::make_unique<PdfFont>(file);
            embedded.number = m_file->reserve();
        }
        m_fontOf[id] = &embedded;
    }
    return *m_fontOf[id];
}

// Colour samples with, for a picture that is not opaque everywhere, its alpha as a soft mask.
int PdfPageWriter::picture(const QImage& image) {
    // The cache key identifies the image's contents, so a logo repeated on each page is written
    // once and referred to by number.
    if (const auto found = m_pictures.find(image.cacheKey()); found != m_pictures.end())
        return found->second;
    // This format is not premultiplied, so the colour samples stay independent of the alpha, which
    // goes into a mask of its own.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    std::string rgb;
    std::string alpha;
    rgb.reserve(std::size_t(argb.width()) * argb.height() * 3);
    bool opaque = true;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            rgb += static_cast<char>(qRed(line[x]));
            rgb += static_cast<char>(qGreen(line[x]));
            rgb += static_cast<char>(qBlue(line[x]));
            alpha += static_cast<char>(qAlpha(line[x]));
            opaque = opaque && qAlpha(line[x]) == 255;
        }
    }
    const std::string size = "/Type /XObject /Subtype /Image /Width " +
                             std::to_string(argb.width()) + " /Height " +
                             std::to_string(argb.height()) + " /BitsPerComponent 8";
    std::string mask;
    // The mask is an image object of its own, with one grey byte per pixel; its number is needed
    // for the picture's dictionary. Opaque pictures skip it and the alpha bytes are dropped.
    if (!opaque) {
        const int number = m_file->reserve();
        m_file->writeStream(number, size + " /ColorSpace /DeviceGray", alpha, 6);
        mask = " /SMask " + reference(number);
    }
    const int number = m_file->reserve();
    m_file->writeStream(number, size + " /ColorSpace /DeviceRGB" + mask, rgb, 6);
    // The samples are already on their way to the device; just the number is kept, for resources()
    // to list.
    m_pictures.emplace(image.cacheKey(), number);
    return number;
}

// Translucent colours go through a graphics state of their alpha; opaque ones need none.
void PdfPageWriter::setOpacity(QRgb color) {
    // An alpha of 128 selects /A128, which resources() defines as 128/255, about 0.502. The
    // setting lasts until the graphics state is restored, so callers must be between q and Q.
    const int alpha = qAlpha(color);
    m_opacities.insert(alpha);
    m_content += "/A" + std::to_string(alpha) + " gs\n";
}

// Same order as PagePainter: rectangles, pictures, lines, texts.
void PdfPageWriter::drawRects(const Page& page) {
    for (const RectItem& item : page.rects) {
        const bool fill = qAlpha(item.fill) > 0;
        const bool stroke = qAlpha(item.pen) > 0 && item.penWeight > 0;
        if (!fill && !stroke)
            continue;
        // Saving and restoring the state keeps a rectangle's colours, line width and opacity from
        // reaching the items after it.
        m_content += "q\n";
        if (fill) {
            appendColor(m_content, item.fill, "rg");
            if (qAlpha(item.fill) < 255)
                setOpacity(item.fill);
        }
        if (stroke) {
            appendColor(m_content, item.pen, "RG");
            appendNumber(m_content, item.penWeight * kMmPerPoint);
            m_content += " w\n";
        }
        // In the flipped page space y grows downwards, so the item's top-left corner and its size
        // can be written as they are.
        appendNumbers(m_content, {item.x, item.y, item.width, item.height});
        m_content += fill && stroke ? "re B\nQ\n" : fill ? "re f\nQ\n" : "re S\nQ\n";
    }
}

void PdfPageWriter::drawPictures(const Page& page) {
    for (const PictureItem& item : page.pictures) {
        // A box without width or height would give a matrix that cannot be inverted.
        if (item.image.isNull() || item.width <= 0 || item.height <= 0)
            continue;
        const int number = picture(item.image);
        // The image's first row is at the top of its box, in this flipped space too.
        m_content += "q ";
        // An image fills the unit square with its first row at y = 1. For a box at y 10 with
        // height 20, that edge lands at -20 + 30 = 10, the top, and y = 0 lands at 30.
        appendNumbers(m_content, {item.width, 0, 0, -item.height, item.x, item.y + item.height});
        m_content += "cm /I" + std::to_string(number) + " Do Q\n";
    }
}

// Consecutive lines of one colour and weight are stroked as one path.
void PdfPageWriter::drawLines(const Page& page) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
        const LineItem& item = page.lines[i];
        appendNumbers(m_content, {item.x1, item.y1});
        m_content += "m ";
        appendNumbers(m_content, {item.x2, item.y2});
        m_content += "l\n";
        // Tested first below, so the line after the last is never read. Two red lines and then a
        // blue one give two groups.
        const bool last = i + 1 == page.lines.size();
        if (last || page.lines[i + 1].color != item.color ||
            page.lines[i + 1].weight != item.weight) {
            m_content += "q ";
            appendColor(m_content, item.color, "RG");
            if (qAlpha(item.color) < 255)
                setOpacity(item.color);
            appendNumber(m_content, item.weight * kMmPerPoint);
            m_content += " w S Q\n";
        }
    }
}

// Answers are remembered for each font and character, including null for a character without a
// fallback, so the fontconfig search runs once for each pair.
PdfPageWriter::EmbeddedFont* PdfPageWriter::fallback(FontId id, char32_t character) {
    const auto [known, added] = m_fallbacks.try_emplace({id, character}, nullptr);
    if (!added)
        return known->second;
    // Every failed file joins m_refused before the next turn, so the search moves on to another
    // candidate. The set outlives the call, and later characters skip those files too.
    while (const auto file = PdfFont::fallbackFor(id, character, m_refused)) {
        EmbeddedFont& embedded = m_fonts[*file];
        if (!embedded.font) {
            try {
                embedded.font = std::make_unique<PdfFont>(*file);
            } catch (const ReportError&) { // a bitmap font, say: the next one may do
                // The entry has to go, because finish() and resources() walk all of m_fonts and
                // finish() uses each entry's font.
                m_fonts.erase(*file);
                m_refused.insert(*file);
                continue;
            }
            embedded.number = m_file->reserve();
        }
        // The font itself has the last word: if it does not cover the character after all, the
        // search stops and the answer is null.
        if (embedded.font->covers(character))
            known->second = &embedded;
        break;
    }
    return known->second;
}

// Each character in the report font when it has it; a combining mark or an invisible format
// character stays with the character before it; else the font fontconfig falls back on, and
// without one, the report font's replacement mark.
std::vector<PdfPageWriter::FontRun> PdfPageWriter::fontRuns(FontId id, const QString& text) {
    // Runs are half-open ranges of UTF-16 units that together cover the text in order. If the
    // report font lacks only the third of four characters, they are [0,2), [2,3) and [3,4). An
    // empty text gives none.
    EmbeddedFont& primary = font(id);
    std::vector<FontRun> runs;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype from = i;
        char32_t c = text[i++].unicode();
        if (QChar::isHighSurrogate(c) && i < text.size() && text[i].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), text[i++].unicode());
        const QChar::Category category = QChar::category(c);
        const bool follows =
            category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Mark_SpacingCombining || category == QChar::Other_Format;
        EmbeddedFont* chosen = &primary;
        // A mark stays in the run before it only if that run's font covers it; otherwise it goes
        // to the report font, with no fallback search of its own.
        if (!runs.empty() && follows && runs.back().font->font->covers(c))
            chosen = runs.back().font;
        else if (!primary.font->covers(c) && !follows)
            if (EmbeddedFont* other = fallback(id, c))
                chosen = other;
        if (!runs.empty() && runs.back().font == chosen)
            runs.back().to = i;
        else
            runs.push_back({chosen, from, i});
    }
    return runs;
}

// Starts a TJ array at (x, baseline) in font and size, closing the one open.
void PdfPageWriter::moveTo(EmbeddedFont& font, double size, double x, double baseline) {
    if (m_text.open)
        m_content += "]TJ\n";
    // Font and size persist between arrays, so they are written only on a change. m_text has to
    // mirror what was last written, or text would appear in the wrong font.
    if (font.number != m_text.font || size != m_text.size) {
        m_content += "/F" + std::to_string(font.number) + ' ';
        appendNumber(m_content, size);
        m_content += " Tf\n";
        m_text.font = font.number;
        m_text.size = size;
    }
    // Text space is flipped back upright at the baseline.
    m_content += "1 0 0 -1 ";
    // Tm sets an absolute position, so earlier rounding does not carry over into the new array.
    appendNumbers(m_content, {x, baseline});
    m_content += "Tm [";
    m_text.baseline = baseline;
    m_text.pen = x;
    m_text.open = true;
}

// Opens the string of a run at x: in the TJ array open in its font on that baseline, the gap
// to x as a shift, else in a new one.
void PdfPageWriter::beginRun(EmbeddedFont& font, double size, double x, double baseline) {
    if (!m_text.open || m_text.font != font.number || m_text.size != size ||
        m_text.baseline != baseline) {
        moveTo(font, size, x, baseline);
    } else if (const double shift = std::round((m_text.pen - x) * 1000 / size); shift != 0) {
        appendNumber(m_content, shift);
        m_text.pen -= shift * size / 1000;
    }
    m_content += '(';
}

// Shaping's offsets and advances become shifts around a glyph; a mark raised or lowered goes
// out between text rises.
void PdfPageWriter::drawGlyph(const PdfFont::Glyph& glyph, double size) {
    const auto shift = [this](double thousandths) {
        if (std::abs(thousandths) < 0.01)
            return;
        m_content += ')';
        appendNumber(m_content, thousandths);
        m_content += '(';
    };
    shift(-glyph.xOffset);
    if (glyph.yOffset != 0) {
        m_content += ")]TJ ";
        appendNumber(m_content, glyph.yOffset * size / 1000);
        m_content += " Ts [(";
    }
    pdf::appendCode(m_content, glyph.code);
    if (glyph.yOffset != 0)
        m_content += ")]TJ 0 Ts [(";
    shift(glyph.width - glyph.advance + glyph.xOffset);
    m_text.pen += glyph.advance * size / 1000;
}

void PdfPageWriter::drawRun(const FontRun& run, const QString& text, double size, double x,
                            double baseline) {
    beginRun(*run.font, size, x, baseline);
    for (const PdfFont::Glyph& glyph : run.font->font->shape(text, run.from, run.to))
        drawGlyph(glyph, size);
    m_content += ')';
}

// A text its report font shows whole without shaping (most of a report's) is one run whose
// glyphs are looked up character by character; false, drawing nothing, for any other text.
bool PdfPageWriter::drawSimple(const TextItem& item, double size, double baseline) {
    EmbeddedFont& primary = font(item.font);
    PdfFont& face = *primary.font;
    const auto simple = [&face](QChar c) {
        return c.unicode() < 0x0300 && face.covers(c.unicode());
    };
    if (item.text.isEmpty() || !std::all_of(item.text.begin(), item.text.end(), simple))
        return false;
    beginRun(primary, size, item.x, baseline);
    // Such a glyph has no offsets and its advance is its width: no shifts around it.
    for (const QChar c : item.text) {
        const PdfFont::Glyph& glyph = *face.simpleGlyph(c.unicode());
        pdf::appendCode(m_content, glyph.code);
        m_text.pen += glyph.advance * size / 1000;
    }
    m_content += ')';
    return true;
}

// Texts of one font on one baseline go out as one array with the gaps between them, as
// thousandths of the font size: the pen's position is followed exactly as a reader places it.
void PdfPageWriter::drawTexts(const Page& page) {
    if (page.texts.empty())
        return;
    m_content += "0 g BT\n";
    m_text = TextState();
    for (const TextItem& item : page.texts) {
        const QString& text = item.text;
        const double size = FontRegistry::font(item.font).size * kMmPerPoint;
        const double baseline = item.y + FontRegistry::ascent(item.font);
        if (drawSimple(item, size, baseline))
            continue;
        bool first = true;
        for (const FontRun& run : fontRuns(item.font, text)) {
            drawRun(run, text, size, first ? double(item.x) : m_text.pen, baseline);
            first = false;
        }
    }
    if (m_text.open)
        m_content += "]TJ\n";
    m_content += "ET\n";
}

void PdfPageWriter::setPlacement(double scale, double offsetXMm, double offsetYMm) {
    m_scale = scale;
    m_offsetX = offsetXMm;
    m_offsetY = offsetYMm;
}

void PdfPageWriter::drawPage(const Page& page) {
    m_content.clear();
    // Millimetres from the top-left corner, as the pages hold them.
    m_content += "q ";
    appendNumbers(m_content, {kPointsPerMm, 0, 0, -kPointsPerMm, 0, m_heightPt});
    m_content += "cm ";
    if (m_scale != 1.0 || m_offsetX != 0 || m_offsetY != 0) {
        appendNumbers(m_content, {m_scale, 0, 0, m_scale, m_offsetX, m_offsetY});
        m_content += "cm ";
    }
    m_content += "0 J 0 j\n";
    drawRects(page);
    drawPictures(page);
    drawLines(page);
    drawTexts(page);
    m_content += "Q\n";
    const int content = m_file->reserve();
    m_file->writeStream(content, "", m_content, kContentCompression);
    const int number = m_file->reserve();
    std::string object = "<< /Type /Page /Parent " + reference(m_pagesNumber) + " /MediaBox [0 0 ";
    appendNumbers(object, {m_widthPt, m_heightPt});
    object +=
        "] /Resources " + reference(m_resourcesNumber) + " /Contents " + reference(content) + " >>";
    m_file->beginObject(number);
    m_file->write(object);
    m_file->endObject();
    m_pages.push_back(number);
    for (const OutlineItem& item : page.outline)
        m_bookmarks.push_back({number, m_heightPt - (m_offsetY + item.y * m_scale) * kPointsPerMm,
                               item.level, item.text});
}

std::string PdfPageWriter::resources() const {
    std::string out = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (const auto& [file, embedded] : m_fonts)
        out += " /F" + std::to_string(embedded.number) + ' ' + reference(embedded.number);
    out += " >> /XObject <<";
    for (const auto& [key, number] : m_pictures)
        out += " /I" + std::to_string(number) + ' ' + reference(number);
    out += " >> /ExtGState <<";
    for (const int alpha : m_opacities) {
        out += " /A" + std::to_string(alpha) + " << /ca ";
        appendNumber(out, alpha / 255.0);
        out += " /CA ";
        appendNumber(out, alpha / 255.0);
        out += " >>";
    }
    return out + " >> >>";
}

int PdfPageWriter::writeInfo() {
    std::string info = "<< /Producer (Korva)";
    const std::pair<const char*, const QString*> entries[] = {{"Title", &m_info.title},
                                                              {"Subject", &m_info.subject},
                                                              {"Author", &m_info.author},
                                                              {"Creator", &m_info.creator}};
    for (const auto& [key, value] : entries) {
        // Empty entries are left out instead of being written as empty strings.
        if (value->isEmpty())
            continue;
        info += std::string(" /") + key + ' ';
        pdf::appendTextString(info, *value);
    }
    if (m_created.isValid()) {
        // Minutes from UTC, negative to the west. The sign is written separately and the parts are
        // taken from the absolute value: -210 gives -03'30'.
        const int offset = m_created.offsetFromUtc() / 60;
        info += " /CreationDate ";
        pdf::appendTextString(info, m_created.toString(QStringLiteral("'D:'yyyyMMddHHmmss")) +
                                        QStringLiteral("%1%2'%3'")
                                            .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                            .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                            .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0')));
    }
    const int number = m_file->reserve();
    m_file->beginObject(number);
    m_file->write(info + " >>");
    m_file->endObject();
    return number;
}

// The group headers nested as the groups are: a header belongs under the last header of a
// group around it. Entries with children start closed.
int PdfPageWriter::writeOutline() {
    // finish() takes 0 to mean that the catalog needs no outline.
    if (m_bookmarks.empty())
        return 0;
    const int root = m_file->reserve();
    const std::size_t count = m_bookmarks.size();
    std::vector<int> numbers(count);
    std::vector<int> parent(count, -1);
    std::vector<std::vector<std::size_t>> children(count + 1); // the last: the root's
    std::vector<std::size_t> open;
    // The stack holds the chain of headers around the current one. For levels 0, 1, 1, 0 the
    // second 1 removes the first and also lands under entry 0, and the last 0 empties the stack
    // and goes under the root. All numbers are reserved in this pass because entries refer to
    // later siblings and children.
    for (std::size_t i = 0; i < count; ++i) {
        numbers[i] = m_file->reserve();
        while (!open.empty() && m_bookmarks[open.back()].level >= m_bookmarks[i].level)
            open.pop_back();
        parent[i] = open.empty() ? -1 : static_cast<int>(open.back());
        children[open.empty() ? count : open.back()].push_back(i);
        open.push_back(i);
    }
    const auto firstAndLast = [&](const std::vector<std::size_t>& list) {
        return list.empty() ? std::string()
                            : " /First " + reference(numbers[list.front()]) + " /Last " +
                                  reference(numbers[list.back()]);
    };
    for (std::size_t i = 0; i < count; ++i) {
        const Bookmark& mark = m_bookmarks[i];
        const std::vector<std::size_t>& siblings =
            children[parent[i] < 0 ? count : static_cast<std::size_t>(parent[i])];
        const auto at = std::find(siblings.begin(), siblings.end(), i) - siblings.begin();
        std::string item = "<< /Title ";
        pdf::appendTextString(item, mark.text);
        item += " /Parent " + reference(parent[i] < 0 ? root : numbers[parent[i]]);
        if (at > 0)
            item += " /Prev " + reference(numbers[siblings[at - 1]]);
        if (at + 1 < static_cast<std::ptrdiff_t>(siblings.size()))
            item += " /Next " + reference(numbers[siblings[at + 1]]);
        item += firstAndLast(children[i]);
        // The minus sign marks the entry as closed. Its children are closed too, so the direct
        // ones are all that opening it would reveal.
        if (!children[i].empty())
            item += " /Count -" + std::to_string(children[i].size());
        // Jumps to the header's height; the nulls leave the reader's horizontal position and zoom
        // unchanged.
        item += " /Dest [" + reference(mark.page) + " /XYZ null ";
        appendNumber(item, mark.top);
        item += " null] >>";
        m_file->beginObject(numbers[i]);
        m_file->write(item);
        m_file->endObject();
    }
    // With every entry closed, only the top-level ones are visible, and those are what the root
    // counts.
    m_file->beginObject(root);
    m_file->write("<< /Type /Outlines" + firstAndLast(children[count]) + " /Count " +
                  std::to_string(children[count].size()) + " >>");
    m_file->endObject();
    return root;
}

// Returns false if any write since the constructor failed, as PdfFile remembers failures.
// Embedding a font can also throw ReportError.
bool PdfPageWriter::finish() {
    for (const auto& [file, embedded] : m_fonts)
        embedded.font->write(*m_file, embedded.number);
    m_file->beginObject(m_resourcesNumber);
    m_file->write(resources());
    m_file->endObject();
    // Page numbers were collected in drawing order, which becomes the order of the pages in the
    // document.
    std::string kids;
    for (const int page : m_pages)
        kids += reference(page) + ' ';
    m_file->beginObject(m_pagesNumber);
    m_file->write("<< /Type /Pages /Count " + std::to_string(m_pages.size()) + " /Kids [" + kids +
                  "] >>");
    m_file->endObject();
    const int info = writeInfo();
    const int outline = writeOutline();
    const int root = m_file->reserve();
    m_file->beginObject(root);
    // Pages are labelled by their numbers; a file with bookmarks opens with them in view.
    m_file->write("<< /Type /Catalog /Pages " + reference(m_pagesNumber) +
                  " /PageLabels << /Nums [0 << /S /D >>] >>" +
                  (outline ? " /Outlines " + reference(outline) + " /PageMode /UseOutlines" : "") +
                  " >>");
    m_file->endObject();
    return m_file->finish(root, info);
}

} // namespace platform::report
