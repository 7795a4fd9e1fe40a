#include "NumEdit.h"

#include "Beep.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaMethod>
#include <QPainter>
#include <QStyleOptionFrame>
#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

namespace {

// QLineEdit keeps this many pixels between its contents rectangle and the text on each side.
constexpr int lineEditMargin = 2;

constexpr QChar ctrlC(3);
constexpr QChar backspaceKey(8);
constexpr QChar ctrlV(22);
constexpr QChar ctrlX(24);

QChar decimalSeparator() {
    return QLocale().decimalPoint().at(0);
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The character a key press types, as the keyboard would deliver it to an edit, or nothing for
// keys that only move, delete forward or trigger commands.
std::optional<QChar> typedCharacter(const QKeyEvent& event) {
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (event.key() == Qt::Key_Backspace)
        return ctrl ? QChar(127) : backspaceKey;
    if (event.matches(QKeySequence::Copy))
        return ctrlC;
    if (event.matches(QKeySequence::Paste))
        return ctrlV;
    if (event.matches(QKeySequence::Cut))
        return ctrlX;
    if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter)
        return QChar(13);
    if (event.key() == Qt::Key_Escape)
        return QChar(27);
    if (ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
        return QChar(event.key() - Qt::Key_A + 1);
    const QString text = event.text();
    if (!ctrl && !text.isEmpty() && text.at(0).isPrint())
        return text.at(0);
    return std::nullopt;
}

bool onlyZeros(const QString& text) {
    for (QChar c : text)
        if (c.isDigit() && c != QLatin1Char('0'))
            return false;
    return true;
}

QString fixedPoint(double value, int decimals, bool grouped) {
    QLocale locale;
    locale.setNumberOptions(grouped ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    QString text = locale.toString(value, 'f', decimals);
    // A value that rounds to zero is shown without a sign.
    if (text.startsWith(locale.negativeSign()) && onlyZeros(text))
        text.remove(0, locale.negativeSign().size());
    return text;
}

} // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TNumEdit::setAlignment(TAlignment value) {
    if (value == FAlignment)
        return;
    FAlignment = value;
    static constexpr Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    QLineEdit::setAlignment(horizontal[value] | Qt::AlignVCenter);
    if (hasFocus())
        selectAll();
}

void TNumEdit::setDecimals(quint8 value) {
    const double current = Value();
    FDecimals = value;
    setText(editingForm(current));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool value) {
    if (value == FShowSeparator)
        return;
    FShowSeparator = value;
    update();
}

double TNumEdit::Value() const {
    return ValueFromText(text());
}

void TNumEdit::setValue(double value) {
    setText(editingForm(value));
    if (hasFocus())
        selectAll();
    update();
}

double TNumEdit::ValueFromText(const QString& text) {
    const QChar separator = decimalSeparator();
    std::string digits = "0";
    bool hasSeparator = false;
    for (QChar c : text) {
        if (c == separator && !hasSeparator) {
            digits += '.';
            hasSeparator = true;
        } else if (isDigit(c)) {
            digits += char(c.unicode());
        }
    }
    double number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error == std::errc::result_out_of_range)
        number = std::numeric_limits<double>::max();
    if (digits != "0" && text.startsWith(QLatin1Char('-')))
        number = -number;
    return number;
}

QString TNumEdit::editingForm(double value) const {
    return fixedPoint(value, FDecimals, false);
}

QString TNumEdit::displayForm(double value) const {
    return fixedPoint(value, FDecimals, FShowSeparator);
}

// Keystrokes

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    emit OnKeyDown(key, event->modifiers());
    event->accept();
    if (key == 0)
        return;
    const std::optional<QChar> typed = typedCharacter(*event);
    if (!typed) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    QChar Key = *typed;
    FilterKey(Key);
    if (Key == QLatin1Char('-'))
        ToggleSign(Key);
    if (Key == decimalSeparator())
        PlaceDecimalSeparator(Key);
    if (!Key.isNull())
        LimitDecimals(Key);
    if (!Key.isNull())
        applyKey(Key);
}

void TNumEdit::FilterKey(QChar& Key) {
    if (Key == QLatin1Char(',') || Key == QLatin1Char('.'))
        Key = decimalSeparator();
    const bool allowed = Key == ctrlC || Key == backspaceKey || Key == ctrlV || Key == ctrlX ||
                         Key == QLatin1Char(',') || Key == QLatin1Char('-') ||
                         Key == QLatin1Char('.') || isDigit(Key);
    const bool beforeMinus =
        Value() < 0 && caret() == 0 && !hasSelectedText() && Key != QLatin1Char('-');
    const bool separatorWithoutDecimals = Key == decimalSeparator() && FDecimals == 0;
    if (!allowed || beforeMinus || separatorWithoutDecimals)
        refuse(Key);
}

void TNumEdit::ToggleSign(QChar& Key) {
    if (wholeTextSelected())
        return; // the edit replaces the selection with "-"
    const int oldCaret = caret();
    const int oldLength = text().length();
    const double current = Value();
    QString toggled = text();
    if (current > 0)
        toggled.prepend(QLatin1Char('-'));
    else if (current < 0)
        toggled.remove(0, 1);
    setText(toggled);
    setCursorPosition(std::max(0, oldCaret + int(toggled.length()) - oldLength));
    Key = QChar();
}

void TNumEdit::PlaceDecimalSeparator(QChar& Key) {
    const int separatorAt = text().indexOf(decimalSeparator());
    if (separatorAt >= 0 && !wholeTextSelected()) {
        setCursorPosition(separatorAt + 1);
        Key = QChar();
        return;
    }
    const int at = caret();
    if (!wholeTextSelected() && at + FDecimals < text().length()) {
        setText(text().left(at + FDecimals));
        setCursorPosition(at);
    }
}

void TNumEdit::LimitDecimals(QChar& Key) {
    const int separatorIndex = text().indexOf(decimalSeparator()) + 1; // 1-based, 0 when none
    if (separatorIndex == 0 || hasSelectedText())
        return;
    const int at = caret();
    const int length = text().length();
    if (at < separatorIndex || length - separatorIndex < FDecimals)
        return;
    if (at < length) {
        // Typing inside a full decimal part shifts the digits right and keeps their count.
        // Backspace and copying lengthen nothing, so they take no digit away.
        if (Key != backspaceKey && Key != ctrlC && Key != ctrlX) {
            setText(text().chopped(1));
            setCursorPosition(at);
        }
    } else if (Key != backspaceKey) {
        refuse(Key);
    }
}

void TNumEdit::applyKey(QChar Key) {
    const QString before = text();
    const int cursor = cursorPosition();
    const int selectedFrom = selectionStart();
    const int selectedLength = selectionLength();
    if (Key == backspaceKey)
        backspace();
    else if (Key == ctrlC)
        copy();
    else if (Key == ctrlV)
        paste();
    else if (Key == ctrlX)
        cut();
    else
        insert(QString(Key));
    if (textFits())
        return;
    // No horizontal scrolling: what does not fit the visible width is not typed.
    setText(before);
    if (selectedLength > 0)
        setSelection(selectedFrom, selectedLength);
    else
        setCursorPosition(cursor);
    forms::beep();
}

void TNumEdit::refuse(QChar& Key) {
    forms::beep();
    Key = QChar();
}

// The caret as the keystroke steps count it: the start of the selection when there is one.
int TNumEdit::caret() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const {
    return selectionLength() == text().length();
}

bool TNumEdit::textFits() const {
    if (!isVisible())
        return true;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    const int room = contents.width() - 2 * lineEditMargin;
    return fontMetrics().horizontalAdvance(text()) + 1 <= room; // + the caret
}

// Focus and mouse

void TNumEdit::focusInEvent(QFocusEvent* event) {
    const bool reactivated =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (refocusing || (entered && reactivated)) {
        QLineEdit::focusInEvent(event);
        return;
    }
    entered = true;
    setText(editingForm(Value()));
    QLineEdit::focusInEvent(event);
    emit OnEnter();
    selectAll();
    selectOnClick = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    const bool deactivated =
        event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason;
    if (!entered || deactivated) {
        QLineEdit::focusOutEvent(event);
        return;
    }
    if (!IsInRange()) {
        if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
            emit OnOutOfRange();
        else
            forms::beep();
        selectAll();
        refocusing = true;
        setFocus(Qt::OtherFocusReason);
        refocusing = false;
        entered = hasFocus();
        return;
    }
    entered = false;
    QLineEdit::focusOutEvent(event);
    update();
    emit OnExit();
}

bool TNumEdit::IsInRange() const {
    if (FMinValue == 0 && FMaxValue == 0)
        return true;
    const double current = Value();
    return FMinValue <= current && current <= FMaxValue;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnClick && event->button() == Qt::LeftButton)
        selectAll();
    selectOnClick = false;
}

// Painting

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus())
        QLineEdit::paintEvent(event);
    else
        paintDisplayFace();
}

// The number with its separators, placed as the edit's client area and margins dictate.
void TNumEdit::paintDisplayFace() {
    QPainter painter(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);

    const QRect client = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int inset = hasFrame() ? 1 : 0;
    const int marginX = textMargins().left() + lineEditMargin + inset;
    const QString shown = displayForm(Value());
    const QFontMetrics metrics(font());
    const int textWidth = metrics.horizontalAdvance(shown);
    int left = marginX;
    if (FAlignment == taRightJustify)
        left = client.width() - textWidth - marginX - 1;
    else if (FAlignment == taCenter)
        left = (client.width() - textWidth) / 2;
    // Vertically the number stands where the editing text stands, so the faces do not jump.
    const QRect lines = client.marginsRemoved(textMargins());
    const int top = lines.y() + (lines.height() - metrics.height() + 1) / 2;

    painter.fillRect(client, palette().brush(QPalette::Base));
    painter.setClipRect(client);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(client.left() + left, top + metrics.ascent(), shown);
}
