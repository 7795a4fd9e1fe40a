#include "ScreenPreview.h"

#include "Report.h"
#include "ReportViewer.h"
#include "platform/ui/ExceptionRoute.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::report {

void ScreenPreview::show(Report& report, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("Visualização"));
    auto* viewer = new ReportViewer(&dialog);
    auto* status = new QLabel(&dialog);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    QPushButton* print =
        buttons->addButton(QStringLiteral("&Imprime"), QDialogButtonBox::ActionRole);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(viewer, 1);
    layout->addWidget(status);
    layout->addWidget(buttons);
    QObject::connect(viewer, &ReportViewer::statusChanged, status, &QLabel::setText);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    platform::ui::connectGuarded(print, &QPushButton::clicked, &dialog,
                                 [viewer](bool) { viewer->print(); });
    dialog.resize(900, 700);
    viewer->setReport(&report);
    viewer->generate();
    dialog.exec();
}

} // namespace platform::report
