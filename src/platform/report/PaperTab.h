#pragma once

#include <QWidget>

class QComboBox;
class QPrinter;

namespace platform::report {

// The print dialog's page "Papel": the papers users ask for by name (A4, Carta, Ofício, Legal,
// A5) and the orientation. A choice made here wins over the dialog's own page set-up.
class PaperTab : public QWidget {
    Q_OBJECT
public:
    explicit PaperTab(const QPrinter& printer, QWidget* parent = nullptr);

    // Sets the paper chosen here on printer, when the user changed it here.
    void apply(QPrinter& printer) const;

private:
    QComboBox* m_paper;
    QComboBox* m_orientation;
    int m_initialPaper = -1;
    int m_initialOrientation = 0;
};

} // namespace platform::report
