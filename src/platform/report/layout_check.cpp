/*
 * Lists the names in a layout's expressions that nothing can answer. The known names are gathered
 * first: run variables, the caller's variables and the totals. Then each total, band element and
 * group key goes through one check, which takes out quoted texts, settles alias.field pairs
 * through the related schemas and compiles what is left against the data. Problems pile up in a
 * shared list instead of stopping at the first, so one call reports them together.
 */
#include "platform/report/layout_check.h"

#include <regex>

#include "xbase/error.h"
#include "xbase/expression.h"

namespace report {
namespace {

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The run's own variables, answered by the report context whatever the data.
constexpr const char* kRunVariables[] = {"_pageno", "_rundate", "_runtime"};

struct Checker {
  const Layout& layout;
  const xbase::TableSchema& data;
  const RelatedSchemas& related;
  std::vector<std::string> names;  // totals and run variables, lower case
  std::vector<std::string> problems;

  // `names` holds lower case only, so `n` must already be lowered for a match.
  bool known(const std::string& n) const {
    for (const auto& v : names)
      if (v == n) return true;
    return false;
  }

  void check(const std::string& expr, int line) {
    if (expr.empty()) return;
    const std::string where = layout.name + ".layout:" + std::to_string(line) + ": ";
    // Texts in quotes name nothing: "each month. Your" is no alias and field.
    static const std::regex literal(R"("[^"]*"|'[^']*')");
    // An empty literal stays in place of each text, so the operators around it keep an operand.
    const std::string code = std::regex_replace(expr, literal, "\"\"");
    // "alias.field" first: each alias must be a related table holding that column.
    static const std::regex aliased(R"(([A-Za-z_]\w*)\s*(\.|->)\s*([A-Za-z_]\w*))");
    for (std::sregex_iterator it(code.begin(), code.end(), aliased), end; it != end; ++it) {
      const std::string alias = lower((*it)[1]), column = (*it)[3];
      const xbase::TableSchema* r = related ? related(alias) : nullptr;
      if (!r)
        problems.push_back(where + "no table " + alias + " is related to the data");
      else if (!r->find(column))
        problems.push_back(where + alias + " has no column " + column);
    }
    // Aliased pairs are settled above. Left in, their two halves would be looked up as columns of
    // the data itself.
    const std::string rest = std::regex_replace(code, aliased, "\"\"");
    // What is left names columns of the data, functions, totals and variables only.
    try {
      xbase::Expression::compile(rest, data, {});
    } catch (const xbase::XbaseError&) {
      // A failed compile only starts this word scan. A word before a parenthesis is taken as a
      // function: UPPER(nosuch) reports nosuch and not upper.
      static const std::regex word(R"(\b([A-Za-z_]\w*)\b(?!\s*\())");
      for (std::sregex_iterator it(rest.begin(), rest.end(), word), end; it != end; ++it) {
        const std::string n = lower((*it)[1]);
        if (data.find(n) || n == "and" || n == "or" || n == "not" || n == "t" || n == "f" || known(n)) continue;
        problems.push_back(where + "the data has no column " + n);
      }
    }
  }
  void band(const Band& b) {
    for (const auto& e : b.elements) check(e.expr, e.line);
  }
};

}  // namespace

std::vector<std::string> layoutProblems(const Layout& layout, const xbase::TableSchema& data,
                                        const RelatedSchemas& related, const std::vector<std::string>& variables) {
  // The names must be complete before the first check, because a total's expression may name a
  // total that is declared later.
  Checker c{layout, data, related, {}, {}};
  for (const char* v : kRunVariables) c.names.emplace_back(v);
  for (const auto& v : variables) c.names.push_back(lower(v));
  for (const auto& t : layout.totals) c.names.push_back(lower(t.name));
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

}  // namespace report
