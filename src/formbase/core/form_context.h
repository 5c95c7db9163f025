// What a form is opened with: where its tables are, the data session it works in, the run's
// variables and the few settings the bases read. The shell fills it from the settings.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace app_core {
class UserIo;
}

namespace xbase {
class DataSession;
}

namespace formbase {

class Registry;
class Variables;

struct FormContext {
  // The data folder as a prefix: `cfsysdrv` + `cfi` ("/srv/roads/", "data\"); empty: the current
  // folder. Every table of the form is opened at this prefix + its file name.
  std::string dataFolder;
  // The program folder (`cfsysdrv`): the markers `maxk` and the "pdffiles" folder lie there;
  // empty: the current folder.
  std::string programFolder;
  // The caller's data session, for dialogs that work on their caller's tables; null: the form
  // keeps a session of its own.
  xbase::DataSession* session = nullptr;
  Variables* variables = nullptr;  // null: Variables::global()
  std::string company;             // `cfcompany`, the creator of the PDF files
  // A setting's stored value by name (`cfcity`, `cfsysdate` as "YYYYMMDD"); empty when there is
  // none, or when the form was opened without the run's settings.
  std::function<std::string(std::string_view)> setting;
  std::string settingText(std::string_view name) const { return setting ? setting(name) : std::string(); }
  std::string curapp;              // the module's letter (the work-code pickers' filter); empty: "F"
  // The run's registry: a form opens another subsystem's form by its registered name without
  // linking it, and its pop-up keys reach the lookups through it. Null: none (the keys then say
  // the pop-up is not available).
  const Registry* registry = nullptr;
  // How the form speaks to the user: the run's own; null: through the form's window.
  app_core::UserIo* io = nullptr;
};

}  // namespace formbase
