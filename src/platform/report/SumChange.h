#pragma once

#include "DBCalc.h"
#include "TextElement.h"

#include <QPointer>

namespace platform::report {

// The change of one sum against another in percent, (sum − base) × 100 / base, as the two sums
// stand when the band prints; blank where the base comes to nothing. It adds nothing itself:
// the two sums are elements of their own.
class SumChange : public TextElement {
    Q_OBJECT
public:
    SumChange(Band* band, DBCalc* sum, DBCalc* base);

    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& mask) { m_displayFormat = mask; }

    // Nothing where the base is zero.
    std::optional<double> value() const;

    QString text(const RenderContext& context) const override;
    bool isFigure(const RenderContext& context) const override;
    SheetCell sheetCell() const override;

private:
    QPointer<DBCalc> m_sum;
    QPointer<DBCalc> m_base;
    QString m_displayFormat;
};

} // namespace platform::report
