#include "reports/output/layout_fields.h"

#include <regex>

#include "platform/report/layout_parser.h"
#include "platform/report/report_runner.h"
#include "xbase/error.h"
#include "xbase/expression.h"

namespace reports {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

struct Checker {
  const report::Layout& layout;
  const xbase::TableSchema& data;
  const std::map<std::string, const xbase::TableSchema*>& related;
  std::vector<std::string> names;  // totals and run variables
  std::vector<std::string> problems;

  void check(const std::string& expr, int line) {
    if (expr.empty()) return;
    std::string where = layout.name + ".layout:" + std::to_string(line) + ": ";
    // "alias.field" first: each alias must be a related table holding that column.
    static const std::regex aliased(R"(([A-Za-z_]\w*)\s*(\.|->)\s*([A-Za-z_]\w*))");
    std::string rest = expr;
    for (std::sregex_iterator it(expr.begin(), expr.end(), aliased), end; it != end; ++it) {
      std::string alias = lower((*it)[1]), column = (*it)[3];
      auto r = related.find(alias);
      if (r == related.end())
        problems.push_back(where + "no table " + alias + " is related to the data");
      else if (!r->second->find(column))
        problems.push_back(where + alias + " has no column " + column);
    }
    rest = std::regex_replace(expr, aliased, "\"\"");
    // What is left names columns of the data, functions, totals and variables only.
    try {
      xbase::Expression::compile(rest, data, {});
    } catch (const xbase::XbaseError& e) {
      static const std::regex word(R"(\b([A-Za-z_]\w*)\b(?!\s*\())");
      std::string stripped = std::regex_replace(rest, std::regex(R"("[^"]*"|'[^']*')"), "\"\"");
      for (std::sregex_iterator it(stripped.begin(), stripped.end(), word), end; it != end; ++it) {
        std::string n = lower((*it)[1]);
        if (data.find(n) || n == "and" || n == "or" || n == "not" || n == "t" || n == "f") continue;
        bool known = false;
        for (const auto& v : names) known = known || lower(v) == n;
        if (!known) problems.push_back(where + "the data has no column " + n);
      }
    }
  }
  void band(const report::Band& b) {
    for (const auto& e : b.elements) check(e.expr, e.line);
  }
};

}  // namespace

std::vector<std::string> layoutFieldProblems(const report::Layout& layout, const xbase::TableSchema& data,
                                             const std::map<std::string, const xbase::TableSchema*>& related,
                                             const std::vector<std::string>& variables) {
  Checker c{layout, data, related, variables, {}};
  for (const auto& t : layout.totals) c.names.push_back(t.name);
  for (const auto& t : layout.totals) c.check(t.expr, t.line);
  for (const auto* b : {&layout.reportHeader, &layout.pageHeader, &layout.detail, &layout.pageFooter,
                        &layout.reportFooter})
    c.band(*b);
  for (const auto& g : layout.groups) {
    c.check(g.key, g.line);
    c.band(g.header);
    c.band(g.footer);
  }
  return c.problems;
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
    for (const auto& p : problems) all += (all.empty() ? "" : "\n") + p;
    throw report::LayoutError(all);
  }
  return layout;
}

}  // namespace reports
