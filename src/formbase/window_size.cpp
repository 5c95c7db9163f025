// Window size of the forms (see window_size.h).
#include "formbase/window_size.h"

#include <filesystem>

#include <QMdiSubWindow>
#include <QWidget>

#include "app_core/folder_paths.h"

namespace formbase {

bool maximizedByMarker(const std::string& programFolder) {
  return app_core::markerExists(programFolder, "maxk");
}

// The widget whose state and flags count: the sub-window only when it is the form's direct parent,
// else the top-level window, which is the form itself when it has no parent.
QWidget* frameOf(QWidget* form) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub;
  return form->window();
}

void openMaximized(QWidget* form) {
  QWidget* w = frameOf(form);
  w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void backToNormalSize(QWidget* form) {
  QWidget* w = frameOf(form);
  // Clears the maximized bit alone, so a window that is also minimized stays minimized.
  if (w->windowState() & Qt::WindowMaximized) w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
}

void withoutMaximizeButton(QWidget* form) {
  QWidget* w = frameOf(form);
  // Naming the hints replaces the default title bar, which offers every button.
  const Qt::WindowFlags kind = w->windowFlags() & Qt::WindowType_Mask;
  const Qt::WindowFlags wanted = kind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
  // Setting window flags hides a visible window, so equal flags leave it alone.
  if (w->windowFlags() == wanted) return;
  // Read before the flags change, since afterwards the window is hidden either way.
  const bool shown = w->isVisible();
  w->setWindowFlags(wanted);
  if (shown) w->show();
}

}  // namespace formbase
