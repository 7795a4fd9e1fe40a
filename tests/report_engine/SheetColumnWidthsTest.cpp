#include "platform/report/SheetColumnWidths.h"

#include "platform/db/Variant.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace platform::report;
using platform::db::Variant;

// A value's width measured from its shape is the width of its text, under every mask the
// layouts use and for the values that change a text's length: signs, carries into a new
// group, zeros, optional decimals, dates in and out of four-digit years, names of months.
TEST(SheetColumnWidths, ValuesOfOneShapeAreMeasuredOnceAndAsWide) {
    const char* masks[] = {"#,0.00;-#,0.00",        "#,0.000;-#,0.000", "0.00",       "#,0.##",
                           "#,0.00;-#,0.00;'zero'", "'R$ '#,0.00",      "",           "dd/mm/yyyy",
                           "dd/mm/yyyy hh:nn",      "d/m/yy",           "dd/mmm/yyyy"};
    std::mt19937 random(7);
    std::vector<Variant> values = {Variant(0.0),
                                   Variant(-0.0),
                                   Variant(-0.001),
                                   Variant(999.995),
                                   Variant(-999.995),
                                   Variant(1e15),
                                   Variant(0.5),
                                   Variant(std::numeric_limits<double>::quiet_NaN()),
                                   Variant(std::numeric_limits<double>::infinity()),
                                   Variant(std::int64_t{-120}),
                                   Variant(7),
                                   Variant(0),
                                   Variant::dateTime(45366.25),
                                   Variant::dateTime(-400000),
                                   Variant::dateTime(3000000)};
    std::uniform_real_distribution<double> scale(-7, 9);
    for (int i = 0; i < 400; ++i) {
        const double magnitude = std::pow(10.0, scale(random));
        values.emplace_back(i % 2 ? magnitude : -magnitude);
        values.emplace_back(std::round(magnitude * 100) / 100);
        values.push_back(Variant::dateTime(std::fmod(magnitude, 60000)));
    }
    for (const QLocale& locale : {QLocale(QLocale::Portuguese, QLocale::Brazil),
                                  QLocale(QLocale::French, QLocale::France)}) {
        const QLocale previous;
        QLocale::setDefault(locale);
        for (const char* mask : masks) {
            SheetColumnWidths byShape;
            SheetColumnWidths byText;
            for (std::size_t i = 0; i < values.size(); ++i) {
                const int column = static_cast<int>(i % 3);
                byShape.noteValue(column, values[i], QString::fromLatin1(mask));
                byText.note(column, DisplayFormat::formatValue(values[i], mask), false, true,
                            false);
            }
            EXPECT_EQ(byShape.widths(), byText.widths())
                << mask << " " << locale.name().toStdString();
        }
        QLocale::setDefault(previous);
    }
}

// A value that differs from one measured before only in a sign or a section is measured again.
TEST(SheetColumnWidths, ASignOrAnotherSectionIsAnotherShape) {
    struct Case {
        Variant first;
        Variant second;
        const char* mask;
    };
    const Case cases[] = {
        {Variant(std::int64_t{120}), Variant(std::int64_t{-120}), ""},
        {Variant(1.25), Variant(-1.25), "#,0.00;-#,0.00"},
        {Variant(1.25), Variant(-1.25), "#,0.00;(#,0.00)"},
        {Variant(1.25), Variant(-1.25), "0.00"},
        {Variant(1.0), Variant(0.0), "#,0.00;-#,0.00;'zero'"},
    };
    for (const Case& c : cases) {
        SheetColumnWidths byShape;
        SheetColumnWidths byText;
        for (const Variant& value : {c.first, c.second}) {
            byShape.noteValue(0, value, QString::fromLatin1(c.mask));
            byText.note(0, DisplayFormat::formatValue(value, c.mask), false, true, false);
        }
        EXPECT_EQ(byShape.widths(), byText.widths()) << c.mask;
    }
}
