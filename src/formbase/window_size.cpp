// Window size of the forms (see window_size.h).
#include "formbase/window_size.h"

#include <filesystem>

#include <QMdiSubWindow>
#include <QWidget>

#include "data/catalogue.h"
#include "formbase/form_context.h"

namespace formbase {

bool maximizedByMarker(const std::string& programFolder) {
  std::error_code ec;
  return std::filesystem::exists(joinFolder(programFolder, std::string("maxk") + data::kMarkerExtension), ec);
}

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
  if (w->windowState() & Qt::WindowMaximized) w->setWindowState(w->windowState() & ~Qt::WindowMaximized);
}

}  // namespace formbase
