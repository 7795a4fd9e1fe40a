#pragma once

#include <QWidget>
#include <gtest/gtest.h>

// A named child that must exist.
template <typename T> T* child(const QObject* parent, const char* name) {
    T* found = parent->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
