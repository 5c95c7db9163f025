// The registry of the pickers' record forms (see record_forms.h).
#include "lookups/record_forms.h"

#include <map>

namespace lookups {
namespace {

std::map<std::string, RecordForm, std::less<>>& forms() {
  static std::map<std::string, RecordForm, std::less<>> all;
  return all;
}

}  // namespace

void setRecordForm(std::string name, RecordForm form) { forms()[std::move(name)] = std::move(form); }

const RecordForm* findRecordForm(std::string_view name) {
  auto it = forms().find(name);
  return it == forms().end() || !it->second ? nullptr : &it->second;
}

}  // namespace lookups
