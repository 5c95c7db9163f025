// Report selections as declarations: a list of From/To ranges, report orders and report types.
// A range names its caption, its field and its two variables, and gives what a dialog needs of
// it: the two variables with their defaults, the two boxes, and one comparison (the bounds
// enter it as values, never as text pasted into a filter). The browse filters use the same
// ranges through filterCondition(), which leaves out the bounds still at their open value.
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

#include "formbase/form_spec.h"
#include "formbase/rptform.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace report {
class MemoryData;
}

namespace formbase {

class Variables;

enum class RangeKind { Text, Date, Number };

struct Range {
  std::string caption;  // "Road Name"
  std::string field;    // the field bounded: "roadname"
  std::string fromVar, toVar;
  RangeKind kind = RangeKind::Text;
  int width = 0;           // text: the boxes' width; the bounds are blank-padded to it
  bool upperCase = true;   // text: field and bounds compared upper-cased (else as stored)
  xbase::Value fromDefault, toDefault;
  std::string mask;        // text mask ("999-999-9999") or number picture ("9999.999")
  std::string hint;        // status text of the boxes that have a picker
  bool rightClick = false;
  // Text: the field's leading characters are compared over the bound's own width, `width` for
  // a typed bound or, for a longer value a picker wrote, that value's whole width; the boxes
  // are `boxWidth` wide, take `width` characters typed and show a picked value whole.
  bool overBoundWidth = false;
  int boxWidth = 0;
  bool noSelection = false;

  // Text of this width: blanks to as many "Z", upper-cased boxes, compared upper-cased.
  Range text(int boxWidth) const;
  Range asStored() const;                 // compared as stored; the boxes keep what is typed
  Range masked(std::string textMask) const;
  Range date() const;                     // the empty date to 12/31/2099
  Range number(double lo, double hi, std::string picture = {}) const;
  Range defaults(xbase::Value from, xbase::Value to) const;
  Range picker(std::string statusText, bool byRightClick = true) const;
  Range prefix(int fieldWidth) const;  // overBoundWidth, boxes of the field's width
  Range withoutSelection() const;      // the pop-up keys say the boxes have none

  std::vector<std::pair<std::string, xbase::Value>> variables() const;
  FieldTable boxes() const;  // the From box after the caption, the To box in the column beside it
  // From <= field <= To with the variables' present values.
  xbase::Predicate comparison(const Variables& vars) const;
  // The browse filters' form: From only when it is not blank, empty or 0, To only when it
  // differs from its default; always true when neither applies.
  xbase::Predicate filterCondition(const Variables& vars) const;
  // The bounds as they enter the comparison (text upper-cased and padded to the width).
  std::pair<xbase::Value, xbase::Value> bounds(const Variables& vars) const;
};
Range range(std::string caption, std::string field, std::string fromVar, std::string toVar);

// Every range's comparison, all of which must hold.
xbase::Predicate allRanges(const std::vector<Range>& ranges, const Variables& vars);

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
