// A report selection's orders and report types as data: the sort keys of each order, and for
// each type the layout it prints (its own for the PDF, per order, labels or a report). The
// report runs without a form and the selection forms read the same tables.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace formbase {

// A sort key: an expression of the source ("route", "DTOS(date)"), ascending unless marked.
struct SortKey {
  std::string expr;
  bool descending = false;
  SortKey(const char* e) : expr(e) {}
  SortKey(std::string e, bool desc = false) : expr(std::move(e)), descending(desc) {}
};
inline SortKey descending(std::string expr) { return SortKey(std::move(expr), true); }

struct ReportOrder {
  std::string caption;
  std::vector<SortKey> keys;
};

struct ReportType {
  std::string caption;
  std::string layout;     // printer, preview and spreadsheet
  std::string pdfLayout = {};  // the PDF output's own layout; empty: `layout`
  // The layout under one report order in place of `layout` (and `pdfLayout`).
  std::map<std::string, std::string> orderLayouts = {};
  // Sort keys of this type that replace the chosen order's.
  std::vector<SortKey> keys = {};
  bool labels = false;  // a label layout: its PDF through MakeLPDF
};

// The layout the type named `name` prints (to a PDF when `pdf`); a name outside `types` prints
// the type named `defaultName`, and an empty string when that is missing too.
std::string layoutOf(const std::vector<ReportType>& types, const std::string& name, const std::string& defaultName,
                     bool pdf = false);

}  // namespace formbase
