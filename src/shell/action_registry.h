// What the menu bars run, by action id: the application object registers the framework's bars,
// and every form or program of the module registers its bar in action_registrations.cpp with one
// line. An id nobody registers answers "Feature not available.".
#pragma once
#include <functional>
#include <map>
#include <string>

namespace shell {

class Application;

using Action = std::function<void(Application&)>;

class ActionRegistry {
 public:
  void add(const std::string& id, Action action) { actions_[id] = std::move(action); }
  bool has(const std::string& id) const { return actions_.count(id) != 0; }
  const Action* find(const std::string& id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : &it->second;
  }
  void remove(const std::string& id) { actions_.erase(id); }

 private:
  std::map<std::string, Action> actions_;
};

// The module's forms and programs (action_registrations.cpp).
void registerModuleActions(ActionRegistry& registry);

}  // namespace shell
