// Caps Lock through XkbLockModifiers on the program's own X connection.
#include "platform/caps_lock.h"

#include <QGuiApplication>
#include <cstdlib>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// Under another platform plugin (offscreen tests, Wayland) a DISPLAY may still be set; the
// keyboard the user types on is not that display's, so leave it.
Display* openUsersDisplay() {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return nullptr;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return nullptr;
  return XOpenDisplay(name);
}

bool setOnDisplay(bool on) {
  Display* display = openUsersDisplay();
  if (!display) return false;
  const Bool done = XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XFlush(display);
  XCloseDisplay(display);
  return done == True;
}

std::optional<bool> readFromDisplay() {
  Display* display = openUsersDisplay();
  if (!display) return std::nullopt;
  XkbStateRec state{};
  std::optional<bool> out;
  if (XkbGetState(display, XkbUseCoreKbd, &state) == Success) out = (state.locked_mods & LockMask) != 0;
  XCloseDisplay(display);
  return out;
}

CapsLockKeyboard& keyboard() {
  static CapsLockKeyboard k;
  return k;
}

std::optional<bool>& foundAtStart() {
  static std::optional<bool> state;
  return state;
}

}  // namespace

bool setCapsLock(bool on) { return keyboard().set ? keyboard().set(on) : setOnDisplay(on); }

std::optional<bool> capsLockState() { return keyboard().read ? keyboard().read() : readFromDisplay(); }

void rememberCapsLock() { foundAtStart() = capsLockState(); }

void restoreCapsLock() {
  const std::optional<bool> found = foundAtStart();
  if (!found) return;
  if (capsLockState() != found) setCapsLock(*found);
}

void useCapsLockKeyboard(CapsLockKeyboard k) { keyboard() = std::move(k); }

}  // namespace platform
