// Switching the keyboard's Caps Lock on or off through the X keyboard extension. Only where the
// program runs on an X display; elsewhere (Wayland, headless) the keyboard is left alone.
// The state found at start is put back when the program ends, ALT+F1 included.
#pragma once
#include <functional>
#include <optional>

namespace platform {

// True when the lock was set; false when there is no X display to set it on.
bool setCapsLock(bool on);
// The lock's state; none without an X display.
std::optional<bool> capsLockState();

// Remembers the state at start; restoreCapsLock() sets it back if it was known and changed.
void rememberCapsLock();
void restoreCapsLock();

// Tests put a keyboard of their own in place of the display's.
struct CapsLockKeyboard {
  std::function<std::optional<bool>()> read;
  std::function<bool(bool)> set;
};
void useCapsLockKeyboard(CapsLockKeyboard keyboard);  // empty functions: the display's again

}  // namespace platform
