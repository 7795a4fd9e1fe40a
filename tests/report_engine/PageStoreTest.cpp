#include "platform/report/PageStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform::report;

namespace {
Page sample(int number, const QImage& logo) {
    Page page;
    page.number = number;
    page.width = 210;
    page.height = 297;
    page.rects.push_back({1.5f, 2.25f, 30, 4, 0xffc0c0c0, 0xff000000, 0.5f});
    page.pictures.push_back({6.35f, 6.35f, 40, 12, logo});
    page.lines.push_back({0, 17.5f, 197.3f, 17.5f, 0.75f, 0xff000000});
    const QString texts[] = {QString(), QStringLiteral("MANUTENÇÃO PREDIAL"),
                             QStringLiteral("Página %1").arg(number), QString(300, QChar(u'ç'))};
    float y = 60;
    for (const QString& text : texts)
        page.texts.push_back({7.15f, y += 3.2f, 47.9f, 2.8f, text, FontId(number % 7)});
    page.links.push_back({6.35f, 63.2f, 197.3f, 3.7f,
                          QVariantMap{{QStringLiteral("CODIGO_FAMILIA"), qint64(number)},
                                      {QStringLiteral("NOME_FAMILIA"), texts[1]}}});
    page.links.push_back({6.35f, 70, 197.3f, 3.7f, QVariantMap{}});
    return page;
}

void expectSame(const Page& a, const Page& b) {
    EXPECT_EQ(a.number, b.number);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    ASSERT_EQ(a.rects.size(), b.rects.size());
    EXPECT_EQ(a.rects[0].rect(), b.rects[0].rect());
    EXPECT_EQ(a.rects[0].fill, b.rects[0].fill);
    ASSERT_EQ(a.pictures.size(), b.pictures.size());
    EXPECT_EQ(a.pictures[0].rect(), b.pictures[0].rect());
    EXPECT_EQ(a.pictures[0].image, b.pictures[0].image);
    ASSERT_EQ(a.lines.size(), b.lines.size());
    EXPECT_EQ(a.lines[0].y2, b.lines[0].y2);
    ASSERT_EQ(a.texts.size(), b.texts.size());
    for (std::size_t i = 0; i < a.texts.size(); ++i) {
        EXPECT_EQ(a.texts[i].rect(), b.texts[i].rect());
        EXPECT_EQ(a.texts[i].text, b.texts[i].text);
        EXPECT_EQ(a.texts[i].font, b.texts[i].font);
    }
    ASSERT_EQ(a.links.size(), b.links.size());
    for (std::size_t i = 0; i < a.links.size(); ++i) {
        EXPECT_EQ(a.links[i].rect(), b.links[i].rect());
        EXPECT_EQ(a.links[i].keys, b.links[i].keys);
    }
}
} // namespace

// Thousands of pages: each one reads back as it was stored, early ones as readily as the
// last, while the memory held stays that of a few pages and one copy of the logo.
TEST(PageStoreTest, PagesReadBackWholeInBoundedMemory) {
    QImage logo(400, 120, QImage::Format_ARGB32);
    logo.fill(Qt::darkBlue);
    PageStore store;
    constexpr int kPages = 3000;
    for (int number = 1; number <= kPages; ++number)
        store.append(sample(number, logo));

    ASSERT_EQ(store.count(), kPages);
    for (int index : {0, kPages - 1, 1, 1234, 0})
        expectSame(*store.page(index), sample(index + 1, logo));
    EXPECT_EQ(store.page(-1), nullptr);
    EXPECT_EQ(store.page(kPages), nullptr);
    EXPECT_EQ(store.page(7)->pictures[0].image.cacheKey(), logo.cacheKey());
    EXPECT_LT(store.memoryUse(), logo.sizeInBytes() + 200 * 1024);

    store.clear();
    EXPECT_EQ(store.count(), 0);
    EXPECT_EQ(store.page(0), nullptr);
}

// The pages' file has no name in the temporary folder, so a process killed while it holds
// pages leaves nothing there; the pages still read back from it.
TEST(PageStoreTest, ThePagesFileHasNoNameToLeaveBehind) {
    QTemporaryDir temporaria;
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
    {
        PageStore store;
        for (int number = 1; number <= 20; ++number)
            store.append(sample(number, QImage()));
        EXPECT_EQ(
            QDir(temporaria.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList());
        expectSame(*store.page(0), sample(1, QImage()));
    }
    if (saved.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", saved);
}
