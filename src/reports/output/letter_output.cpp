/*
 * Runs the merge's letters as one report: wraps the label set as report data, fills a request with
 * layout, output and variables, and hands both to the engine.
 */
#include "reports/output/letter_output.h"

#include <pwd.h>
#include <unistd.h>

#include "reports/output/label_data.h"

namespace reports {

std::string mergeAuthor() {
  const passwd* pw = getpwuid(getuid());
  if (!pw) return {};
  std::string full = pw->pw_gecos ? pw->pw_gecos : "";
  // Without a comma find gives npos and substr keeps the whole text.
  full = full.substr(0, full.find(','));  // the name before the office and phone entries
  return full.empty() ? pw->pw_name : full;
}

report::ReportResult runLetters(const LabelSet& letters, report::ReportOutput output, const std::string& pdfPath,
                                QWidget* parent, xbase::Date day, const std::string& author) {
  // The data holds a reference to the letters, so they must live until the run returns.
  LabelData data(letters);
  report::ReportRequest req;
  req.layout = kLetterLayout;
  req.output = output;
  req.filePath = pdfPath;
  req.parent = parent;
  req.openAfter = false;
  req.showProgress = false;
  req.variables = {{"letterdate", xbase::Value::character(letterDate(day))},
                   {"author", xbase::Value::character(author)}};
  return report::runReport(req, data);
}

}  // namespace reports
