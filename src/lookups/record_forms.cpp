// The registry of the pickers' record forms (see record_forms.h).
#include "lookups/record_forms.h"

#include <map>

#include "app_core/folder_paths.h"
#include "lookups/lookup_context.h"
#include "xbase/value.h"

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

formbase::FormContext recordFormContext(const LookupContext& ctx) {
  formbase::FormContext c;
  c.dataFolder = ctx.dataFolder;
  c.programFolder = ctx.programFolder;
  c.session = ctx.session;
  c.variables = ctx.variables;
  c.company = ctx.company;
  c.setting = ctx.setting;
  c.curapp = ctx.curapp;
  c.io = ctx.io;  // the record form speaks where its lookup does
  return c;
}

std::string markerFolder(const LookupContext& ctx) {
  const std::string folder = xbase::rtrim(ctx.settingText("cfsysdrv")) + xbase::rtrim(ctx.settingText("cfsysdir")) +
                             xbase::rtrim(ctx.settingText("cfi"));
  return app_core::folderPrefix(folder);
}

}  // namespace lookups
