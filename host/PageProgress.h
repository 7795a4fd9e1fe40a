#pragma once

#include <QObject>

// Tells on standard error how far the report's page generation has got: on a terminal one line
// rewritten in place, otherwise a line for the first page and every 50th.
class PageProgress : public QObject {
    Q_OBJECT
public:
    explicit PageProgress(QObject* owner = nullptr);

    // Follows every layout of the window (the module's reports announce each page they produce).
    void follow(QObject* window);
    // Ends the line of a terminal; says how many pages were produced.
    void finish();
    int pages() const { return m_pages; }

public slots:
    void pageGenerated(int number);

private:
    bool m_terminal;
    int m_pages = 0;
};
