#pragma once

#include <QPageLayout>
#include <QString>
#include <optional>

class QPrinter;

namespace platform::report {

// What the user chose in the print dialog for a report (printer, paper, orientation, copies,
// duplex), kept in the user's settings and offered again the next time that report prints.
class PrintChoice {
public:
    // Sets what was chosen for report last time on printer; nothing when nothing was.
    static void restore(QPrinter& printer, const QString& report);
    static void remember(const QPrinter& printer, const QString& report);
    // The sheet (paper and orientation) chosen for report last time.
    static std::optional<QPageLayout> sheet(const QString& report);
};

} // namespace platform::report
