// The one way the Qt program speaks to the user (app_core::UserIo): texts go to the message
// window, questions and errors to message boxes over the window it speaks for, and stuffed keys
// to that window.
#pragma once
#include <functional>

#include <QPointer>
#include <QWidget>

#include "app_core/user_io.h"

namespace platform {

class WidgetUserIo : public app_core::UserIo {
 public:
  // `window` parents the boxes and receives the stuffed keys (a form, the main window); null or
  // gone: the window the user works in.
  // `formHolding` names the program's form that holds a table open (see UserIo::formHolding).
  using FormHolding = std::function<std::string(const std::string& tablePath)>;
  explicit WidgetUserIo(QWidget* window = nullptr, FormHolding formHolding = {})
      : window_(window), formHolding_(std::move(formHolding)) {}

  void show(const std::string& text) override;
  std::string showAndWait(const std::string& text) override;
  void showFor(const std::string& text, std::chrono::milliseconds time) override;
  void message(const std::string& text, const std::string& title, app_core::Icon icon) override;
  bool askYesNo(const std::string& text, const std::string& title, app_core::Icon icon, bool defaultNo) override;
  void progress(long done, long total) override;
  void clear() override;
  void stuffKey(const std::string& key) override;  // "ALT+S", "F5", ...
  void whileWaiting() override;                    // the message window and the others redrawn
  std::string formHolding(const std::string& tablePath) const override {
    return formHolding_ ? formHolding_(tablePath) : std::string();
  }

 private:
  QWidget* window() const;

  QPointer<QWidget> window_;
  FormHolding formHolding_;
};

}  // namespace platform
