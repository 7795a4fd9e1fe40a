#pragma once

#include "TextElement.h"

namespace platform::report {

// Fixed text; event handlers may change the caption while the report runs.
class Label : public TextElement {
    Q_OBJECT
public:
    explicit Label(Band* band, const QString& caption = {});

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }

    QString text(const RenderContext& context) const override;

private:
    QString m_caption;
};

} // namespace platform::report
