/*
 * Gives the stored caption as the text, whatever the render context.
 */
#include "Label.h"

namespace platform::report {

Label::Label(Band* band, const QString& caption) : TextElement(band), m_caption(caption) {}

QString Label::text(const RenderContext&) const {
    return m_caption;
}

} // namespace platform::report
