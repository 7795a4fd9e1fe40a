#pragma once

#include "forms/Beep.h"
#include "platform/ui/ExceptionRoute.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

// Shows a window and makes it the active one, so that focus and shortcuts work offscreen.
inline void showActive(QWidget& window) {
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

inline void pressEnter(QWidget* target = nullptr) {
    QTest::keyClick(target ? target : QApplication::focusWidget(), Qt::Key_Return);
}

// Records beeps, messages and errors that reach the application-wide handler.
class FormFixture : public ::testing::Test {
protected:
    void SetUp() override {
        forms::setBeepHook([this] { ++beeps; });
        platform::ui::setMessageHook(
            [this](platform::ui::MessageKind, const QString& text) { messages << text; });
        platform::ui::setExceptionHandler([this](QObject* sender, const std::exception& error) {
            errors << QString::fromUtf8(error.what());
            errorSenders << sender;
        });
    }
    void TearDown() override {
        forms::setBeepHook(nullptr);
        platform::ui::setMessageHook(nullptr);
        platform::ui::resetExceptionHandler();
    }

    int beeps = 0;
    QStringList messages;
    QStringList errors;
    QList<QObject*> errorSenders;
};
