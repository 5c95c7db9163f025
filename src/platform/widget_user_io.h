// The data programs' way to the user (app_core::UserIo) in the Qt program: texts go to the message
// window, questions and errors to message boxes, and stuffed keys to the main window.
#pragma once
#include <QPointer>
#include <QWidget>

#include "app_core/user_io.h"

namespace platform {

class WidgetUserIo : public app_core::UserIo {
 public:
  // `window` parents the boxes and receives the stuffed keys (the main window).
  explicit WidgetUserIo(QWidget* window) : window_(window) {}

  void show(const std::string& text) override;
  std::string showAndWait(const std::string& text) override;
  void showFor(const std::string& text, std::chrono::milliseconds time) override;
  void message(const std::string& text, const std::string& title, app_core::Icon icon) override;
  bool askYesNo(const std::string& text, const std::string& title, app_core::Icon icon, bool defaultNo) override;
  void progress(long done, long total) override;
  void clear() override;
  void stuffKey(const std::string& key) override;  // "ALT+S", "F5", ...

 private:
  QPointer<QWidget> window_;
};

// While a program waits on the network, the message window and the other windows are redrawn
// (app_core/waiting.h). The Qt program calls it once at its start.
void keepScreenDrawnWhileWaiting();

}  // namespace platform
