#pragma once

#include <QObject>

namespace platform::report {

class Band;
class Report;

// Rows that share the value of a break field, with a header before and a footer after them.
class Group : public QObject {
    Q_OBJECT
public:
    Group(Report* report, const QString& breakField);

    QString breakField() const { return m_breakField; }
    // Start the group on a new page when it would not fit on this one but fits on a page.
    bool keepTogether() const { return m_keepTogether; }
    void setKeepTogether(bool keep) { m_keepTogether = keep; }

    Band* header() const { return m_header; }
    Band* footer() const { return m_footer; }

private:
    QString m_breakField;
    bool m_keepTogether = false;
    Band* m_header;
    Band* m_footer;
};

} // namespace platform::report
