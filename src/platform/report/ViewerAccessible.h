#pragma once

#include <QAccessibleWidget>

namespace platform::report {

class ReportViewer;

// What a screen reader reads of the viewer: the page shown as text, its lines in reading order
// (PageLines), with the text cursor on the line the viewer's line cursor stands on.
class ViewerAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ViewerAccessible(ReportViewer* viewer);

    // Makes Qt build this interface for every viewer.
    static void install();
    // Tells a screen reader the line at the cursor, once it moved (or the page changed).
    static void announce(ReportViewer* viewer);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text kind) const override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    ReportViewer* viewer() const;
    // The page's lines joined by new lines, and where each line starts in it.
    QString pageText(std::vector<int>* starts = nullptr) const;
    int lineAt(int offset, const std::vector<int>& starts) const;
    int m_cursor = 0;
};

} // namespace platform::report
