#pragma once

#include <QLineEdit>

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// A single-line edit that holds one number. While it has the focus the user edits a plain
// fixed-point text; while it has not, the control paints the number with the locale's thousands
// separators. Keystrokes are filtered, the decimal places are enforced while typing and an
// optional range is checked when the focus leaves. The number is never kept apart from the text.
//
// Events: OnEnter and OnExit when the focus enters and leaves (not when only the window is
// deactivated), OnOutOfRange when leaving is refused, OnKeyDown before a key is handled (set Key
// to 0 to consume it). Connect them through platform::ui::connectGuarded.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TNumEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment value);
    quint8 Decimals() const { return FDecimals; }
    void setDecimals(quint8 value);
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool value);
    double Value() const;
    void setValue(double value);

    // The number a text holds: its digits and first decimal separator, negative when the text
    // starts with "-". Never fails.
    static double ValueFromText(const QString& text);
    // Fixed point with exactly Decimals places, no grouping: what the user edits.
    QString editingForm(double value) const;
    // The editing form with thousands grouped when ShowSeparator is on: what is painted.
    QString displayForm(double value) const;

signals:
    void OnEnter();
    void OnExit();
    void OnOutOfRange();
    void OnKeyDown(int& Key, Qt::KeyboardModifiers Shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FilterKey(QChar& Key);
    void ToggleSign(QChar& Key);
    void PlaceDecimalSeparator(QChar& Key);
    void LimitDecimals(QChar& Key);
    void applyKey(QChar Key);
    bool IsInRange() const;

    void refuse(QChar& Key);
    int caret() const;
    bool wholeTextSelected() const;
    bool textFits() const;
    void paintDisplayFace();

    TAlignment FAlignment = taRightJustify;
    quint8 FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;

    // True between the enter and the exit processing; window activation does not change it.
    bool entered = false;
    // Set while the focus is put back after a refused exit, so that re-entering does nothing.
    bool refocusing = false;
    // Set when a click gave the focus: the click then selects all the text.
    bool selectOnClick = false;
};
