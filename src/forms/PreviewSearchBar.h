#pragma once

#include <QGroupBox>

class QLineEdit;
class QToolButton;

namespace platform::report {
class ReportPages;
class ReportSearch;
} // namespace platform::report

namespace forms {

// The preview's group "Localizar": the text to find, previous and next. Enter finds the text
// (or, once found, the next occurrence), Shift+Enter the previous one; letter case and accents
// are ignored. The count of occurrences ("3 de 17") comes through statusChanged.
class PreviewSearchBar : public QGroupBox {
    Q_OBJECT
public:
    PreviewSearchBar(platform::report::ReportPages& pages, QWidget* parent);

    QLineEdit* edit() const { return m_edit; }
    platform::report::ReportSearch& search() const { return *m_search; }
    // Puts the focus in the text, selected (Ctrl+F).
    void activate();

signals:
    void statusChanged(const QString& status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(bool forward);

    platform::report::ReportSearch* m_search;
    QLineEdit* m_edit;
    QToolButton* m_previous;
    QToolButton* m_next;
};

} // namespace forms
