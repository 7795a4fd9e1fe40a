#include "PdfPageWriter.h"

#include "Page.h"
#include "PdfFile.h"
#include "PdfSyntax.h"

#include <QImage>
#include <cmath>

namespace platform::report {

namespace {
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kMmPerPoint = 25.4 / 72.0;
// Page contents are large and written once: a fast compression keeps them nearly as small.
constexpr int kContentCompression = 3;

using pdf::appendNumber;

void appendNumbers(std::string& out, std::initializer_list<double> values) {
    for (const double value : values) {
        appendNumber(out, value);
        out += ' ';
    }
}

void appendColor(std::string& out, QRgb color, const char* op) {
    appendNumbers(out, {qRed(color) / 255.0, qGreen(color) / 255.0, qBlue(color) / 255.0});
    out += op;
    out += '\n';
}

std::string reference(int number) {
    return std::to_string(number) + " 0 R";
}
} // namespace

PdfPageWriter::PdfPageWriter(QIODevice& device, double widthMm, double heightMm)
    : m_file(std::make_unique<PdfFile>(device)), m_widthPt(widthMm * kPointsPerMm),
      m_heightPt(heightMm * kPointsPerMm), m_pagesNumber(m_file->reserve()),
      m_resourcesNumber(m_file->reserve()) {}

PdfPageWriter::~PdfPageWriter() = default;

void PdfPageWriter::setMetadata(const QString& title, const QString& creator) {
    m_title = title;
    m_creator = creator;
}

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
    if (const auto found = m_pictures.find(image.cacheKey()); found != m_pictures.end())
        return found->second;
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
    if (!opaque) {
        const int number = m_file->reserve();
        m_file->writeStream(number, size + " /ColorSpace /DeviceGray", alpha, 6);
        mask = " /SMask " + reference(number);
    }
    const int number = m_file->reserve();
    m_file->writeStream(number, size + " /ColorSpace /DeviceRGB" + mask, rgb, 6);
    m_pictures.emplace(image.cacheKey(), number);
    return number;
}

// Translucent colours go through a graphics state of their alpha; opaque ones need none.
void PdfPageWriter::setOpacity(QRgb color) {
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
        appendNumbers(m_content, {item.x, item.y, item.width, item.height});
        m_content += fill && stroke ? "re B\nQ\n" : fill ? "re f\nQ\n" : "re S\nQ\n";
    }
}

void PdfPageWriter::drawPictures(const Page& page) {
    for (const PictureItem& item : page.pictures) {
        if (item.image.isNull() || item.width <= 0 || item.height <= 0)
            continue;
        const int number = picture(item.image);
        // The image's first row is at the top of its box, in this flipped space too.
        m_content += "q ";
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

// Texts of one font on one baseline go out as one string with the gaps between them, as
// thousandths of the font size: the pen's position is followed exactly as a reader places it.
void PdfPageWriter::drawTexts(const Page& page) {
    if (page.texts.empty())
        return;
    m_content += "0 g BT\n";
    int current = -1;
    double size = 0;
    double baseline = 0;
    double pen = 0;
    bool open = false;
    for (const TextItem& item : page.texts) {
        EmbeddedFont& embedded = font(item.font);
        const double itemBaseline = item.y + FontRegistry::ascent(item.font);
        if (open && (item.font != current || itemBaseline != baseline)) {
            m_content += "]TJ\n";
            open = false;
        }
        if (item.font != current) {
            size = FontRegistry::font(item.font).size * kMmPerPoint;
            m_content += "/F" + std::to_string(embedded.number) + ' ';
            appendNumber(m_content, size);
            m_content += " Tf\n";
            current = item.font;
        }
        if (open) {
            const double shift = std::round((pen - item.x) * 1000 / size);
            appendNumber(m_content, shift);
            pen -= shift * size / 1000;
        } else {
            // Text space is flipped back upright at the baseline.
            m_content += "1 0 0 -1 ";
            appendNumbers(m_content, {item.x, itemBaseline});
            m_content += "Tm [";
            baseline = itemBaseline;
            pen = item.x;
            open = true;
        }
        m_content += '(';
        pen += embedded.font->appendCodes(m_content, item.text) * size;
        m_content += ')';
    }
    m_content += "]TJ\nET\n";
}

void PdfPageWriter::drawPage(const Page& page) {
    m_content.clear();
    // Millimetres from the top-left corner, as the pages hold them.
    m_content += "q ";
    appendNumbers(m_content, {kPointsPerMm, 0, 0, -kPointsPerMm, 0, m_heightPt});
    m_content += "cm 0 J 0 j\n";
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

bool PdfPageWriter::finish() {
    for (const auto& [file, embedded] : m_fonts)
        embedded.font->write(*m_file, embedded.number);
    m_file->beginObject(m_resourcesNumber);
    m_file->write(resources());
    m_file->endObject();
    std::string kids;
    for (const int page : m_pages)
        kids += reference(page) + ' ';
    m_file->beginObject(m_pagesNumber);
    m_file->write("<< /Type /Pages /Count " + std::to_string(m_pages.size()) + " /Kids [" + kids +
                  "] >>");
    m_file->endObject();
    const int info = m_file->reserve();
    std::string information = "<< /Producer (Korva) /Title ";
    pdf::appendTextString(information, m_title);
    information += " /Creator ";
    pdf::appendTextString(information, m_creator);
    m_file->beginObject(info);
    m_file->write(information + " >>");
    m_file->endObject();
    const int root = m_file->reserve();
    m_file->beginObject(root);
    m_file->write("<< /Type /Catalog /Pages " + reference(m_pagesNumber) + " >>");
    m_file->endObject();
    return m_file->finish(root, info);
}

} // namespace platform::report
