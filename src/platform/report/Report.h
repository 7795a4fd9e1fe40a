#pragma once

#include "DocumentInfo.h"
#include "ExportProgress.h"
#include "Pipeline.h"

#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform::report {

class Band;
class Group;

// Paper in millimetres.
struct Paper {
    QString name = QStringLiteral("A4");
    double width = 210.0;
    double height = 297.0;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    double printableWidth() const { return width - marginLeft - marginRight; }
};

// A banded report: paper, one data pipeline, page header and footer, groups (outermost first),
// detail and summary. Generation (PageGenerator) turns it into pages; devices print them.
class Report : public QObject {
    Q_OBJECT
public:
    enum class DeviceType { Screen, Printer };

    explicit Report(QObject* owner = nullptr);

    const Paper& paper() const { return m_paper; }
    void setPaper(const Paper& paper) { m_paper = paper; }
    // The sheet the pages print on (PageFit places the paper on it); the paper itself, without
    // margins, until one is chosen.
    QPageLayout sheet() const;
    bool hasSheet() const { return m_sheet.has_value(); }
    void setSheet(const QPageLayout& sheet) { m_sheet = sheet; }

    Pipeline* pipeline() const { return m_pipeline; }
    void setPipeline(Pipeline* pipeline) { m_pipeline = pipeline; }

    // 2: a first pass counts the pages before the pages are produced, when an element prints the
    // page count (otherwise both passes would lay out the same pages).
    int passes() const { return m_passes; }
    void setPasses(int passes) { m_passes = passes == 2 ? 2 : 1; }

    DeviceType deviceType() const { return m_deviceType; }
    void setDeviceType(DeviceType type) { m_deviceType = type; }
    // The print dialog may send the report to a PDF file.
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool allow) { m_allowPrintToFile = allow; }
    // With a file name, printing writes that file without asking (see printToFile).
    void setPrintFileName(const QString& fileName) { m_printFileName = fileName; }
    QString documentName() const { return m_documentName; }
    void setDocumentName(const QString& name) { m_documentName = name; }
    // What a file of the report says of itself; without a title, the document name.
    DocumentInfo documentInfo() const;
    void setDocumentInfo(const DocumentInfo& info) { m_documentInfo = info; }

    // The columns of the report's flat table (a workbook's "Dados" sheet, a CSV file): a field
    // of the pipeline and its caption. None: every field under its name.
    struct DataColumn {
        QString field;
        QString caption;
    };
    const std::vector<DataColumn>& dataColumns() const { return m_dataColumns; }
    void setDataColumns(std::vector<DataColumn> columns) { m_dataColumns = std::move(columns); }

    // The report's Pareto chart (the preview's "Gráfico", a workbook's "Gráfico" sheet): the
    // value field summed per key of the report's first level, named by the label field. The
    // key field falls back to the label field when the pipeline lacks it. No value field: no
    // chart.
    struct ChartSpec {
        QString keyField;
        QString labelField;
        QString valueField;
        QString title;       // "Consumo por Família"
        QString keyCaption;  // "Família"
        QString valueFormat; // display format of the values, e.g. "#,0.00;-#,0.00"
        // Figures drawn per key in place of the value alone, each summed as the value is and
        // named in the legend: two periods side by side, or months stacked into the value. The
        // bars stay in the value's order and the cumulative line follows the value.
        struct Series {
            QString field;
            QString name;
        };
        std::vector<Series> series = {};
        bool stacked = false; // the series add up to the value (months)
    };
    const ChartSpec& chart() const { return m_chart; }
    void setChart(ChartSpec chart) { m_chart = std::move(chart); }
    bool hasChart() const { return !m_chart.valueField.isEmpty(); }

    // Runs once when generation starts.
    std::function<void(Report&)> beforePrint;

    Band* pageHeader() const { return m_pageHeader; }
    Band* pageFooter() const { return m_pageFooter; }
    Band* detail() const { return m_detail; }
    Band* summary() const { return m_summary; }

    const std::vector<Group*>& groups() const { return m_groups; }
    // Adds a group inside the ones already there.
    Group* addGroup(const QString& name, const QString& breakField);

    // Sends the report to its device: the printer through the print dialog, or a preview
    // window for the screen.
    void print(QWidget* parent = nullptr);
    // Writes the report into a file: an XLSX workbook when the name ends in .xlsx, the flat
    // table when it ends in .csv, else a PDF. progress hears of each page and may stop it.
    void printToFile(const QString& fileName, const ExportProgress& progress = {});

signals:
    // A page of a generation is ready (numbered from 1), for any device.
    void pageGenerated(int number);
    // A file of printToFile received the whole report (emitted once it replaced the target).
    void fileWritten(const QString& fileName);

private:
    Paper m_paper;
    std::optional<QPageLayout> m_sheet;
    QPointer<Pipeline> m_pipeline;
    int m_passes = 1;
    DeviceType m_deviceType = DeviceType::Screen;
    bool m_allowPrintToFile = true;
    QString m_printFileName;
    QString m_documentName = QStringLiteral("Report");
    DocumentInfo m_documentInfo;
    std::vector<DataColumn> m_dataColumns;
    ChartSpec m_chart;
    Band* m_pageHeader;
    Band* m_pageFooter;
    Band* m_detail;
    Band* m_summary;
    std::vector<Group*> m_groups;
};

} // namespace platform::report
