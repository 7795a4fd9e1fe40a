#pragma once

#include "Pipeline.h"
#include "TextElement.h"

#include <QPointer>

namespace platform::report {

// A field of the current row of a pipeline, in a display format.
class DBText : public TextElement {
    Q_OBJECT
public:
    explicit DBText(Band* band, Pipeline* pipeline = nullptr, const QString& dataField = {});

    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& mask) { m_displayFormat = mask; }

    void prepare() override;
    Pipeline* dataPipeline() const override { return m_pipeline; }
    // The field's value in the viewed row; NULL without a pipeline.
    platform::db::Variant value() const;
    QString text(const RenderContext& context) const override;
    bool isFigure(const RenderContext& context) const override;
    SheetCell sheetCell() const override;

private:
    QPointer<Pipeline> m_pipeline;
    QString m_dataField;
    QString m_displayFormat;
    int m_fieldIndex = -1;
};

} // namespace platform::report
