#include "reports/log_merge.h"

#include <filesystem>

#include "xbase/error.h"

namespace reports {

std::unique_ptr<LabelSet> mergeRecords(const std::string& dataFolder, xbase::Date completed) {
  return selectLogRecords(dataFolder,
                          xbase::Predicate::compare("dated", xbase::CompareOp::Eq, xbase::Value::ofDate(completed)),
                          {"logno"});
}

std::string documentNameProblem(const std::string& name) {
  if (xbase::rtrim(name).empty()) return "Enter a name for the document";
  bool control = false;
  for (unsigned char c : name) control = control || c < 0x20 || c == 0x7f;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos || name[0] == '.' || control)
    return "Enter a plain file name: no folders, no leading dot, no control characters";
  return {};
}

std::string runMerge(const LabelSet& letters, const std::string& documentsFolder, app_core::UserIo& io,
                     const MergeOutputs& out) {
  auto failed = [&](const std::string& error) {
    io.message("The merged document could not be made. The error message is " + error, "Merge", app_core::Icon::Stop);
    return std::string();
  };
  if (io.askYesNo("Would you like to view the finished          document?", "View the merged document.",
                  app_core::Icon::Question, false))
    if (std::string e = out.preview(letters); !e.empty()) return failed(e);
  if (io.askYesNo("Print the document?", "Print the merged document.", app_core::Icon::Question, false))
    if (std::string e = out.print(letters); !e.empty()) return failed(e);
  if (!io.askYesNo("Save the document?", "Enter the name to save the merged document.", app_core::Icon::Question, false))
    return {};
  std::string refused;
  for (;;) {
    std::optional<std::string> answer = out.askName(refused);
    if (!answer) return {};
    std::string name = *answer;
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    name = xbase::rtrim(name);
    if (std::string problem = documentNameProblem(name); !problem.empty()) {
      io.show(problem);
      refused = name;
      continue;
    }
    const std::string path = (std::filesystem::path(documentsFolder) / (name + ".pdf")).string();
    if (std::filesystem::exists(path)) {
      io.show("Document already exists! Enter another                      file name.");
      refused = name;
      continue;
    }
    if (std::string e = out.savePdf(letters, path); !e.empty()) return failed(e);
    return path;
  }
}

}  // namespace reports
