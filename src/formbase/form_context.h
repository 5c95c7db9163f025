// What a form is opened with: where its tables are, the data session it works in, the run's
// variables and the few settings the bases read. The shell fills it from the settings.
#pragma once
#include <map>
#include <string>

namespace xbase {
class DataSession;
}

namespace formbase {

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
  // The settings a form reads by name as stored ("cfcity", "cfuser", "cfsysdate" as YYYYMMDD).
  std::map<std::string, std::string> settings;
  std::string setting(const std::string& name) const {
    auto it = settings.find(name);
    return it == settings.end() ? std::string() : it->second;
  }
};

}  // namespace formbase
