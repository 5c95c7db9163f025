// Where the program's windows open and what comes back when they close. A dialog, picker, record
// dialog or browse window opens centred on the window it was opened from (its parent: a form in a
// sub-window of the main window stands for that sub-window), within the screen's free area and
// never larger than it; when it closes, the window it was opened from is the active one again,
// with the keyboard focus in the box that had it. One watcher does this for every window.
#pragma once

class QRect;
class QWidget;

namespace formbase {

// The area `opener` shows on the screen: its sub-window of the main window, or its window.
QRect openerArea(const QWidget* opener);
// Fits `window` into the screen's free area and centres it on `opener`'s area (the screen's
// centre without one). Before the window is shown, or after.
void placeOver(QWidget* window, const QWidget* opener);
// Installs the watcher, once: the main window and the form bases call it.
void watchWindowPlacement();

}  // namespace formbase
