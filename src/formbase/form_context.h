// What a form is opened with: where its tables are, the data session it works in, the run's
// variables and the few settings the bases read. The shell fills it from the settings.
#pragma once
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
  std::string curapp;              // the module's letter (the work-code pickers' filter); empty: "F"
};

}  // namespace formbase
