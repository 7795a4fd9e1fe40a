#pragma once

#include "Element.h"

#include <QImage>

namespace platform::report {

// A picture in a box: stretched to it (keeping or not its proportions) or at its own size,
// optionally centred.
class Image : public Element {
    Q_OBJECT
public:
    explicit Image(Band* band);

    QImage picture() const { return m_picture; }
    void setPicture(const QImage& picture) { m_picture = picture; }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }
    bool maintainAspectRatio() const { return m_maintainAspectRatio; }
    void setMaintainAspectRatio(bool keep) { m_maintainAspectRatio = keep; }
    bool center() const { return m_center; }
    void setCenter(bool center) { m_center = center; }

    // Where the picture lands inside the box, in band millimetres.
    QRectF placement() const;
    void render(const RenderContext& context, Page& out) const override;

private:
    QImage m_picture;
    bool m_stretch = false;
    bool m_maintainAspectRatio = false;
    bool m_center = false;
};

} // namespace platform::report
