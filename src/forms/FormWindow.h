#pragma once

#include <QSize>

class QShowEvent;
class QWidget;

// Pieces shared by the base windows of the ERP.
namespace forms {

// The window font: "MS Sans Serif", 11 pixels high (any sans font where it is missing).
void applyFormFont(QWidget* form);
// Puts the toolbar strip at the top of the form; below it lies the client area.
void layOutToolBar(QWidget* form, QWidget* toolBar);
// Fills the client area with one widget, which then follows the window's size.
void setClientWidget(QWidget* form, QWidget* client);
// Sizes the client area; a window with a single border keeps that size.
void setClientSize(QWidget* form, QSize size, bool sizeable);
void centreOnScreen(QWidget* form);
// The form's own show (not the system's): centres it the first time and says whether its show
// handler runs.
bool ownShow(QWidget* form, const QShowEvent* event, bool& placed);
// Lets the toolkit finish what is pending (the window that opens this one finishes painting).
// User input waits, so that no action starts while a window is being built.
void processPendingMessages();

} // namespace forms
