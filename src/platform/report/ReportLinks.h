#pragma once

#include "Page.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class QPainter;

namespace platform::report {

class ReportViewer;

// The marked lines of a viewer's pages (Band::link, Page::links) offered to the user: over a
// line the pointer becomes a hand and the status says what choosing it does; the arrows move a
// line cursor through the lines, from page to page; a double click, or Enter on the cursor,
// emits activated with the line's keys. Whoever answers activated sets the hint: without one the
// lines are not offered at all.
class ReportLinks : public QObject {
    Q_OBJECT
public:
    explicit ReportLinks(ReportViewer& viewer);

    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    // The hint while the pointer or the cursor is on a line; empty otherwise.
    QString status() const;

    // The line under the cursor, as an index into the shown page's links; -1 when none.
    int current() const { return m_current; }
    void setCurrent(int index);
    // Moves the cursor to the next or previous line, to the next or previous page at either
    // end; false when there is none.
    bool moveNext();
    bool movePrevious();
    // Puts the cursor on the first line whose text contains text (letter case and accents
    // ignored), generating pages as needed; false when no line does.
    bool find(const QString& text);
    // Emits activated for the cursor's line; false when there is none.
    bool activateCurrent();
    // What a line of the shown page reads.
    QString text(int index) const;

    // Marks the cursor's line and the one under the pointer; origin and scale as the page is
    // drawn.
    void paint(QPainter& painter, QPointF origin, double scale) const;

signals:
    void activated(const QVariantMap& keys);
    void statusChanged(const QString& status);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offered() const;
    std::shared_ptr<const Page> shown() const;
    int count() const;
    int linkAt(QPointF viewportPoint) const;
    void setHover(int index);
    bool mouseEvent(QEvent* event);
    bool keyEvent(QEvent* event);
    void pageChanged();
    void updateStatus();

    QPointer<ReportViewer> m_viewer;
    QString m_hint;
    int m_current = -1;
    int m_hover = -1;
    QString m_status;
};

} // namespace platform::report
