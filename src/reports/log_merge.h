// The merge program `makeword` without its windows: the calls completed on a day, the three
// questions (view, print, save), the document name's checks and the save loop. The letter itself
// is the layout `zlogletr`, which the office may change; the caller supplies the outputs.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app_core/user_io.h"
#include "reports/log_labels.h"

namespace reports {

inline const char* const kLetterLayout = "zlogletr";

// One record per call whose completion date is `completed`, in log-number order.
std::unique_ptr<LabelSet> mergeRecords(const std::string& dataFolder, xbase::Date completed);

// The letter's date line: weekday, month name, two-digit day, four-digit year
// ("Friday, May 03, 2024").
std::string letterDate(xbase::Date day);

// The refusal of a document name, or empty when it is a plain file name: not empty, no folder
// separator, no "..", no leading dot, no control character.
std::string documentNameProblem(const std::string& name);

struct MergeOutputs {
  // Each returns an error text, empty on success.
  std::function<std::string(const LabelSet&)> preview;
  std::function<std::string(const LabelSet&)> print;
  std::function<std::string(const LabelSet&, const std::string& pdfPath)> savePdf;
  // The name prompt; `refused` is the name refused before ("" the first time). nullopt: closed.
  std::function<std::optional<std::string>(const std::string& refused)> askName;
};

// Asks the three questions and runs what is answered Yes. The first failure stops the run with
// one message. Returns the saved file's path, or "" when nothing was saved.
std::string runMerge(const LabelSet& letters, const std::string& documentsFolder, app_core::UserIo& io,
                     const MergeOutputs& out);

// The whole run: the completion date asked (nullopt: the user went no further), its calls read,
// the letters made and the questions asked. A day without a completed call, or a log that cannot
// be read, is told and ends the run. Returns the saved file's path, or "".
std::string makeword(const std::string& dataFolder, const std::string& documentsFolder, app_core::UserIo& io,
                     const std::function<std::optional<xbase::Date>()>& askDate, const MergeOutputs& out);

}  // namespace reports
