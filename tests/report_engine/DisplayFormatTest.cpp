/*
 * Checks how DisplayFormat turns numbers and dates into text by a mask, and which text comes out
 * when the mask is empty or does not suit the value. formatNumber and formatDateTime are tested
 * directly, and formatValue through the Variant's type.
 */
#include "platform/report/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace platform::report;
using platform::db::Variant;

TEST(DisplayFormat, NumberMasksFollowTheRegionalSettings) {
    struct Case {
        double value;
        const char* mask;
        const char* expected;
    };
    // Semicolons separate the sections for positive, negative and zero values. The value 2.675 is
    // stored slightly below that number, so rounding its exact binary value would give 2,67; the
    // expected 2,68 follows the decimal digits.
    const Case cases[] = {
        {1234.56, "#,0.00;-#,0.00", "1.234,56"},
        {-1234.56, "#,0.00;-#,0.00", "-1.234,56"},
        {1234567.891, "#,0.000;-#,0.000", "1.234.567,891"},
        {-0.5, "#,0.000;-#,0.000", "-0,500"},
        {0, "#,0.00;-#,0.00", "0,00"},
        {-0.001, "#,0.00;-#,0.00", "0,00"}, // rounds to zero: no minus sign
        {2.675, "#,0.00;-#,0.00", "2,68"},  // half away from zero, as printed
        {-2.675, "#,0.00;-#,0.00", "-2,68"},
        {999.995, "#,0.00;-#,0.00", "1.000,00"}, // carry into a new thousands group
        {0.1 + 0.2, "#,0.00;-#,0.00", "0,30"},
        {12.5, "0.00", "12,50"},
        {-12.5, "0.00", "-12,50"}, // one section: minus sign added
        {1234.5, "#,0.##", "1.234,5"},
        {7, "#,0.##", "7"},
        {0, "#,0.00;-#,0.00;'zero'", "zero"},
        {5, "'R$ '#,0.00", "R$ 5,00"},
        {123456789012.0, "#,0", "123.456.789.012"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisplayFormat::formatNumber(c.value, QString::fromUtf8(c.mask)),
                  QString::fromUtf8(c.expected))
            << c.value << " " << c.mask;
}

TEST(DisplayFormat, DateMasksAndDefaultTexts) {
    const double day = 45366.0; // 15/03/2024
    // 13:07 is minute 787 of the day's 1440.
    const double dayAndTime = day + (13 * 60 + 7) / 1440.0;
    EXPECT_EQ(DisplayFormat::formatDateTime(day, "dd/mm/yyyy"), "15/03/2024");
    EXPECT_EQ(DisplayFormat::formatDateTime(dayAndTime, "dd/mm/yyyy hh:nn"), "15/03/2024 13:07");
    // After hours "mm" means minutes, while in "dd/mm" it means the month; "nn" also gives
    // minutes.
    EXPECT_EQ(DisplayFormat::formatDateTime(dayAndTime, "hh:mm"), "13:07");
    EXPECT_EQ(DisplayFormat::formatDateTime(day, "d/m/yy"), "15/3/24");

    EXPECT_EQ(DisplayFormat::formatValue(Variant::dateTime(day), {}), "15/03/2024");
    // With an empty mask the time is added only when the day count has a fraction.
    EXPECT_EQ(DisplayFormat::formatValue(Variant::dateTime(dayAndTime), {}), "15/03/2024 13:07:00");
    EXPECT_EQ(DisplayFormat::formatValue(Variant::dateTime(day), "dd/mm/yyyy"), "15/03/2024");
    // A date echoed back by the server as a plain day number.
    EXPECT_EQ(DisplayFormat::formatValue(Variant(day), "dd/mm/yyyy"), "15/03/2024");
    EXPECT_EQ(DisplayFormat::formatValue(Variant(-1234.5), "#,0.00;-#,0.00"), "-1.234,50");
    // The mask decides the decimals, so an integer gets them too.
    EXPECT_EQ(DisplayFormat::formatValue(Variant(42), "#,0.00;-#,0.00"), "42,00");
    EXPECT_EQ(DisplayFormat::formatValue(Variant::null(), "#,0.00;-#,0.00"), "");
    // Text that is not a number passes through a number mask unchanged.
    EXPECT_EQ(DisplayFormat::formatValue(Variant("abc"), "#,0.00"), "abc");
}
