#pragma once

#include "Page.h"

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QVariantMap>
#include <memory>

class QPainter;

namespace platform::report {

class ReportPages;

// The marked lines of a report's pages (Band::link, Page::links) offered to the user: over a
// line the pointer becomes a hand and the status says what choosing it does; the arrows move a
// line cursor through the lines, from page to page; a double click, or Enter on the cursor,
// emits activated with the line's keys. Whoever answers activated sets the hint: without one the
// lines are not offered at all. The viewer hands it the pointer and the keys, and paints it.
class ReportLinks : public QObject {
    Q_OBJECT
public:
    explicit ReportLinks(ReportPages& pages, QObject* parent = nullptr);

    QString hint() const { return m_hint; }
    void setHint(const QString& hint);
    // The hint while the pointer or the cursor is on a line; empty otherwise.
    QString status() const;

    // The line under the cursor, as an index into the shown page's links; -1 when none.
    int current() const { return m_current; }
    void setCurrent(int index);
    // The line under the pointer; -1 when none.
    int hover() const { return m_hover; }
    // Moves the cursor to the next or previous line, to the next or previous page at either
    // end; false when there is none.
    bool moveNext();
    bool movePrevious();
    // Puts the cursor on the first line whose text contains text (letter case and accents
    // ignored), generating pages as needed; false when no line does, SilentAbort when the
    // generation is stopped.
    bool find(const QString& text);
    // Emits activated for the cursor's line; false when there is none.
    bool activateCurrent();
    // What a line of the shown page reads.
    QString text(int index) const;

    // The pointer at a point of the page shown (millimetres): a move, press or double click; true
    // when it chose a line. left(): the pointer went away.
    bool pointer(QEvent::Type type, QPointF pagePoint);
    void left();
    // A key pressed over the page; true when it moved or chose a line. Over a page without
    // lines the keys are not taken.
    bool key(int key, Qt::KeyboardModifiers modifiers);
    // The page came into focus: from Tab or Shift+Tab the cursor starts on the first line.
    void focused(Qt::FocusReason reason);

    // Marks the cursor's line and the one under the pointer; origin and scale as the page is
    // drawn.
    void paint(QPainter& painter, QPointF origin, double scale) const;

signals:
    void activated(const QVariantMap& keys);
    void statusChanged(const QString& status);
    // The cursor or the line under the pointer changed: the page is painted again.
    void changed();
    // The cursor moved: a screen reader hears its line.
    void cursorMoved();

private:
    bool offered() const;
    std::shared_ptr<const Page> shown() const;
    int count() const;
    int linkAt(QPointF pagePoint) const;
    void setHover(int index);
    void pageChanged();
    void updateStatus();

    QPointer<ReportPages> m_pages;
    QString m_hint;
    int m_current = -1;
    int m_hover = -1;
    QString m_status;
};

} // namespace platform::report
