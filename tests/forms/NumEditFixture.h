#pragma once

#include "forms/Beep.h"
#include "forms/NumEdit.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// A shown, active window with a numeric edit and a plain edit to move the focus to. Beeps are
// counted instead of sounded.
class NumEditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        forms::setBeepHook([this] { ++beeps; });
        window.resize(300, 100);
        edit = new TNumEdit(&window);
        edit->setGeometry(10, 10, 150, 21);
        other = new QLineEdit(&window);
        other->setGeometry(10, 40, 150, 21);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        other->setFocus(Qt::TabFocusReason);
    }
    void TearDown() override { forms::setBeepHook(nullptr); }

    void enterEdit() { edit->setFocus(Qt::TabFocusReason); }
    void leaveEdit() { other->setFocus(Qt::TabFocusReason); }

    // Types keys into the edit: '\b' Backspace, '\x03' Ctrl+C, '\x16' Ctrl+V, '\x18' Ctrl+X,
    // '\r' Enter, '\x1b' Escape; any other character as itself.
    void type(const std::string& keys) {
        for (char key : keys) {
            switch (key) {
            case '\x03':
                QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
                break;
            case '\x16':
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                break;
            case '\x18':
                QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
                break;
            default:
                QTest::keyClick(edit, key);
            }
        }
    }

    int beeps = 0;
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};
