/*
 * Checks how a Variant turns into text, numbers and dates. Text uses a decimal comma and
 * day/month/year, and dates are day counts whose fraction is the time of day.
 */
#include "platform/db/Variant.h"

#include <gtest/gtest.h>

using platform::db::dateTimeFromDays;
using platform::db::daysFromDateTime;
using platform::db::Variant;
using platform::db::VarType;

TEST(Variant, TextFormsFollowTheModuleFormats) {
    struct Case {
        Variant value;
        const char* text;
    };
    const Case cases[] = {
        {Variant(), ""},
        {Variant::null(), ""},
        {Variant(42), "42"},
        {Variant(std::int64_t{-9000000000}), "-9000000000"},
        {Variant(1234.5), "1234,5"},
        {Variant(-0.25), "-0,25"},
        {Variant::dateTime(45000.0), "15/03/2023"},
        {Variant::dateTime(45000.5), "15/03/2023 12:00:00"},
        {Variant(true), "True"},
        {Variant(QStringLiteral("ação")), "ação"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.toString(), QString::fromUtf8(c.text)) << c.text;
}

TEST(Variant, DaysRoundTripThroughDateTime) {
    const QDateTime noonOnNewYear(QDate(2026, 1, 1), QTime(12, 0));
    const double days = daysFromDateTime(noonOnNewYear);
    // Day 0 is 30/12/1899, which makes 1 January 2026 day 46023; noon adds 0.5.
    EXPECT_DOUBLE_EQ(days, 46023.5);
    EXPECT_EQ(dateTimeFromDays(days), noonOnNewYear);
    EXPECT_EQ(dateTimeFromDays(0).date(), QDate(1899, 12, 30));
}

TEST(Variant, TagsAndConversions) {
    EXPECT_EQ(Variant(7).type(), VarType::Int32);
    EXPECT_EQ(Variant::byte(7).type(), VarType::Byte);
    EXPECT_EQ(Variant::currency(1.5).type(), VarType::Currency);
    EXPECT_TRUE(Variant::null().isNullOrEmpty());
    // Spaces around a number are ignored, and a comma is read as the decimal mark.
    EXPECT_EQ(Variant(QStringLiteral(" 12 ")).toInt64(), 12);
    EXPECT_EQ(Variant(QStringLiteral("12,5")).toDouble(), 12.5);
    // Conversion to an integer rounds; cutting off the fraction would give 2.
    EXPECT_EQ(Variant(2.6).toInt(), 3);
    EXPECT_EQ(Variant(3), Variant(3.0));
    EXPECT_NE(Variant::null(), Variant(0));
}
