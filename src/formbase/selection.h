// Report selections as declarations: a list of From/To ranges (core/range.h), report orders and
// report types (core/report_types.h).
//
//   const formbase::SelectionSpec kRoads = {
//     .source = "rdmast",
//     .ranges = {range("Route", "route", "routeb2", "routee2").text(7).picker(kRouteHint),
//                range("Date Of Inspection", "indate", "dateb2", "datee2").date(),
//                range("Length", "length", "lenb2", "lene2").number(0, 9999.99)},
//     .orderVar = "rpt_srt2", .orders = {{"Road Name", {"roadname"}}, {"Route", {"route", "roadname"}}},
//     .typeVar = "rpt_type2", .types = {{"Detail", "Rdmast"}, {"One Line Format", "Rdmastc", "Rdmastcp"}},
//   };
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "formbase/core/range.h"
#include "formbase/core/report_types.h"
#include "formbase/form_declaration.h"
#include "formbase/rptform.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace report {
class MemoryData;
}

namespace formbase {

class Variables;

// A table related to each result row: the child's first record whose `childField` equals the
// row's `parentField` (none when no record does), readable by the layouts as "alias.field".
struct RelatedTable {
  std::string alias;        // also the file in the data folder: alias + ".dbf"
  std::string childField;   // "unit"
  std::string parentField;  // "twp"
};

// A table the form opens besides its source, from the data folder, under its alias: shared and
// written through at once (a choice kept in a one-record table for every workstation), or read
// only.
struct FormTable {
  std::string alias;
  std::string file = {};  // empty: alias + ".dbf"
  bool writable = false;
};

struct SelectionSpec {
  std::string source;      // alias of the table selected from
  std::string sourceFile;  // in the data folder; empty: source + ".dbf"
  std::vector<Range> ranges;
  // The form has no reset of its own: the range variables hold what the caller (a launcher) set
  // before opening, and only a pair no caller set starts from its defaults. They are released when
  // the form closes either way.
  bool rangesFromCaller = false;
  std::vector<FormTable> tables;
  // A variable, or a field of one of `tables` ("zlogopt.rptsort"): the list then shows the stored
  // value (empty when the list lacks it) and writes the user's choice into the field.
  std::string orderVar, orderLabel = "Report Order:";
  std::vector<ReportOrder> orders;  // in the list's order
  std::string defaultOrder;         // the order the list starts at; empty: the first
  // A second order list below the first (a "Secondary Order"): its entries, whose keys the form
  // applies itself in its own selectResult().
  std::string secondOrderVar, secondOrderLabel = "Secondary Order:";
  std::vector<std::string> secondOrders;
  std::string defaultSecondOrder;   // empty: the first
  std::string typeVar, typeLabel = "Report Type:";
  std::vector<ReportType> types;    // in the list's order
  std::string defaultType;          // the type the list starts at; empty: the first
  std::vector<RelatedTable> related;
};

// The dialog of a report selection: heading "Print Where?", Printer/Screen/Exit, Create File with
// the PDF box, and "Create XLS File" when `xls`; back to normal size on every activation.
// `dispatcher` is what F5 in a range box runs.
DialogSpec reportDialog(std::string name, std::string caption, bool xls, std::string dispatcher = {});

// A report selection: the dialog base with the declared ranges, orders and types. Its output
// runs over selectResult(): by default the source's records within every range, sorted by the
// chosen order, held in memory. A selection that needs a work table or another source
// overrides selectResult() or selectData() and reads chosenOrder(), chosenType(), condition().
class SelectionForm : public RptForm {
  Q_OBJECT
 public:
  SelectionForm(DialogSpec dialog, SelectionSpec selection, FormContext context, QWidget* parent = nullptr);
  ~SelectionForm() override;

  bool load() override;  // opens the source table, then the base

  const SelectionSpec& selection() const { return selection_; }
  const ReportOrder* chosenOrder() const;  // by the order list's variable; the first when unknown
  // The value of a list's binding as it stands (a variable or a field of `tables`); empty when
  // there is none.
  std::string listValue(const std::string& binding) const;
  const ReportType* chosenType() const;
  xbase::Predicate condition() const;      // every range with the boxes' present values
  size_t lastResultSize() const { return resultSize_; }

 protected:
  const Variables& vars() const;  // where the range variables live

  report::ReportData* selectResult() override;
  std::string resultAlias() override { return selection_.source; }
  std::string layoutName() override;
  bool labelLayout() const override;
  std::map<std::string, xbase::Value> reportVariables() override;

  // The source's records within every range, sorted by `order` (equal keys in the source's
  // order), into memory.
  std::unique_ptr<report::MemoryData> sortedResult(xbase::Cursor& source, const xbase::Predicate& where,
                                                   const ReportOrder* order) const;

 private:
  void relateResult();

  SelectionSpec selection_;
  std::unique_ptr<report::MemoryData> result_;
  std::vector<std::unique_ptr<report::MemoryData>> relatedData_;
  size_t resultSize_ = 0;
};

}  // namespace formbase
