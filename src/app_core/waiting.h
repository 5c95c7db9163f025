// A program that waits on something outside it (a web request) keeps the screen alive meanwhile:
// it calls whileWaiting() every few hundredths of a second, and the Qt program has that redraw its
// windows (the progress text stays painted, a window can be moved). Without a hook, nothing is
// done. Standard library only.
#pragma once
#include <functional>

namespace app_core {

// Set once by the program with a screen; empty: none.
void setWaitingHook(std::function<void()> hook);
void whileWaiting();

}  // namespace app_core
