#include "PrintChoice.h"

#include "PrintPaper.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QSettings>
#include <QSizeF>

namespace platform::report {

namespace {
// One file of the user's settings for every report of the module, a group per report.
class ChoiceSettings {
public:
    explicit ChoiceSettings(const QString& report)
        : m_settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Korva"),
                     QStringLiteral("impressao")) {
        m_settings.beginGroup(QString(report).replace(QLatin1Char('/'), QLatin1Char('_')));
    }
    QSettings* operator->() { return &m_settings; }

private:
    QSettings m_settings;
};

const QString kPrinter = QStringLiteral("impressora");
const QString kWidth = QStringLiteral("larguraPapelMm");
const QString kHeight = QStringLiteral("alturaPapelMm");
const QString kPaperName = QStringLiteral("papel");
const QString kLandscape = QStringLiteral("paisagem");
const QString kCopies = QStringLiteral("copias");
const QString kDuplex = QStringLiteral("frenteEVerso");

QPageSize keptSize(ChoiceSettings& settings) {
    const QSizeF size(settings->value(kWidth).toDouble(), settings->value(kHeight).toDouble());
    if (size.width() < 20 || size.height() < 20 || size.width() > 2000 || size.height() > 2000)
        return {};
    const QPageSize kept(size, QPageSize::Millimeter, settings->value(kPaperName).toString(),
                         QPageSize::ExactMatch);
    const auto named = PrintPaper::bySize(kept);
    return named ? named->size : kept;
}
} // namespace

std::optional<QPageLayout> PrintChoice::sheet(const QString& report) {
    ChoiceSettings settings(report);
    const QPageSize size = keptSize(settings);
    if (!size.isValid())
        return std::nullopt;
    return PrintPaper::sheet(size, settings->value(kLandscape).toBool() ? QPageLayout::Landscape
                                                                        : QPageLayout::Portrait);
}

void PrintChoice::restore(QPrinter& printer, const QString& report) {
    ChoiceSettings settings(report);
    if (!settings->contains(kWidth))
        return;
    const QString name = settings->value(kPrinter).toString();
    // A PDF file, or a printer that is gone, leaves the default printer.
    if (!name.isEmpty() && QPrinterInfo::availablePrinterNames().contains(name))
        printer.setPrinterName(name);
    if (const auto kept = sheet(report))
        printer.setPageLayout(*kept);
    printer.setCopyCount(std::clamp(settings->value(kCopies, 1).toInt(), 1, 999));
    const auto duplex = static_cast<QPrinter::DuplexMode>(settings->value(kDuplex, 0).toInt());
    if (QPrinterInfo(printer).supportedDuplexModes().contains(duplex))
        printer.setDuplex(duplex);
}

void PrintChoice::remember(const QPrinter& printer, const QString& report) {
    ChoiceSettings settings(report);
    const QSizeF size = printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    settings->setValue(kPrinter,
                       printer.outputFileName().isEmpty() ? printer.printerName() : QString());
    settings->setValue(kWidth, size.width());
    settings->setValue(kHeight, size.height());
    settings->setValue(kPaperName, printer.pageLayout().pageSize().name());
    settings->setValue(kLandscape, printer.pageLayout().orientation() == QPageLayout::Landscape);
    settings->setValue(kCopies, printer.copyCount());
    settings->setValue(kDuplex, int(printer.duplex()));
}

} // namespace platform::report
