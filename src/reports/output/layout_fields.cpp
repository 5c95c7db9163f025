/*
 * Checks a layout's field references against the columns a run will supply, and refuses to hand
 * out a layout that fails. The loader finds the file, parses it, runs the same check that callers
 * can make on their own, and throws one error carrying all the messages.
 */
#include "reports/output/layout_fields.h"

#include "platform/report/layout_check.h"
#include "platform/report/layout_parser.h"
#include "platform/report/report_runner.h"

namespace reports {
namespace {

// The result refers to the map without copying it, so the map must outlive it. An alias the map
// lacks gives null.
report::RelatedSchemas byAlias(const std::map<std::string, const xbase::TableSchema*>& related) {
  return [&related](std::string_view alias) -> const xbase::TableSchema* {
    auto r = related.find(std::string(alias));
    return r == related.end() ? nullptr : r->second;
  };
}

}  // namespace

std::vector<std::string> layoutFieldProblems(const report::Layout& layout, const xbase::TableSchema& data,
                                             const std::map<std::string, const xbase::TableSchema*>& related,
                                             const std::vector<std::string>& variables) {
  return report::layoutProblems(layout, data, byAlias(related), variables);
}

report::Layout loadCheckedLayout(const std::string& name, const xbase::TableSchema& data,
                                 const std::map<std::string, const xbase::TableSchema*>& related,
                                 const std::vector<std::string>& variables) {
  std::filesystem::path file = report::findLayout(name);
  if (file.empty()) throw report::LayoutError("The layout " + name + " was not found");
  report::Layout layout = report::loadLayoutFile(file);
  std::vector<std::string> problems = layoutFieldProblems(layout, data, related, variables);
  if (!problems.empty()) {
    std::string all;
    // The newline goes between messages only: problems "a" and "b" become two lines, with no break
    // at either end.
    for (const auto& p : problems) all += (all.empty() ? "" : "\n") + p;
    throw report::LayoutError(all);
  }
  return layout;
}

}  // namespace reports
