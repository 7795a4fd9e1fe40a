#pragma once

#include "ExactSum.h"
#include "Group.h"
#include "Pipeline.h"
#include "TextElement.h"

#include <QPointer>

namespace platform::report {

// The sum of a field over the rows of a group (restarting at each of its breaks) or, without
// a group, over the whole report.
class DBCalc : public TextElement {
    Q_OBJECT
public:
    explicit DBCalc(Band* band, Pipeline* pipeline = nullptr, const QString& dataField = {});

    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }
    QString dataField() const { return m_dataField; }
    void setDataField(const QString& field) { m_dataField = field; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& mask) { m_displayFormat = mask; }
    Group* resetGroup() const { return m_resetGroup; }
    void setResetGroup(Group* group) { m_resetGroup = group; }

    // The exact decimal sum, as the nearest double.
    double value() const { return m_sum.value(); }

    void prepare() override;
    Pipeline* dataPipeline() const override { return m_pipeline; }
    bool accumulates() const override { return true; }
    // Restarts as each pass starts and at each break of the reset group.
    void resetTotal(const Group* opened) override;
    // Adds the field of the current row.
    void accumulate() override;
    QString text(const RenderContext& context) const override;
    bool isFigure(const RenderContext& context) const override;
    SheetCell sheetCell() const override;

private:
    QPointer<Pipeline> m_pipeline;
    QString m_dataField;
    QString m_displayFormat;
    QPointer<Group> m_resetGroup;
    int m_fieldIndex = -1;
    ExactSum m_sum;
};

} // namespace platform::report
