// Caps Lock through XkbLockModifiers on the program's own X connection.
#include "platform/caps_lock.h"

#include <QGuiApplication>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform {

bool setCapsLock(bool on) {
  // Under another platform plugin (offscreen tests, Wayland) a DISPLAY may still be set; the
  // keyboard the user types on is not that display's, so leave it.
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return false;
  Display* display = XOpenDisplay(name);
  if (!display) return false;
  const Bool done = XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XFlush(display);
  XCloseDisplay(display);
  return done == True;
}

}  // namespace platform
