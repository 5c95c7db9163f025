// The data-file functions' openers (see registrations.h).
#include "data/forms/registrations.h"

#include "data/forms/selfiles_dialog.h"
#include "data/forms/tblexcel_dialog.h"
#include "data/index_rebuild.h"
#include "data/system_update.h"
#include "formbase/core/registry.h"

namespace data {

namespace {
Folders foldersOf(const formbase::LaunchContext& c) { return {c.form.dataFolder, c.form.programFolder}; }
// The index rebuild reads its tables where `cfv` says and cleans leftover work tables in `cfz`.
Folders rebuildFolders(const formbase::LaunchContext& c) {
  if (!c.settingFolder) return foldersOf(c);
  return {c.settingFolder("cfv"), c.form.programFolder, c.settingFolder("cfz")};
}
}  // namespace

void registerAll(formbase::Registry& r) {
  r.add("kbrfidx", [](const formbase::LaunchContext& c) { kbrfidx(rebuildFolders(c), *c.form.io); });
  r.add("updkbrf", [](const formbase::LaunchContext& c) { updkbrf(foldersOf(c), *c.form.io); });
  r.add("tblexcel", [](const formbase::LaunchContext& c) { tblexcel(c.form, c.parent); });
  r.add("selfiles", [](const formbase::LaunchContext& c) { selfiles(c.form, c.parent); });
}

}  // namespace data
