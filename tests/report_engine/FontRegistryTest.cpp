/*
 * Checks that FontRegistry resolves Arial to Liberation Sans and that its text widths, in
 * millimetres, agree with Qt's own metrics for the same font.
 */
#include "platform/report/FontRegistry.h"

#include <QFontMetricsF>
#include <QImage>
#include <gtest/gtest.h>

using namespace platform::report;

TEST(FontRegistry, ArialIsLiberationSansAndWidthsMatchTheFontsOwnMeasure) {
    EXPECT_EQ(FontRegistry::family("Arial"), "Liberation Sans");
    for (const Font& font : {Font{"Arial", 7}, Font{"Arial", 8, true}, Font{"Arial", 16, true}}) {
        const FontId id = FontRegistry::idOf(font);
        QImage reference(1, 1, QImage::Format_ARGB32);
        // QImage takes its resolution in dots per metre: 1200 / 0.0254 rounds to 47244. Advances
        // measured against it are in 1/1200 inch, hence the * 25.4 / 1200 below.
        reference.setDotsPerMeterX(qRound(1200 / 0.0254));
        reference.setDotsPerMeterY(qRound(1200 / 0.0254));
        const QFontMetricsF metrics(FontRegistry::qfont(id), &reference);
        // Figures are summed character by character, other texts measured whole and kept.
        for (const char* text : {"1.234.567,89", "-0,50", "11/11/2011 11:11", "100000", "1 - 1",
                                 "Consumo por Objeto de Custo", "AVATAR Tôrre", "AVATAR Tôrre"}) {
            const double expected =
                metrics.horizontalAdvance(QString::fromUtf8(text)) * 25.4 / 1200;
            // The last text comes twice, so its second width is the kept one.
            EXPECT_NEAR(FontRegistry::textWidth(id, QString::fromUtf8(text)), expected, 1e-6)
                << text << " " << font.size;
        }
    }
}
