/*
 * Makes the letters for one day's completed calls and offers them for viewing, printing and saving
 * as a PDF. makeword asks for the day, selects the calls through mergeRecords and hands a
 * non-empty set to runMerge, which puts its questions in turn and calls the matching function of
 * MergeOutputs. An empty path comes back whether the user declined, no call matched or a step
 * failed, so a caller cannot tell these apart.
 */
#include "reports/log_merge.h"

#include <cstdio>
#include <filesystem>

#include "app_core/repair_advice.h"
#include "xbase/error.h"

namespace reports {

std::unique_ptr<LabelSet> mergeRecords(const std::string& dataFolder, xbase::Date completed) {
  return selectLogRecords(dataFolder,
                          xbase::Predicate::compare("dated", xbase::CompareOp::Eq, xbase::Value::ofDate(completed)),
                          {"logno"});
}

std::string letterDate(xbase::Date day) {
  static const char* const weekdays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const months[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
  int y = 0, m = 0, d = 0;
  day.toYmd(y, m, d);
  // A day number divisible by 7 is a Monday, and the added 1 moves it to index 1 of a list that
  // starts on Sunday; a Friday leaves 4 and picks index 5.
  const char* weekday = weekdays[(day.julian + 1) % 7];  // day numbers count from a Monday
  std::string dd = (d < 10 ? "0" : "") + std::to_string(d);
  return std::string(weekday) + ", " + months[m - 1] + " " + dd + ", " + std::to_string(y);
}

std::string documentNameProblem(const std::string& name) {
  // Comes first because name[0] below needs at least one character.
  if (xbase::rtrim(name).empty()) return "Enter a name for the Word Document";
  bool control = false;
  // Read as unsigned so that bytes from 0x80 up, such as accented letters, cannot turn negative
  // and count as control characters.
  for (unsigned char c : name) control = control || c < 0x20 || c == 0x7f;
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos || name[0] == '.' || control)
    return "Enter a plain file name: no folders, no leading dot, no control characters";
  return {};
}

std::string runMerge(const LabelSet& letters, const std::string& documentsFolder, app_core::UserIo& io,
                     const MergeOutputs& out) {
  // The empty string becomes runMerge's own result, so a failed view or print ends the run before
  // the save question.
  auto failed = [&](const std::string& error) {
    io.message("The merged document could not be made. The error message is " + error, "Merge", app_core::Icon::Stop);
    return std::string();
  };
  if (io.askYesNo("Would you like to view the finished          document?", "Switch to Word", app_core::Icon::Question,
                  false))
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
    // Trimmed before the check, so the name checked is the name used: " .x" loses its blank and is
    // refused for its dot.
    name = xbase::rtrim(name);
    if (std::string problem = documentNameProblem(name); !problem.empty()) {
      io.show(problem);
      refused = name;
      continue;
    }
    // The extension is added whatever was typed: "may.pdf" becomes "may.pdf.pdf".
    const std::string path = (std::filesystem::path(documentsFolder) / (name + ".pdf")).string();
    // A taken name goes back to the prompt instead of on to savePdf.
    if (std::filesystem::exists(path)) {
      io.showFor("Document already exists! Enter another                      file name.", std::chrono::seconds(1));
      refused = name;
      continue;
    }
    if (std::string e = out.savePdf(letters, path); !e.empty()) return failed(e);
    return path;
  }
}

std::string makeword(const std::string& dataFolder, const std::string& documentsFolder, app_core::UserIo& io,
                     const std::function<std::optional<xbase::Date>()>& askDate, const MergeOutputs& out) {
  const std::optional<xbase::Date> day = askDate();
  if (!day) return {};
  std::unique_ptr<LabelSet> letters;
  try {
    letters = mergeRecords(dataFolder, *day);
  } catch (const xbase::XbaseError& e) {
    io.message("The calls could not be read. The error message is " + app_core::engineErrorText(e), "Merge",
               app_core::Icon::Stop);
    return {};
  }
  if (letters->records.empty()) {
    int y = 0, m = 0, d = 0;
    day->toYmd(y, m, d);
    // Ten characters, as in 05/03/2024, and the closing null.
    char text[11];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", m, d, y);
    io.message(std::string("No call was completed on ") + text + " - there is no letter to write.", "Merge",
               app_core::Icon::Information);
    return {};
  }
  return runMerge(*letters, documentsFolder, io, out);
}

}  // namespace reports
