// Sends what the program has drawn to the display at once, without running the event loop: a
// text painted while the program works reaches the screen before the work goes on. Nothing where
// there is no X display (offscreen tests).
#pragma once

namespace platform {

void flushToScreen();

}  // namespace platform
