// What a layout's expressions see while a report runs: the current record (or, for footers, a
// copy of the last record before the break), related child records by alias, the totals, the
// page number, the run's date and time and the caller's variables. Errors name the layout file
// and line.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <QDateTime>

#include "platform/report/layout.h"
#include "platform/report/report_runner.h"
#include "xbase/expression.h"

namespace report {

class ReportContext {
 public:
  ReportContext(const Layout& layout, ReportData& data, const std::map<std::string, xbase::Value>& variables,
                QDateTime runTime);
  ~ReportContext();
  ReportContext(const ReportContext&) = delete;
  ReportContext& operator=(const ReportContext&) = delete;

  // Throws LayoutError "file:line: ...".
  xbase::Expression compile(const std::string& text, int line) const;
  // Evaluates on the live record, or on the copy taken by keepLast() when `last` is set.
  xbase::Value evaluate(const xbase::Expression& e, int line, bool last = false) const;
  // The decimals of a plain numeric field named by `expr` (-1 when it is not one).
  int fieldDecimals(const std::string& expr) const;

  void accumulate();  // adds the current record to every total
  // saveTotals() before accumulate(); restoreTotals() takes the record out again (a page footer
  // printed before the record moves on to the next page).
  void saveTotals();
  void restoreTotals();
  void resetPageTotals();
  void resetGroupTotals(const std::string& group);
  void keepLast();    // copies the current record (and the related ones) for footers
  bool hasLast() const { return hasLast_; }
  void setPage(int page) { page_ = page; }
  const QDateTime& runTime() const { return runTime_; }

 private:
  class ScopeRecord;
  class LiveRecord;
  class CopiedRecord;
  struct TotalState;
  std::optional<xbase::Value> variable(std::string_view name) const;
  xbase::Value totalValue(size_t i) const;

  const Layout& layout_;
  ReportData& data_;
  std::map<std::string, xbase::Value> variables_;  // names upper-cased
  QDateTime runTime_;
  int page_ = 1;
  std::unique_ptr<LiveRecord> live_;
  std::unique_ptr<CopiedRecord> last_;
  bool hasLast_ = false;
  std::vector<TotalState> totals_, saved_;
  std::vector<xbase::Expression> totalExprs_;
};

}  // namespace report
