#include "reports/log_report.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/catalogue.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/number_text.h"

namespace reports {
namespace {

using xbase::rtrim;

std::vector<std::string> orders() {
  return {"Company Name", "Last Name", "Date Due", "Date Taken", "Department", "Assigned To",
          "Route", "Road Name", "Work Phone Number", "Home Phone Number", "Work Order Number", "Work Code",
          "Log Number", "Priority", "Township", "Date-Descending", "Address", "Date Completed"};
}

std::string field(const xbase::RecordSource& row, const char* name) {
  const xbase::FieldDef* f = row.schema().find(name);
  if (!f) return {};
  return std::string(reinterpret_cast<const char*>(row.record()) + f->offset, f->length);
}

std::string dtosOf(const xbase::RecordSource& row, const char* name) {
  const xbase::FieldDef* f = row.schema().find(name);
  if (!f) return std::string(8, ' ');
  return xbase::decodeField(*f, row.record(), row.schema().variant()).date.dtos();
}

// One selected row: its record number in the first work table and the keys it sorts by.
struct Keyed {
  uint32_t recno;
  std::string name;  // company, last name, first name, work phone: the constituent
  std::string date;  // date taken, YYYYMMDD
  std::string sort1, sort2;
};

constexpr size_t kCommitEvery = 1000;

int cmp(const std::string& a, const std::string& b) { return xbase::textCompare(a, b); }

bool hasFile(const std::string& folder, const std::string& name) {
  return !xbase::findFileNoCase(folder, name).empty();
}

}  // namespace

const std::vector<std::string>& reportOrders() {
  static const std::vector<std::string> all = orders();
  return all;
}

const std::vector<std::string>& secondaryOrders() {
  static const std::vector<std::string> all = [] {
    auto v = orders();
    v.push_back(kNothing);
    return v;
  }();
  return all;
}

const std::vector<formbase::ReportType>& reportTypes() {
  static const std::vector<formbase::ReportType> all = {
      {"Work Order 1", "zlog", "zlogpdf"},
      {"Work Order 2", "zlog2", "zlog2"},
      {"Work Order 2 w/ Pictures", "zlog2wp", "zlog2wp"},
      {"Complete w/ Memos", "zlogcomw", "zlogcomw"},
      {"Complete w/o Memos", "zlogcom", "zlogcom"},
      {"One Line w/ Memos", "zlog1lw", "zlog1lw"},
      {"One Line w/o Memos", "zlog1l", "zlog1l"},
      {"Condensed w/ Memos", "zlogconw", "zlogconw"},
      {"Condensed w/o Memos", "zlogcon", "zlogcon"},
      {"Custom w/ Memos", "zlog2lw", "zlog2lw"},
      {"Work Order w/ Constituent History", "zloghst", "zloghstp"},
      {"Landscape 2", "zloglan3", "zloglan3"},
      {"Landscape 2 w/Memos", "zloglan2", "zloglan2"},
      {"Landscape", "zloglan", "zloglan"},
  };
  return all;
}

std::string layoutFor(const std::string& reportType, LogOutput output) {
  return formbase::layoutOf(reportTypes(), reportType, kDefaultReportType, output == LogOutput::Pdf);
}

std::string sortKey(const std::string& order, const xbase::RecordSource& row) {
  if (order == "Company Name") return field(row, "cname");
  if (order == "Last Name") return field(row, "lname") + field(row, "fname");
  if (order == "Date Due") return dtosOf(row, "datedue");
  if (order == "Date Taken" || order == kDateDescending) return dtosOf(row, "date");
  if (order == "Date Completed") return dtosOf(row, "dated");
  if (order == "Department") return field(row, "dept");
  if (order == "Assigned To") return field(row, "who");
  if (order == "Route") return field(row, "route");
  if (order == "Road Name") return field(row, "rdname");
  if (order == "Work Phone Number") return field(row, "phone");
  if (order == "Home Phone Number") return field(row, "phone2");
  if (order == "Work Order Number") return field(row, "wonumber");
  if (order == "Work Code") {
    const xbase::FieldDef* f = row.schema().find("opcode");
    double v = f ? xbase::decodeField(*f, row.record(), row.schema().variant()).number : 0;
    return field(row, "opno") + xbase::fixedText(v, 8, 3);
  }
  if (order == "Priority") return field(row, "priority");
  if (order == "Township") return field(row, "twp");
  if (order == "Address") return field(row, "ad1");
  if (order == kNothing) return " ";
  return field(row, "logno");
}

LogReportRun::LogReportRun(const std::string& dataFolder, const RangeValues& ranges, const LogReportChoice& choice) {
  const std::string zlogPath = xbase::findFileNoCase(dataFolder, "zlog.dbf");
  if (zlogPath.empty()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Table zlog.dbf not found in " + dataFolder);

  // The calls within the ranges, as they are at this moment.
  auto first = std::make_unique<ScopedWorkTable>(dataFolder);
  {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    auto zlog = xbase::Cursor::open(zlogPath, "zlog", ro);
    xbase::Predicate where = logRangeFilter(ranges);
    runStep("select");
    zlog->copyTo(first->path(), zlog->variant(), &where);
  }
  xbase::Cursor& sel = first->open("logtemp");

  std::vector<Keyed> rows;
  const bool history = choice.reportType == kHistoryType;
  for (sel.first(); !sel.eof(); sel.skip(1)) {
    Keyed k{sel.recno(), field(sel, "cname") + field(sel, "lname") + field(sel, "fname") + field(sel, "phone"),
            dtosOf(sel, "date"), {}, {}};
    k.sort1 = history ? k.date : sortKey(choice.reportOrder, sel);
    k.sort2 = history ? field(sel, "sort2") : sortKey(choice.secondaryOrder, sel);
    rows.push_back(std::move(k));
  }
  rows_ = rows.size();
  if (rows.empty()) return;  // `first` goes: nothing printed, no table left
  runStep("sort");

  // The selection's order, which every case keeps for its ties.
  std::stable_sort(rows.begin(), rows.end(), [](const Keyed& a, const Keyed& b) {
    if (int c = cmp(a.name, b.name)) return c < 0;
    return a.date < b.date;
  });
  std::function<bool(const Keyed&, const Keyed&)> before;
  if (history)
    before = [](const Keyed& a, const Keyed& b) {
      if (int c = cmp(a.name, b.name)) return c < 0;
      return cmp(a.sort1, b.sort1) > 0;
    };
  else if (choice.reportOrder == kDateDescending)
    before = [](const Keyed& a, const Keyed& b) {
      if (int c = cmp(a.sort1, b.sort1)) return c > 0;
      return cmp(a.sort2, b.sort2) < 0;
    };
  else if (choice.secondaryOrder == kDateDescending)
    before = [](const Keyed& a, const Keyed& b) {
      if (int c = cmp(a.sort1, b.sort1)) return c < 0;
      return cmp(a.sort2, b.sort2) > 0;
    };
  else
    before = [](const Keyed& a, const Keyed& b) {
      if (int c = cmp(a.sort1, b.sort1)) return c < 0;
      return cmp(a.sort2, b.sort2) < 0;
    };
  std::stable_sort(rows.begin(), rows.end(), before);

  // The rows in that order, with their keys, in the table the layouts print from.
  table_ = std::make_unique<ScopedWorkTable>(dataFolder);
  xbase::Cursor& out = table_->create(sel.schema(), "logtemp");
  out.setBuffering(xbase::Buffering::Table);
  const xbase::TableSchema& schema = sel.schema();
  size_t written = 0;
  for (const Keyed& k : rows) {
    sel.gotoRecord(k.recno);
    out.appendBlank();
    for (size_t i = 0; i < schema.fieldCount(); ++i) {
      const xbase::FieldDef& f = schema.field(i);
      if (f.flags & 0x01) continue;
      if (xbase::isMemoType(f.type))
        out.replaceText(f.name, sel.memoBytes(f));
      else
        out.replace(f.name, sel.get(f.name));
    }
    out.replaceText("sort1", k.sort1);
    out.replaceText("sort2", k.sort2);
    if (++written % kCommitEvery == 0) out.commit();  // pending rows are held in memory
  }
  out.commit();
  out.setBuffering(xbase::Buffering::None);
  first.reset();
  runStep("order");
  if (!history && choice.reportOrder != kDateDescending && choice.secondaryOrder != kDateDescending) {
    xbase::TagDef tag;
    tag.name = "RPTSRT";
    tag.keyExpr = "sort1+sort2";
    out.createTags({tag});
    out.setOrder("RPTSRT");
  }

  // Each row linked to its road section; without the road master the sections print empty.
  if (hasFile(dataFolder, "rdmast.dbf")) {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    rdmast_ = xbase::Cursor::open(xbase::findFileNoCase(dataFolder, "rdmast.dbf"), "rdmast", ro);
    rdmast_->setOrder("loccode");
    out.setRelation(rdmast_.get(), "loccode");
  }
  out.first();
  runStep("link");
}

LogReportRun::~LogReportRun() { finish(); }

void LogReportRun::finish() {
  if (table_ && table_->isOpen()) table_->cursor().clearRelations();
  rdmast_.reset();
  table_.reset();
}

}  // namespace reports
