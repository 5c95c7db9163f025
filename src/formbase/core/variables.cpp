// Memory variables bound by name (see variables.h).
#include "formbase/core/variables.h"

namespace formbase {

// Values live in a map by name: declare() creates or overwrites, release() erases, and set()
// changes only what is already there. The shared instance is built at the first global() call.
// get() returns a copy, so changes go through set().
Variables& Variables::global() {
  static Variables vars;
  return vars;
}

void Variables::declare(const std::string& name, xbase::Value initial) { values_[name] = std::move(initial); }

void Variables::release(const std::string& name) { values_.erase(name); }

bool Variables::has(std::string_view name) const { return values_.find(name) != values_.end(); }

std::optional<xbase::Value> Variables::get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool Variables::set(std::string_view name, xbase::Value v) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  it->second = std::move(v);
  return true;
}

}  // namespace formbase
