/*
 * Works out where a picture lands within its box and adds it to the page as one item, or adds
 * nothing when that rectangle is empty, as with no picture or a box without area.
 */
#include "Image.h"

#include "Page.h"

namespace platform::report {

namespace {
// Natural size of a picture in millimetres (96 dpi when it states none).
QSizeF naturalSize(const QImage& image) {
    // 96 / 0.0254 is about 3779.5 dots per metre, so 192 pixels come to 50.8 mm.
    const double dpmX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() : 96 / 0.0254;
    return {image.width() / dpmX * 1000.0, image.height() / dpmY * 1000.0};
}
} // namespace

Image::Image(Band* band) : Element(band) {}

QRectF Image::placement() const {
    const QRectF box(left(), top(), width(), height());
    if (m_picture.isNull())
        return {};
    QSizeF size = naturalSize(m_picture);
    // With proportions kept, a 40 x 20 mm picture in a 20 x 20 mm box becomes 20 x 10 mm; centring
    // then moves it down by 5 mm.
    if (m_stretch)
        size = m_maintainAspectRatio ? size.scaled(box.size(), Qt::KeepAspectRatio) : box.size();
    QRectF placed(box.topLeft(), size);
    if (m_center)
        placed.moveCenter(box.center());
    return placed.intersected(box);
}

void Image::render(const RenderContext&, Page& out) const {
    const QRectF placed = placement();
    if (placed.isEmpty())
        return;
    PictureItem item;
    item.x = static_cast<float>(placed.x());
    item.y = static_cast<float>(placed.y());
    item.width = static_cast<float>(placed.width());
    item.height = static_cast<float>(placed.height());
    item.image = m_picture;
    out.pictures.push_back(std::move(item));
}

} // namespace platform::report
