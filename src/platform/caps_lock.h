// Switching the keyboard's Caps Lock on or off through the X keyboard extension. Only where the
// program runs on an X display; elsewhere (Wayland, headless) the keyboard is left alone.
#pragma once

namespace platform {

// True when the lock was set; false when there is no X display to set it on.
bool setCapsLock(bool on);

}  // namespace platform
