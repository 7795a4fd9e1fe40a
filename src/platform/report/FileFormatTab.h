#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPrintDialog;

namespace platform::report {

// The print dialog's page "Arquivo": the format of the file the report is printed to, PDF, an
// XLSX spreadsheet or the flat table as CSV. The choice is the file name's extension, kept in step
// both ways with the dialog's file field.
class FileFormatTab : public QWidget {
    Q_OBJECT
public:
    explicit FileFormatTab(QPrintDialog& dialog);

private:
    void formatChosen(int index);
    void fileNameEdited(const QString& fileName);

    QComboBox* m_format;
    QLineEdit* m_fileName;
};

} // namespace platform::report
