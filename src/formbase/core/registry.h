// What the menu bars open or run, by action id: each subsystem folder offers one
// `registerAll(Registry&)` that adds its forms and programs, and the shell calls them in turn
// (no static self-registration: a static library would drop it). Every opener gets the same
// launch context: where the tables are, the user interface and the window it opens over.
//
//   void masters::registerAll(formbase::Registry& r) {
//     r.add("kvtown", [](const formbase::LaunchContext& c) { c.show(openKvtown(c.form)); });
//   }
#pragma once
#include <functional>
#include <map>
#include <string>

#include "formbase/core/form_context.h"

class QWidget;

namespace app_core {
class UserIo;
}

namespace formbase {

struct LaunchContext {
  FormContext form;                // the data and program folders, the owner's name
  app_core::UserIo* io = nullptr;  // messages of the programs without widgets
  QWidget* parent = nullptr;       // the window the form or dialog opens over
  // Puts a loaded form into the program's workspace (null: nothing is opened).
  std::function<void(QWidget*)> show;
  // Brings the open form of that object name to the front; false when none is open.
  std::function<bool(const std::string&)> raise;
  // The folder prefix a folder setting names ("cfv", "cfz"), read as the data folder is; a blank
  // or missing setting is the data folder. Null: the data folder.
  std::function<std::string(const char* setting)> settingFolder;
};

using Opener = std::function<void(const LaunchContext&)>;

// The opener of a form that is not modal: the open one of that object name comes to the front as
// it is; else `open(form context, parent)` makes one (a unique_ptr, null when it could not load)
// and the workspace shows it.
template <class Open>
Opener formOpener(std::string name, Open open) {
  return [name = std::move(name), open](const LaunchContext& c) {
    if (c.raise && c.raise(name)) return;
    if (auto form = open(c.form, c.parent); form && c.show) c.show(form.release());
  };
}

class Registry {
 public:
  void add(const std::string& id, Opener opener) { openers_[id] = std::move(opener); }
  bool has(const std::string& id) const { return openers_.count(id) != 0; }
  const Opener* find(const std::string& id) const {
    auto it = openers_.find(id);
    return it == openers_.end() ? nullptr : &it->second;
  }
  void remove(const std::string& id) { openers_.erase(id); }

 private:
  std::map<std::string, Opener> openers_;
};

}  // namespace formbase
