/*
 * Opens the tables behind two work-sheet grids and supplies their columns. One view is a single
 * read-only cursor over the lines, filtered to a log number. The other keeps a header and a line
 * cursor open beside a list of record-number pairs, joined in memory through `recnum`, that tells
 * which header and line make up each grid row. Both first test that the two tables are there, and
 * return null after telling the user why they could not open.
 */
#include "calllog/worksheet_views.h"

#include "app_core/repair_advice.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

const char* kNotFound = "Hestrel Files not found";

std::string tablePath(const std::string& dataFolder, const char* table) {
  return xbase::findFileNoCase(dataFolder, std::string(table) + ".dbf");
}

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The order is set only when the table lists the tag, compared without regard to case; a table
// lacking it keeps the order it was opened with.
void orderIfTagged(xbase::Cursor& c, const std::string& tag) {
  for (const auto& t : c.tags())
    if (xbase::equalsNoCase(t.name, tag)) c.setOrder(tag);
}

}  // namespace

const std::vector<WorksheetColumn>& worksheetLineColumns() {
  static const std::vector<WorksheetColumn> columns{
      {false, "date", "Date"},          {false, "comments", "Notes-Detail Displayed", 80},
      {false, "emp1", "Employee"},      {false, "emp1reg", "Emp Hrs"},
      {false, "emp1ot", "Emp OT"},      {false, "eq1", "Equipment"},
      {false, "eq1hrs", "Eq Hrs"},      {false, "mat1", "Material"},
      {false, "mat1qty", "Mat Qty"},    {false, "mat1cost", "Mat Cost"},
  };
  return columns;
}

const std::vector<WorksheetColumn>& workOrderSheetColumns() {
  static const std::vector<WorksheetColumn> columns{
      {false, "date", "Date"},
      {true, "allemptot", "Worksheet Employee Cost"},
      {true, "alleqptot", "Worksheet Equipment Cost"},
      {true, "allmattot", "Worksheet Material Cost"},
      {true, "comments", "Notes-Header Displayed", 80},
      {false, "comments", "Notes-Detail Displayed", 80},
      {false, "emp1", "Employee"},
      {false, "emp1reg", "Emp Hrs"},
      {false, "emp1ot", "Emp OT"},
      {false, "eq1", "Equipment"},
      {false, "eq1hrs", "Eq Hrs"},
      {false, "mat1", "Material"},
      {false, "mat1qty", "Mat Qty"},
      {false, "mat1cost", "Mat Cost"},
  };
  return columns;
}

bool worksheetTablesPresent(const std::string& dataFolder) {
  return !tablePath(dataFolder, "rm3det").empty() && !tablePath(dataFolder, "rm3head").empty();
}

std::unique_ptr<xbase::Cursor> openCallWorksheetLines(const std::string& dataFolder, const std::string& logno,
                                                     app_core::UserIo& io) {
  if (!worksheetTablesPresent(dataFolder)) {
    io.showAndWait(kNotFound);
    return nullptr;
  }
  try {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    auto c = xbase::Cursor::open(tablePath(dataFolder, "rm3det"), "hvtlines", ro);
    orderIfTagged(*c, "logno1");
    c->setFilter(xbase::Predicate::compare("logno", xbase::CompareOp::Eq, xbase::Value::character(logno)));
    // Called after the order and filter are set, so the returned cursor stands on the first line
    // that passes them, or at the end when none does.
    c->first();
    return c;
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
    return nullptr;
  }
}

// Defined here, where `xbase::Cursor` is a complete type: the header only declares it, and
// `unique_ptr` needs the full type to delete it.
WorkOrderSheets::~WorkOrderSheets() = default;

std::unique_ptr<WorkOrderSheets> openWorkOrderSheets(const std::string& dataFolder, const std::string& wonumber,
                                                     app_core::UserIo& io) {
  if (isBlank(wonumber)) {
    io.showAndWait("There is not a Work Order Number for that record");
    return nullptr;
  }
  if (!worksheetTablesPresent(dataFolder)) {
    io.showAndWait(kNotFound);
    return nullptr;
  }
  try {
    auto v = std::make_unique<WorkOrderSheets>();
    v->head = xbase::Cursor::open(tablePath(dataFolder, "rm3head"), "hvthead");
    v->det = xbase::Cursor::open(tablePath(dataFolder, "rm3det"), "hvtdet");
    orderIfTagged(*v->head, "date");
    // A header's lines by its number: the lines are read once, grouped by `recnum`.
    std::vector<std::pair<double, uint32_t>> lines;
    for (v->det->first(); !v->det->eof(); v->det->skip(1)) lines.emplace_back(v->det->number("recnum"), v->det->recno());
    for (v->head->first(); !v->head->eof(); v->head->skip(1)) {
      double recnum = v->head->number("recnum");
      bool headerMatches = xbase::textEquals(v->head->text("project").bytes, wonumber);
      bool any = false;
      for (const auto& [n, r] : lines) {
        if (n != recnum) continue;
        any = true;
        v->det->gotoRecord(r);
        // A matching header brings in all its lines, any other header only the lines that carry
        // the number themselves. For "W1", a header on "W1" with lines on "W1" and "W2" gives two
        // rows; a header on "W2" with the same lines gives one.
        if (headerMatches || xbase::textEquals(v->det->text("project").bytes, wonumber)) v->rows.push_back({v->head->recno(), r});
      }
      // A matching header without lines still gets one row; record numbers start at 1, so 0 is
      // free to mark the absent line.
      if (!any && headerMatches) v->rows.push_back({v->head->recno(), 0});
    }
    return v;
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e));
    return nullptr;
  }
}

}  // namespace calllog
