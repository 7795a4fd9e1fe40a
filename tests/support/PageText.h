#pragma once

#include "platform/report/Page.h"
#include "platform/report/PageGenerator.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

// Every page of the report, generated at once.
inline std::vector<platform::report::Page> generate(platform::report::Report& report) {
    std::vector<platform::report::Page> pages;
    platform::report::PageGenerator generator(report);
    while (auto page = generator.next())
        pages.push_back(std::move(*page));
    return pages;
}

// Where a text's baseline lies: a text shrunk to fit its box shares its line's baseline.
inline double baseline(const platform::report::TextItem& item) {
    return item.y + platform::report::FontRegistry::ascent(item.font);
}

// Texts of a generated page between two heights (page millimetres), read as lines: texts whose
// baselines agree within 0.05 mm, left to right, joined by " | ".
inline QStringList lines(const platform::report::Page& page, double from = -1e9, double to = 1e9) {
    std::vector<const platform::report::TextItem*> items;
    for (const auto& item : page.texts)
        if (item.y >= from - 1e-3 && item.y < to - 1e-3)
            items.push_back(&item);
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) {
        if (std::abs(baseline(*a) - baseline(*b)) > 0.05)
            return baseline(*a) < baseline(*b);
        return a->x < b->x;
    });
    QStringList out;
    double line = -1000;
    for (const auto* item : items) {
        if (out.isEmpty() || std::abs(baseline(*item) - line) > 0.05) {
            out << item->text;
            line = baseline(*item);
        } else {
            out.last() += QStringLiteral(" | ") + item->text;
        }
    }
    return out;
}

// The only text equal to text on the page; fails the test when there is not exactly one.
inline const platform::report::TextItem& only(const platform::report::Page& page,
                                              const QString& text) {
    const auto found = page.find(text);
    static const platform::report::TextItem none;
    EXPECT_EQ(found.size(), 1u) << text.toStdString();
    return found.size() == 1 ? *found.front() : none;
}
