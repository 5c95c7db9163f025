// The tests' UserIo: records every text in order, by kind and with its title and icon, and
// answers keys and questions from scripts.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app_core/user_io.h"

namespace testing_io {

enum class MessageKind { Transient, WaitKey, Box, YesNo };

// A recorded text, with the few queries the form tests ask of what a form said.
struct Text : std::string {
  using std::string::string;
  Text(std::string s) : std::string(std::move(s)) {}
  bool contains(std::string_view part) const { return find(part) != npos; }
  long indexOf(std::string_view part) const { return find(part) == npos ? -1 : long(find(part)); }
  bool startsWith(std::string_view head) const { return starts_with(head); }
  bool endsWith(std::string_view tail) const { return ends_with(tail); }
  const std::string& toStdString() const { return *this; }
};

struct Message {
  MessageKind kind = MessageKind::Box;
  Text text;
  std::string title;
  app_core::Icon icon = app_core::Icon::None;
  bool defaultNo = false;  // a question with No preselected
};

class RecordingIo : public app_core::UserIo {
 public:
  std::vector<std::string> shown;     // transient texts, in order
  std::vector<std::string> waited;    // texts that waited for a key
  std::vector<std::string> noticed;   // notices that stay for a time (also in `shown`); no time passes
  std::vector<std::string> messages;  // message boxes
  std::vector<std::string> questions;
  std::vector<std::string> titles;    // the questions' titles
  std::vector<std::string> stuffed;
  std::vector<std::string> all;       // every text of every kind, in order
  std::vector<Message> seen;          // every message with its kind, title and icon, in order
  std::deque<std::string> keys;       // answers to showAndWait (" " when empty)
  std::deque<bool> answers;           // answers to askYesNo
  bool yes = false;                   // the answer once `answers` is empty
  std::function<std::string(const std::string&)> holding;  // answers formHolding; empty: no form

  void show(const std::string& text) override {
    shown.push_back(text);
    record(MessageKind::Transient, text);
  }
  void showFor(const std::string& text, std::chrono::milliseconds) override {
    show(text);
    noticed.push_back(text);
  }
  std::string showAndWait(const std::string& text) override {
    waited.push_back(text);
    record(MessageKind::WaitKey, text);
    if (keys.empty()) return " ";
    std::string k = keys.front();
    keys.pop_front();
    return k;
  }
  void message(const std::string& text, const std::string& title, app_core::Icon icon) override {
    messages.push_back(text);
    record(MessageKind::Box, text, title, icon);
  }
  bool askYesNo(const std::string& text, const std::string& title, app_core::Icon icon, bool defaultNo) override {
    questions.push_back(text);
    titles.push_back(title);
    record(MessageKind::YesNo, text, title, icon, defaultNo);
    if (answers.empty()) return yes;
    bool a = answers.front();
    answers.pop_front();
    return a;
  }
  void clear() override { all.push_back("<clear>"); }
  void stuffKey(const std::string& key) override { stuffed.push_back(key); }
  std::string formHolding(const std::string& tablePath) const override {
    return holding ? holding(tablePath) : std::string();
  }

  bool saw(const std::string& text) const { return indexOf(text) >= 0; }
  // A message whose text holds `part`.
  bool sawPart(const std::string& part) const {
    for (const Message& m : seen)
      if (m.text.contains(part)) return true;
    return false;
  }
  // Index of the first text equal to `text` in `all`, or -1.
  int indexOf(const std::string& text) const {
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] == text) return int(i);
    return -1;
  }
  const Message* last() const { return seen.empty() ? nullptr : &seen.back(); }
  // Forgets what was said so far, keeping the answers to come: a test listens from here on.
  RecordingIo& fromNow() {
    RecordingIo fresh;
    fresh.keys = keys;
    fresh.answers = answers;
    fresh.yes = yes;
    fresh.holding = holding;
    return *this = fresh;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const Message& m : seen) t.push_back(m.text);
    return t;
  }

 private:
  void record(MessageKind kind, const std::string& text, const std::string& title = {},
              app_core::Icon icon = app_core::Icon::None, bool defaultNo = false) {
    seen.push_back({kind, text, title, icon, defaultNo});
    all.push_back(text);
  }
};

}  // namespace testing_io
