// The lookup's surroundings (see lookup_context.h).
#include "lookups/lookup_context.h"

#include <filesystem>

#include "data/catalogue.h"
#include "formbase/core/variables.h"
#include "xbase/field.h"

namespace lookups {

// Resolves what a lookup takes from its calling form. Variables come from the form's own set, or
// the global set when it has none. A table's file is sought in the folder listed for that table,
// or else in the data folder, and tableExists asks tablePath, so both settle on the same file.
// Messages are dropped when no io is set.
formbase::Variables& LookupContext::vars() const { return form.variables ? *form.variables : formbase::Variables::global(); }

// Tables another module of the family wrote may carry their names in capitals.
std::string LookupContext::tablePath(const std::string& table) const {
  namespace fs = std::filesystem;
  const std::string file = table + ".dbf";
  auto own = tableFolders.find(table);
  const std::string& prefix = own == tableFolders.end() ? form.dataFolder : own->second;
  const std::string path = data::joinPath(prefix, file);
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) return path;
  // An empty prefix is turned into "." because a directory iterator cannot open an empty path.
  const fs::path folder = prefix.empty() ? fs::path(".") : fs::path(data::joinPath(prefix, ""));
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (xbase::equalsNoCase(it->path().filename().string(), file)) return it->path().string();
  return path;
}

bool LookupContext::tableExists(const std::string& table) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(tablePath(table), ec);
}

void LookupContext::show(const std::string& text) const {
  if (io) io->show(text);
}

void LookupContext::message(const std::string& text) const {
  if (io) io->message(text);
}

}  // namespace lookups
