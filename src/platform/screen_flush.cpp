// The X connection's output buffer, flushed (see screen_flush.h). Kept apart: Xlib's macros clash
// with Qt's names.
#include "platform/screen_flush.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

namespace platform {

void flushToScreen() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (x11 && x11->display()) XFlush(x11->display());
}

}  // namespace platform
