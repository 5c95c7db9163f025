// The letter to the callers whose calls were completed on a date, without its windows: the
// records, the three questions (view, print, save), the document name's checks and the save
// loop. The letter itself is the layout `zlogletr`, which the office may change; the caller
// supplies the outputs.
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

// The refusal of a document name, or empty when it is a plain file name: not empty, no folder
// separator, no "..", no leading dot, no control character.
std::string documentNameProblem(const std::string& name);

struct MergeOutputs {
  // Each returns an error text, empty on success.
  std::function<std::string(const LabelSet&)> preview;
  std::function<std::string(const LabelSet&)> print;
  std::function<std::string(const LabelSet&, const std::string& pdfPath)> savePdf;
  // The name prompt; `refused` is the name refused before ("" the first time). nullopt: cancelled.
  std::function<std::optional<std::string>(const std::string& refused)> askName;
};

// Asks the three questions and runs what is answered Yes. The first failure stops the run with
// one message. Returns the saved file's path, or "" when nothing was saved.
std::string runMerge(const LabelSet& letters, const std::string& documentsFolder, app_core::UserIo& io,
                     const MergeOutputs& out);

}  // namespace reports
