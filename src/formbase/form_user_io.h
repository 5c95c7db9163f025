// The programs' way to the user (app_core::UserIo) through the form bases' messages, so that
// what a program without widgets says from inside a form goes where the form's own messages go
// (and to the tests' message sink). Texts are table bytes in code page 1252.
#pragma once
#include "app_core/user_io.h"

namespace formbase {

class FormUserIo : public app_core::UserIo {
 public:
  void show(const std::string& text) override;
  std::string showAndWait(const std::string& text) override;  // gives "" (the key is not read back)
  void showFor(const std::string& text, std::chrono::milliseconds time) override;
  void message(const std::string& text, const std::string& title, app_core::Icon icon) override;
  bool askYesNo(const std::string& text, const std::string& title, app_core::Icon icon, bool defaultNo) override;
  void clear() override;
  void stuffKey(const std::string& key) override;  // into the active window
};

}  // namespace formbase
