// ALT+F1 ends the program at once, in every window, menu and dialog, without a question and
// without committing any open form's buffered changes.
#pragma once

class QKeyEvent;

namespace platform {

// Installs the binding on the application (once; later calls do nothing). Needs a QApplication.
void installQuitKey();
// True for the quit key; the message window lets it through while it waits.
bool isQuitKey(const QKeyEvent& event);

}  // namespace platform
