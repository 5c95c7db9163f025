#include "maintenance/budget_launcher.h"

#include "app_core/folder_paths.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_session.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace maintenance {
namespace {

constexpr size_t kFolderWidth = 45;

std::string fileselOf(const lookups::LookupContext& ctx) {
  try {
    xbase::OpenOptions o;
    o.readOnly = true;
    auto c = xbase::Cursor::open(ctx.tablePath("acctloc"), "acctloc", o);
    const std::string v = c->first() ? c->text("filesel").bytes : std::string();
    c->close();
    return v;
  } catch (const xbase::XbaseError&) {
    return {};  // unreadable: as blank
  }
}

// The launcher's folder for `buexp`, given up however the pickers end.
class FolderForAccounts {
 public:
  FolderForAccounts(lookups::LookupContext& ctx, std::string prefix) : ctx_(ctx) {
    ctx_.tableFolders["buexp"] = std::move(prefix);
  }
  ~FolderForAccounts() { ctx_.tableFolders.erase("buexp"); }
  FolderForAccounts(const FolderForAccounts&) = delete;
  FolderForAccounts& operator=(const FolderForAccounts&) = delete;

 private:
  lookups::LookupContext& ctx_;
};

}  // namespace

std::string accountingFolder(std::string_view filesel) {
  std::string s = xbase::rtrim(filesel);
  if (s.empty() || (s.back() != '\\' && s.back() != '/')) s += '\\';
  if (s.size() > kFolderWidth) s.resize(kFolderWidth);
  // folderPrefix drops trailing blanks, reads "\" as "/" and ends the prefix in a separator,
  // also where the cut took the backslash away again
  return app_core::folderPrefix(s);
}

void getbuex2(lookups::LookupContext& ctx, const std::string& binding) {
  std::string prefix = accountingFolder(fileselOf(ctx));
  bool inAccounting = false;
  {
    FolderForAccounts scope(ctx, prefix);
    inAccounting = ctx.tableExists("buexp");
    if (inAccounting) lookups::openPicker("getbuex2", binding, ctx);
  }
  if (inAccounting) return;
  if (ctx.tableExists("buexp"))
    lookups::openPicker("getbuexp", binding, ctx);
  else
    ctx.show(kNoAccountingData);
}

}  // namespace maintenance
