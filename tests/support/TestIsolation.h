#pragma once

#include <QTemporaryDir>

// What keeps a test program off the machine it runs on and its tests off each other: a home,
// settings, data and cache folders of its own, an empty print system (CUPS asked at a socket
// that nothing serves, no default printer named), a UTF-8 character set whatever the locale,
// and between two tests no modal driver, window or deferred deletion left over from the first.
class TestIsolation {
public:
    // Sets the environment; before the QApplication, which reads part of it.
    TestIsolation();
    // Registers the clean-up after every test; after InitGoogleTest.
    static void separateTests();

    static QString cupsSocket();

private:
    QTemporaryDir folder;
};
