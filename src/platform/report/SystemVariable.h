#pragma once

#include "TextElement.h"

namespace platform::report {

// Values the report knows by itself.
class SystemVariable : public TextElement {
    Q_OBJECT
public:
    enum class Kind {
        PrintDateTime, // moment generation started, in the display format
        PrintDate,
        PageNumber, // the number alone
        PageCount,  // known with two passes
        PageSetDesc // "Página n de m"
    };

    explicit SystemVariable(Band* band, Kind kind = Kind::PageNumber);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind) { m_kind = kind; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& mask) { m_displayFormat = mask; }

    QString text(const RenderContext& context) const override;
    bool isFigure(const RenderContext& context) const override;
    bool needsPageCount() const override {
        return m_kind == Kind::PageCount || m_kind == Kind::PageSetDesc;
    }

private:
    Kind m_kind;
    QString m_displayFormat;
};

} // namespace platform::report
