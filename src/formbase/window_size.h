// Window size of the forms on the bases: the marker `maxk` in the program folder makes them open
// maximized; report selections (and the work code form) go back to normal size whenever they
// are activated. A form inside a sub-window of the main window sizes that sub-window.
#pragma once
#include <string>

class QWidget;

namespace formbase {

// True when the marker `maxk` exists in the program folder (empty: the current folder).
bool maximizedByMarker(const std::string& programFolder);
// The window that holds the form: its sub-window, or the form itself when it is a window.
QWidget* frameOf(QWidget* form);
void openMaximized(QWidget* form);
void backToNormalSize(QWidget* form);
// Takes the maximize button off the title bar of the window that holds the form.
void withoutMaximizeButton(QWidget* form);

}  // namespace formbase
