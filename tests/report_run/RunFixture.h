#pragma once

#include "report/ConsumoLayouts.h"
#include "report_window/WindowFixture.h"

#include <QTemporaryDir>
#include <functional>

// The report window on the window fixture's catalogue plus three material requisitions in
// February 2025, valued by hand (average cost = the item's unit value; last purchase = the
// receiving of 10/02/2025):
//
//   item  material (family)    warehouse (company)  cost object  qty  unit  avg     last
//   R1    10 Parafuso (1)      1 Central (1)        100          4    2.50  10.00   4 x 3 = 12.00
//   R2    11 Porca M8 (1)      2 Obras (1)          200          3    1.00   3.00   3 x 2 =  6.00
//   R3    20 Cabo 2,5 mm (2)   3 Filial (2)         100          2    7.25  14.50   2 x 8 = 16.00
//
// The window's period is 14/02/2025 to 24/02/2025; R3 is the only item of 17/02/2025.
class RunFixture : public WindowFixture {
protected:
    void SetUp() override;

    // Presses a button or triggers the menu's view item and answers the preview: every page
    // generated, read as lines (texts of one height joined by " | "). Empty when no preview
    // opened (or the report is empty); the window is made active again afterwards.
    QStringList visualiza(QObject* comando = nullptr);
    // The same for a preview that aciona opens (a key, a click).
    QStringList visualizaPor(const std::function<void()>& aciona);
    // Presses "&Imprime" with the printer writing a PDF file; true when the file was written.
    bool imprime();
    // Codes staged under key 1, in the order they were written.
    QList<qint64> preparados();
    ConsumoLayouts::RunTimeComponents componentes(const char* layout);
    void periodo(const QDate& inicio, const QDate& fim);
    void lista(const QString& texto);

    QTemporaryDir pasta;
    QString pdf;
    // Previews that opened during visualiza.
    int previews = 0;
};
