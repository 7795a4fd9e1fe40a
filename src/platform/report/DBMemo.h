#pragma once

#include "Element.h"
#include "Font.h"
#include "FontRegistry.h"
#include "Pipeline.h"

#include <QPointer>
#include <QStringList>

namespace platform::report {

// A text field printed whole: it wraps on words inside its width and, when it needs more
// lines than its height holds, stretches its band downwards.
class DBMemo : public Element {
    Q_OBJECT
public:
    explicit DBMemo(Band* band, Pipeline* pipeline = nullptr, const QString& dataField = {});

    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    const Font& font() const { return FontRegistry::font(m_fontId); }
    void setFont(const Font& font) { m_fontId = FontRegistry::idOf(font); }
    bool stretch() const { return m_stretch; }
    void setStretch(bool stretch) { m_stretch = stretch; }

    // The lines the text breaks into at width (in millimetres).
    static QStringList wrap(FontId font, const QString& text, double width);

    void prepare() override;
    Pipeline* dataPipeline() const override { return m_pipeline; }
    double contentHeight(const RenderContext& context) const override;
    void render(const RenderContext& context, Page& out) const override;

private:
    QStringList lines() const;

    QPointer<Pipeline> m_pipeline;
    QString m_dataField;
    FontId m_fontId;
    bool m_stretch = true;
    int m_fieldIndex = -1;
};

} // namespace platform::report
