// The run's one registry, put together by the shell at start-up: each subsystem folder offers one
// `registerAll(Registry&)` that adds what it has, and the shell calls them in turn (no static
// self-registration: a static library would drop it, and a lower floor would reach back up).
//
// It holds the menu bars' openers by action id, typed sections of named items (the lookups'
// pickers, dispatchers, record forms and programs; a section per item type) and single hooks by
// type (the lookup runner, the log form's filter browse). The core knows none of those types:
// the folder that defines one files it here.
//
//   void masters::registerAll(formbase::Registry& r) {
//     r.add("kvtown", [](const formbase::LaunchContext& c) { c.show(openKvtown(c.form)); });
//   }
//   void maintenance::registerAll(formbase::Registry& r) { r.put("kbrmpop", kbrmpop()); }
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "formbase/core/form_context.h"

class QWidget;

namespace formbase {

struct LaunchContext {
  FormContext form;           // the data and program folders, the owner's name, the registry, the io
  QWidget* parent = nullptr;  // the window the form or dialog opens over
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
  // Openers: a second `add` of an id replaces the first.
  void add(const std::string& id, Opener opener) { openers_[id] = std::move(opener); }
  bool has(const std::string& id) const { return openers_.count(id) != 0; }
  const Opener* find(const std::string& id) const {
    auto it = openers_.find(id);
    return it == openers_.end() ? nullptr : &it->second;
  }
  void remove(const std::string& id) { openers_.erase(id); }

  // Named items of one type. A name already there keeps its first item (false); the pointers
  // handed out stay valid while the registry lives.
  template <class T>
  bool put(std::string name, T item) {
    return section<T>().try_emplace(std::move(name), std::move(item)).second;
  }
  template <class T>
  const T* get(std::string_view name) const {
    const Section<T>* s = findSection<T>();
    if (!s) return nullptr;
    auto it = s->find(name);
    return it == s->end() ? nullptr : &it->second;
  }
  // Every item of the type, by name.
  template <class T>
  std::vector<const T*> all() const {
    std::vector<const T*> out;
    if (const Section<T>* s = findSection<T>())
      for (const auto& [name, item] : *s) out.push_back(&item);
    return out;
  }

  // The one hook of a type; a second set replaces the first. Null until set.
  template <class T>
  void setHook(T hook) {
    hooks_[std::type_index(typeid(T))] = std::make_shared<T>(std::move(hook));
  }
  template <class T>
  const T* hook() const {
    auto it = hooks_.find(std::type_index(typeid(T)));
    return it == hooks_.end() ? nullptr : static_cast<const T*>(it->second.get());
  }

 private:
  template <class T>
  using Section = std::map<std::string, T, std::less<>>;

  template <class T>
  Section<T>& section() {
    std::shared_ptr<void>& s = sections_[std::type_index(typeid(T))];
    if (!s) s = std::make_shared<Section<T>>();
    return *static_cast<Section<T>*>(s.get());
  }
  template <class T>
  const Section<T>* findSection() const {
    auto it = sections_.find(std::type_index(typeid(T)));
    return it == sections_.end() ? nullptr : static_cast<const Section<T>*>(it->second.get());
  }

  std::map<std::string, Opener> openers_;
  std::map<std::type_index, std::shared_ptr<void>> sections_;
  std::map<std::type_index, std::shared_ptr<void>> hooks_;
};

}  // namespace formbase
