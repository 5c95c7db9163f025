// Memory variables that boxes can bind to by name: the range variables of report selections and
// browse filters ("mrdname5", "eroute9") and dialog variables such as `pdffilename`. They are
// globals of the run: a form declares the ones it owns when it loads and releases them when it
// unloads; pickers write into a variable that exists and create none.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "xbase/value.h"

namespace formbase {

class Variables {
 public:
  // The run's variables.
  static Variables& global();

  void declare(const std::string& name, xbase::Value initial);
  void release(const std::string& name);
  bool has(std::string_view name) const;
  std::optional<xbase::Value> get(std::string_view name) const;
  // False (nothing created) when the variable does not exist.
  bool set(std::string_view name, xbase::Value v);

 private:
  std::map<std::string, xbase::Value, std::less<>> values_;
};

}  // namespace formbase
