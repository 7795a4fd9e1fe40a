/*
 * Checks the face a numeric edit paints while it does not have the focus, by measuring pixels. The
 * edit is grabbed as an image, and inkOf reduces it to the first and last column that differ from
 * the background and the darkest colour found. The tests compare such measurements before and
 * after changing alignment, separator, value or enabled state, mostly against widths taken from
 * the edit's own font.
 */
#include "NumEditFixture.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Columns of the grabbed edit, inside its client area, that hold any ink of the number.
struct Ink {
    // Stays -1 when nothing was painted.
    int left = -1;
    int right = -1;
    // Starts at the lightest colour, so that darker ink takes its place.
    QColor darkest = Qt::white;
};

// Takes the contents rectangle from the style, which keeps the frame from being counted as ink.
QRect clientArea(const TNumEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.rect = edit.rect();
    option.lineWidth = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit);
    return edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
}

Ink inkOf(const TNumEdit& edit) {
    // The cast is there because grab is not const. Pixels are looked up by widget coordinates,
    // which needs one image pixel per widget pixel.
    const QImage image = const_cast<TNumEdit&>(edit).grab().toImage();
    const QRect client = clientArea(edit);
    const QColor base = edit.palette().color(QPalette::Base);
    Ink ink;
    // Columns are scanned from the left, so the first hit fixes left and the last one leaves its
    // column in right.
    for (int x = client.left(); x <= client.right(); ++x)
        for (int y = client.top(); y <= client.bottom(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel == base)
                continue;
            if (ink.left < 0)
                ink.left = x;
            ink.right = x;
            if (pixel.lightness() < ink.darkest.lightness())
                ink.darkest = pixel;
        }
    return ink;
}

class NumEditPaint : public NumEditFixture {
protected:
    // The base SetUp leaves the focus on the other edit, so this one paints 1.234,50 and not its
    // editing text.
    void SetUp() override {
        NumEditFixture::SetUp();
        edit->setValue(1234.5);
    }
    int textWidth() const {
        return edit->fontMetrics().horizontalAdvance(QStringLiteral("1.234,50"));
    }
    // The left margin of the display face: the edit's own margin plus one for the 3D frame.
    int marginX() const { return edit->textMargins().left() + 2 + 1; }
};

TEST_F(NumEditPaint, AlignmentsLandWhereTheMarginsPutThem) {
    const int width = clientArea(*edit).width();
    edit->setAlignment(taLeftJustify);
    const Ink left = inkOf(*edit);
    edit->setAlignment(taRightJustify);
    const Ink right = inkOf(*edit);
    edit->setAlignment(taCenter);
    const Ink centre = inkOf(*edit);

    ASSERT_GE(left.left, 0);
    const int leftEdge = clientArea(*edit).left() + marginX();
    EXPECT_GE(left.left, leftEdge);
    EXPECT_LE(left.left, leftEdge + 2); // the first glyph's bearing
    // Comparing two ink positions cancels the glyph's bearing. For example, with a width of 146, a
    // text of 50 and a margin of 3, right starts at 92 and centre at 48, so the differences are 89
    // and 45.
    EXPECT_EQ(right.left - left.left, (width - textWidth() - marginX() - 1) - marginX());
    EXPECT_EQ(centre.left - left.left, (width - textWidth()) / 2 - marginX());
}

TEST_F(NumEditPaint, UnfocusedFaceShowsTheSeparators) {
    const Ink grouped = inkOf(*edit);
    edit->setShowSeparator(false);
    const Ink plain = inkOf(*edit);
    const int dotWidth = edit->fontMetrics().horizontalAdvance(QStringLiteral("1.234,50")) -
                         edit->fontMetrics().horizontalAdvance(QStringLiteral("1234,50"));
    // Right-aligned, the dot widens the number to the left (glyphs may fall a pixel apart).
    EXPECT_NEAR(grouped.right, plain.right, 1);
    EXPECT_NEAR(plain.left - grouped.left, dotWidth, 1);
}

TEST_F(NumEditPaint, WritingValueUnfocusedRepaintsTheDisplayFace) {
    const Ink before = inkOf(*edit);
    edit->setValue(7);
    const Ink after = inkOf(*edit);
    EXPECT_NEAR(after.right, before.right, 1);
    // 7,00 is shorter than 1.234,50 and right-aligned, so the ink shrinks from the left.
    EXPECT_LT(after.right - after.left, before.right - before.left);
}

TEST_F(NumEditPaint, DisabledNumberIsGrey) {
    const QColor enabledText = edit->palette().color(QPalette::Active, QPalette::Text);
    const QColor greyText = edit->palette().color(QPalette::Disabled, QPalette::Text);
    // Keeps the limits below apart: with enabled text at lightness 0, grey must be at least 61, so
    // enabled ink ends at 40 and grey ink starts at 51.
    ASSERT_GT(greyText.lightness(), enabledText.lightness() + 60);

    // Smoothed glyph edges are lighter than the text colour, so the darkest pixel stands for it.
    EXPECT_LE(inkOf(*edit).darkest.lightness(), enabledText.lightness() + 40);
    edit->setEnabled(false);
    const Ink grey = inkOf(*edit);
    EXPECT_GE(grey.darkest.lightness(), greyText.lightness() - 10);
    EXPECT_LE(grey.darkest.lightness(), greyText.lightness() + 10);
}

} // namespace
