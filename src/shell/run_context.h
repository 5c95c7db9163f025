// The run's globals: the settings in memory (the `cf` variables), the module's identity and the
// folders derived from the settings, as every form and program of the run reads them.
#pragma once
#include <string>

#include "data/catalogue.h"
#include "formbase/core/form_context.h"
#include "shell/settings.h"

namespace shell {

struct RunContext {
  Settings settings;
  std::string curapp;
  std::string kbrmodule;

  std::string dataFolder() const;     // `cfsysdrv` + `cfi`
  std::string programFolder() const;  // `cfsysdrv`; empty: the current folder
  // The folders of a program that reads its tables from the folder setting `dataSetting` (the
  // index rebuild's `cfv`); leftover work tables are cleaned in `cfz`.
  data::Folders foldersFor(const char* dataSetting) const;
  formbase::FormContext formContext() const;
  std::string tablePath(const std::string& fileName) const;
};

// The one context of the run (tests reset it).
RunContext& run();
void resetRun();

}  // namespace shell
