// A UserIo for tests: records every text in order and answers keys and questions from scripts.
#pragma once
#include <deque>
#include <string>
#include <vector>

#include "app_core/user_io.h"

namespace testing_io {

class ScriptedIo : public app_core::UserIo {
 public:
  std::vector<std::string> shown;     // transient texts, in order
  std::vector<std::string> waited;    // texts that waited for a key
  std::vector<std::string> noticed;   // notices that stay for a time (also in `shown`); no time passes
  std::vector<std::string> messages;  // message boxes
  std::vector<std::string> questions;
  std::vector<std::string> titles;    // the questions' titles
  std::vector<std::string> stuffed;
  std::vector<std::string> all;       // every text of every kind, in order
  std::deque<std::string> keys;       // answers to showAndWait ("" when empty)
  std::deque<bool> answers;           // answers to askYesNo (No when empty)

  void show(const std::string& text) override {
    shown.push_back(text);
    all.push_back(text);
  }
  void showFor(const std::string& text, std::chrono::milliseconds) override {
    show(text);
    noticed.push_back(text);
  }
  std::string showAndWait(const std::string& text) override {
    waited.push_back(text);
    all.push_back(text);
    if (keys.empty()) return " ";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  void message(const std::string& text, const std::string&, app_core::Icon) override {
    messages.push_back(text);
    all.push_back(text);
  }
  bool askYesNo(const std::string& text, const std::string& title, app_core::Icon, bool) override {
    questions.push_back(text);
    titles.push_back(title);
    all.push_back(text);
    if (answers.empty()) return false;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void clear() override { all.push_back("<clear>"); }
  void stuffKey(const std::string& key) override { stuffed.push_back(key); }

  bool saw(const std::string& text) const {
    for (const auto& t : all)
      if (t == text) return true;
    return false;
  }
  // Index of the first text equal to `text` in `all`, or -1.
  int indexOf(const std::string& text) const {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == text) return int(i);
    return -1;
  }
};

}  // namespace testing_io
