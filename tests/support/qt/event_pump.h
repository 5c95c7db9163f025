// Running the event loop in UI tests while they wait for what the program does next.
#pragma once
#include <functional>

namespace testsupport {

// Runs the event loop until `done` holds or `ms` have passed; gives `done()` at the end.
bool pumpUntil(const std::function<bool()>& done, int ms = 5000);
// Runs the event loop for `ms`.
void pump(int ms = 20);

}  // namespace testsupport
