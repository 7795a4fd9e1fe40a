/*
 * Fills a RowStore one cell at a time, closes each row with endRow, and then reads cells back by
 * row and column. The store's width comes from the constructor or reset, and endRow holds every
 * row to it. Row numbers stay absolute: after releaseBefore drops the early rows, the later ones
 * keep their numbers, and a read outside the held rows gives a null value instead of an error. The
 * last test watches memoryUse while rows pass through, with and without release.
 */
#include "platform/db/RowStore.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using namespace platform::db;

namespace {

// One value of every tag, with the extremes of the narrow widths and the whole numbers that
// floating tags keep short.
std::vector<Variant> everyTag() {
    // The blob is built with an explicit length of 4, since its third byte is a NUL that would
    // otherwise end it after "BM". The literal 9007199254740993.0 is 2^53 + 1, which a double
    // cannot hold; it becomes 2^53, so the stored value is exactly 2^55.
    return {Variant(),
            Variant::null(),
            Variant::byte(255),
            Variant::int16(-32768),
            Variant(std::numeric_limits<int>::min()),
            Variant(std::numeric_limits<std::int64_t>::min()),
            Variant(std::int64_t{1} << 53),
            Variant::single(0.1f),
            Variant::single(-7.0f),
            Variant(-1234.5678),
            Variant(-3.0),
            Variant(-0.0),
            Variant(1e300),
            Variant(9007199254740993.0 * 4),
            Variant::currency(10.25),
            Variant::dateTime(45500.75),
            Variant::dateTime(45500),
            Variant(QStringLiteral("Açúcar cristal")),
            Variant::wideString(QStringLiteral("Ação")),
            Variant(true),
            Variant(QByteArray("BM\0\x01", 4)),
            Variant(QString())};
}

} // namespace

TEST(RowStore, ValuesReadBackWithTheirTags) {
    const std::vector<Variant> values = everyTag();
    RowStore rows(static_cast<int>(values.size()));
    // The same values go in twice, so reading row 1 also proves that cells are found past a first
    // row of mixed tags.
    for (int row = 0; row < 2; ++row) {
        for (const Variant& value : values)
            rows.add(value);
        rows.endRow();
    }
    ASSERT_EQ(rows.rowCount(), 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < static_cast<int>(values.size()); ++column) {
            const Variant read = rows.value(row, column);
            // Equality alone would not catch a lost tag, because Variant(3) equals Variant(3.0).
            // The type and the machine text are therefore compared as well.
            EXPECT_EQ(read.type(), values[column].type()) << column;
            EXPECT_EQ(read, values[column]) << column;
            EXPECT_EQ(read.toMachineString(), values[column].toMachineString()) << column;
        }
    // Row 2 and the column after the last are each one step past the end; both read as null.
    EXPECT_TRUE(rows.value(2, 0).isNull());
    EXPECT_TRUE(rows.value(0, static_cast<int>(values.size())).isNull());
}

TEST(RowStore, TextsFromTheDriverAndEditsOfOneCell) {
    RowStore rows(3);
    const QByteArray name = QStringLiteral("Óleo de soja").toUtf8();
    for (int row = 0; row < 3; ++row) {
        rows.add(Variant(row));
        // The length counts UTF-8 bytes, not characters: the 12 characters of this name take 13
        // bytes because of the accented letter.
        rows.addText(name.constData(), name.size());
        rows.add(Variant::dateTime(45000 + row));
        rows.endRow();
    }
    // The three rows hold the same text here, so the edit of row 1 must leave rows 0 and 2 with
    // the old one.
    rows.setValue(1, 1, Variant(QStringLiteral("local")));
    // The cell changes its tag as well as its value, from integer to null, and its neighbour in
    // column 2 must still read back as the date 45001.
    rows.setValue(1, 0, Variant::null());
    EXPECT_EQ(rows.value(0, 1).toString(), QStringLiteral("Óleo de soja"));
    EXPECT_EQ(rows.value(1, 1).toString(), QStringLiteral("local"));
    EXPECT_TRUE(rows.value(1, 0).isNull());
    EXPECT_EQ(rows.value(1, 2), Variant::dateTime(45001));
    EXPECT_EQ(rows.value(2, 1).toString(), QStringLiteral("Óleo de soja"));
    EXPECT_EQ(rows.value(2, 0).toInt(), 2);
    // reset drops the rows and also sets a new width, here from 3 columns to 1.
    rows.reset(1);
    EXPECT_EQ(rows.rowCount(), 0);
    EXPECT_EQ(rows.columnCount(), 1);
}

TEST(RowStore, ARowOfTheWrongWidthIsRefused) {
    RowStore rows(2);
    rows.add(Variant(1));
    // One cell was added to a row of two. The mismatch is raised when the row is closed, not by
    // add.
    EXPECT_THROW(rows.endRow(), std::logic_error);
}

TEST(RowStore, ManyTextsReadBackAfterThePoolGrows) {
    RowStore rows(2);
    // Column 0 takes 1000 different texts, each three times (row 2500 holds "Documento 500"),
    // while column 1 repeats a single one. New and repeated texts thus alternate while the pool
    // grows.
    for (int row = 0; row < 3000; ++row) {
        rows.add(Variant(QStringLiteral("Documento %1").arg(row % 1000)));
        rows.add(Variant(QStringLiteral("Fixo")));
        rows.endRow();
    }
    for (int row = 0; row < 3000; row += 7) {
        EXPECT_EQ(rows.value(row, 0).toString(), QStringLiteral("Documento %1").arg(row % 1000));
        EXPECT_EQ(rows.value(row, 1).toString(), QStringLiteral("Fixo"));
    }
}

// A reader 100 rows behind the last row fetched, as a report reads ahead of its current row:
// the store holds a few blocks and two generations of texts, however many rows pass.
TEST(RowStore, RowsReleasedBehindAReaderKeepMemoryBounded) {
    constexpr int kRows = 200000;
    // Runs the same load with or without release and returns the highest memory use seen after any
    // row, so the two results differ only by the release.
    const auto fill = [](RowStore& rows, bool release) {
        std::size_t most = 0;
        for (int row = 0; row < kRows; ++row) {
            rows.add(Variant(QStringLiteral("Documento %1").arg(row)));
            rows.add(Variant(QStringLiteral("Fixo")));
            // Every fiftieth row puts a blob in a column of integers, so blobs are released along
            // with the texts.
            rows.add(row % 50 == 0 ? Variant(QByteArray::number(row)) : Variant(row));
            rows.endRow();
            // Keeps the current row and the 100 before it. During the first 100 rows the argument
            // is negative and there is nothing to release.
            if (release)
                rows.releaseBefore(row - 100);
            most = std::max(most, rows.memoryUse());
        }
        return most;
    };
    RowStore kept(3);
    RowStore rows(3);
    const std::size_t keptMost = fill(kept, false);
    const std::size_t most = fill(rows, true);
    EXPECT_LT(most, 8u << 20);
    // The fixed limit of 8 MiB would also pass if the whole load were small; the comparison with
    // the unreleased store shows that releasing makes the difference.
    EXPECT_GT(keptMost, 3 * most);

    // rowCount still includes the released rows. The last call was releaseBefore(199899), so rows
    // 199899 to 199999 remain, which is 101 rows.
    EXPECT_EQ(rows.rowCount(), kRows);
    EXPECT_EQ(rows.firstRow(), kRows - 101);
    EXPECT_EQ(rows.retainedRows(), 101);
    for (int row = rows.firstRow(); row < kRows; ++row) {
        EXPECT_EQ(rows.value(row, 0).toString(), QStringLiteral("Documento %1").arg(row));
        EXPECT_EQ(rows.value(row, 1).toString(), QStringLiteral("Fixo"));
        if (row % 50 == 0)
            EXPECT_EQ(rows.value(row, 2).toBlob(), QByteArray::number(row));
        else
            EXPECT_EQ(rows.value(row, 2).toInt(), row);
    }
    EXPECT_TRUE(rows.value(0, 0).isNull());
    EXPECT_TRUE(rows.value(rows.firstRow() - 1, 1).isNull());

    // Edits reach held rows only.
    rows.setValue(kRows - 1, 0, Variant(QStringLiteral("local")));
    // Writing to a released row is ignored without an exception, and the row still reads as null
    // below.
    rows.setValue(0, 0, Variant(QStringLiteral("perdida")));
    EXPECT_EQ(rows.value(kRows - 1, 0).toString(), QStringLiteral("local"));
    EXPECT_TRUE(rows.value(0, 0).isNull());

    rows.reset(3);
    // Numbering starts again at 0 after reset, even though rows had been released.
    EXPECT_EQ(rows.firstRow(), 0);
    EXPECT_EQ(rows.rowCount(), 0);
}
