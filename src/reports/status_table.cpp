/*
 * Builds the work table that the work order status reports read. A gathering turns log calls,
 * estimates, work sheets, accounts and invoices into rows in memory, each with a class code in
 * billed and common texts in ad1, com2 and ad2. The StatusTable constructor sorts the rows on
 * those four columns, writes them to a scoped work table and indexes it on the same columns. Rows
 * are keyed by lower-case column name, so a schema name is lowered before it is looked up.
 */
#include "reports/status_table.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "data/catalogue.h"
#include "xbase/codepage.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/number_text.h"

namespace reports {
namespace {

using xbase::Value;
using Row = std::map<std::string, Value>;  // by lower-case column name

std::string lower(std::string s) {
  // The cast matters for bytes above 127: tolower is undefined for a negative char.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A column the row lacks reads as empty text, and in the next two readers as 0 or an empty date,
// so a table without some column can still be gathered.
std::string textOf(const Row& r, const char* name) {
  auto it = r.find(name);
  return it == r.end() ? std::string() : it->second.text;
}
double numberOf(const Row& r, const char* name) {
  auto it = r.find(name);
  return it == r.end() ? 0 : it->second.number;
}
xbase::Date dateOf(const Row& r, const char* name) {
  auto it = r.find(name);
  return it == r.end() ? xbase::Date{} : it->second.date;
}
bool blank(const Row& r, const char* name) { return xbase::rtrim(textOf(r, name)).empty(); }
std::string trimmed(const Row& r, const char* name) { return xbase::rtrim(textOf(r, name)); }
void setText(Row& r, const char* name, std::string v) { r[name] = Value::character(std::move(v)); }

// One open of a family table, only when it is in the data folder.
class Source {
 public:
  // A table that is not found leaves the cursor null, and each() then visits nothing; callers that
  // need the table test the object first.
  Source(const std::string& folder, const char* name) {
    std::string path = xbase::findFileNoCase(folder, std::string(name) + ".dbf");
    if (path.empty()) return;
    xbase::OpenOptions ro;
    ro.readOnly = true;
    cursor_ = xbase::Cursor::open(path, name, ro);
  }
  explicit operator bool() const { return cursor_ != nullptr; }
  // Every live record as a row.
  void each(const std::function<void(const Row&)>& fn) {
    if (!cursor_) return;
    const xbase::TableSchema& s = cursor_->schema();
    for (cursor_->first(); !cursor_->eof(); cursor_->skip(1)) {
      Row r;
      for (size_t i = 0; i < s.fieldCount(); ++i) {
        const xbase::FieldDef& f = s.field(i);
        if (f.flags & 0x01) continue;
        // Memo contents are wrapped as character values, so textOf reads them like any text
        // column.
        r[lower(f.name)] = xbase::isMemoType(f.type) ? Value::character(cursor_->memoBytes(f)) : cursor_->get(f.name);
      }
      fn(r);
    }
  }

 private:
  std::unique_ptr<xbase::Cursor> cursor_;
};

// A look-up by code over a family table read once; a code not found, or a table that is absent,
// gives a blank description.
using Lookup = std::map<std::string, std::string>;
Lookup lookupOf(const std::string& folder, const char* table,
                const std::function<std::pair<std::string, std::string>(const Row&)>& entry) {
  Lookup out;
  Source s(folder, table);
  s.each([&](const Row& r) { out.emplace(entry(r)); });  // the first entry of a code wins, as a seek finds it
  return out;
}
std::string find(const Lookup& l, const std::string& key) {
  auto it = l.find(key);
  return it == l.end() ? std::string() : it->second;
}

// Collects the rows of one run into `rows`. The ranges and settings are copied, while `io` stays
// the caller's and may be null, which silences the notices.
class Gathering {
 public:
  Gathering(const std::string& folder, const StatusRanges& ranges, const StatusSettings& settings, app_core::UserIo* io)
      : folder_(folder), ranges_(ranges), settings_(settings), io_(io) {}

  std::vector<Row> rows;

  // The order of the steps shows in the result: rows with equal sort keys stay in the order
  // gathered here.
  void run() {
    logCalls();
    estimates();
    workSheets();
    accounts("bu2", "G", "vchamt", nullptr);
    accounts("butran", "H", "rcpamt", "R");
    invoices();
  }

 private:
  // A bound at its default filters nothing (a work order above the "Z"s, a date past the last
  // one is not lost); a typed one compares as the index orders, work orders upper-cased.
  bool inOrders(const std::string& v) const {
    const StatusRanges open;
    // Both sides are upper-cased, so "ab12" lies within a typed range "AB10" to "AB20". Each end
    // is judged alone: typing only the first work order leaves the last one open.
    std::string u = xbase::upperBytes(v);
    return (xbase::textEquals(ranges_.fromOrder, open.fromOrder) || xbase::textCompare(u, xbase::upperBytes(ranges_.fromOrder)) >= 0) &&
           (xbase::textEquals(ranges_.toOrder, open.toOrder) || xbase::textCompare(u, xbase::upperBytes(ranges_.toOrder)) <= 0);
  }
  // Typed dates are inclusive at both ends. Work sheets, accounts and invoices pass through this
  // test; log calls and estimates are bounded by work order only.
  bool inDates(xbase::Date d) const {
    const StatusRanges open;
    return (ranges_.fromDate == open.fromDate || !(d < ranges_.fromDate)) && (ranges_.toDate == open.toDate || !(ranges_.toDate < d));
  }
  void notice(const char* text) {
    if (io_) io_->showFor(text, std::chrono::seconds(1));  // up to one second; a key ends it sooner
  }
  bool has(const char* table) const { return !xbase::findFileNoCase(folder_, std::string(table) + ".dbf").empty(); }

  // The crew member's name, the material's and the equipment's description by their codes.
  void loadDescriptions() {
    // Estimates and work sheets both need the descriptions; the first to get here reads the tables
    // and the other reuses them.
    if (descriptionsLoaded_) return;
    descriptionsLoaded_ = true;
    names_ = lookupOf(folder_, "hvtfmast", [](const Row& r) { return std::pair{trimmed(r, "initial01"), trimmed(r, "name01")}; });
    auto cost = [&](const char* kind) {
      return lookupOf(folder_, "mtable", [kind](const Row& r) {
        // Records of another cdtype all go under a one-byte control key, so they cannot answer for
        // a printable code that is also used by the wanted kind.
        return std::pair{xbase::rtrim(textOf(r, "cdtype")) == kind ? trimmed(r, "cd") : std::string("\x01"),
                         trimmed(r, "matdesc")};
      });
    };
    if (settings_.matp == StatusSettings::kCostTable)
      materials_ = cost("M");
    else  // the parts master: the tag and the location must both match
      materials_ = lookupOf(folder_, "raw", [](const Row& r) {
        // The key has to be built exactly as material() builds it: tag "P7" at location "A1" gives
        // "P7|A1" and eight blanks.
        return std::pair{trimmed(r, "tagnum") + "|" + xbase::padRight(textOf(r, "loc"), 10),
                         xbase::rtrim(textOf(r, "desc").substr(0, 30))};
      });
    if (settings_.eqpp == StatusSettings::kCostTable)
      equipment_ = cost("E");
    else
      equipment_ = lookupOf(folder_, "vehicle", [](const Row& r) {
        // A vehicle with neither make nor type reads "-", while a code that is not found gives
        // empty text.
        return std::pair{trimmed(r, "inv_no"), trimmed(r, "make") + "-" + trimmed(r, "type")};
      });
  }
  std::string crewName(const Row& r) { return find(names_, trimmed(r, "emp1")); }
  std::string material(const Row& r) {
    // The cost table is keyed by the code alone and the parts master by code and location, so this
    // choice must follow the one made when the descriptions were loaded.
    if (settings_.matp == StatusSettings::kCostTable) return find(materials_, trimmed(r, "mat1"));
    return find(materials_, trimmed(r, "mat1") + "|" + xbase::padRight(textOf(r, "mat1loc"), 10));
  }
  std::string equipmentOf(const Row& r) { return find(equipment_, trimmed(r, "eq1")); }

  void logCalls() {
    notice("Select Work Orders");
    Source zlog(folder_, "zlog");
    // The log is the one table a run cannot do without; the other sources add no rows when absent.
    if (!zlog) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Table zlog.dbf not found in " + folder_);
    zlog.each([&](const Row& src) {
      if (!inOrders(textOf(src, "wonumber"))) return;
      // The copy keeps the source's columns, and those that the status table also has are written
      // along with the ones set below.
      Row r = src;
      setText(r, "billed", "1");
      r["workcode"] = Value::numeric(numberOf(src, "opcode"));
      setText(r, "pdesc", textOf(src, "callinst").substr(0, 40));
      setText(r, "ad1", textOf(src, "wonumber"));
      // The joining blanks stay when a part is missing: a call with only cname "X" gives two
      // blanks and "X".
      setText(r, "com2", trimmed(src, "fname") + " " + trimmed(src, "lname") + " " + trimmed(src, "cname"));
      setText(r, "ad2", statusDateText(dateOf(src, "date")));
      rows.push_back(std::move(r));
    });
  }

  // Copies of a line, one per resource it names, in the classes' refill order.
  struct Classing {
    const char* code;  // emp1, mat1 or eq1
    const char* cls;
  };
  // Turns each line into one row per resource code it carries. With the estimates' classes, a line
  // with emp1 and mat1 but no eq1 gives an "A" row and a "B" row. The outer loop runs over the
  // classes, so the rows of one class are gathered together. `finish` fills in the columns that
  // differ between callers, after the common ones are set.
  void classAndAppend(std::vector<Row>& lines, const std::vector<Classing>& order, const char* noneClass,
                      const std::function<void(Row&)>& finish) {
    std::vector<Row> out;
    for (const Classing& c : order)
      for (const Row& line : lines) {
        if (blank(line, c.code)) continue;
        Row r = line;
        setText(r, "billed", c.cls);
        setText(r, "ad1b", textOf(line, c.code));
        const std::string code = c.code;
        // A crew row gets its name in com2 and an empty matdesc; material and equipment rows carry
        // the description in both.
        std::string desc = code == "emp1" ? "" : code == "mat1" ? material(r) : equipmentOf(r);
        setText(r, "matdesc", desc);
        setText(r, "com2", code == "emp1" ? crewName(r) : desc);
        finish(r);
        out.push_back(std::move(r));
      }
    // A line with none of the three codes gives one row under noneClass, or no row at all when
    // that is null.
    if (noneClass)
      for (const Row& line : lines)
        if (blank(line, "emp1") && blank(line, "eq1") && blank(line, "mat1")) {
          Row r = line;
          setText(r, "billed", noneClass);
          setText(r, "com2", "");
          finish(r);
          out.push_back(std::move(r));
        }
    for (auto& r : out) rows.push_back(std::move(r));
  }

  void estimates() {
    if (!has("wodetail") || !has("project")) return;
    notice("Select Orvane Records");
    loadDescriptions();
    std::map<double, std::vector<Row>> linesOf;
    // The detail lines are grouped by recnum before the projects are read, so each project finds
    // its lines with one look-up instead of another pass over the table.
    Source(folder_, "wodetail").each([&](const Row& r) { linesOf[numberOf(r, "recnum")].push_back(r); });
    static const char* const kProjectOnly[] = {"opno", "workcode", "recnum"};
    std::vector<Row> lines, bare;
    Source(folder_, "project").each([&](const Row& p) {
      if (!inOrders(textOf(p, "workord"))) return;
      auto it = linesOf.find(numberOf(p, "recnum"));
      if (it == linesOf.end()) {
        bare.push_back(p);  // with its own work code and key
        return;
      }
      Row head = p;
      // These columns belong to the detail line. They are removed from the project's part so that
      // a line lacking one leaves it absent and does not show the project's value.
      for (const char* n : kProjectOnly) head.erase(n);
      for (const Row& line : it->second) {
        Row r = head;
        // Where project and line share a column, the line's value wins.
        for (const auto& [k, v] : line) r[k] = v;
        lines.push_back(std::move(r));
      }
    });
    notice("Select Work Orders");
    // Projects without detail lines follow the detailed ones, which decides their place among
    // equal keys.
    for (auto& b : bare) lines.push_back(std::move(b));
    // Estimates that name no resource share class "1" with the log calls, so they sort among them
    // under the same work order.
    classAndAppend(lines, {{"emp1", "A"}, {"mat1", "B"}, {"eq1", "C"}}, "1", [](Row& r) {
      setText(r, "wonumber", textOf(r, "workord"));
      setText(r, "ad1", textOf(r, "workord"));
      r["date"] = Value::ofDate(dateOf(r, "stdate"));
      setText(r, "ad2", statusDateText(dateOf(r, "stdate")));
    });
  }

  void workSheets() {
    if (!has("rm3det")) return;
    notice("Select HVT Records");
    loadDescriptions();
    std::vector<Row> lines;
    Source(folder_, "rm3det").each([&](const Row& r) {
      if (inOrders(textOf(r, "project")) && inDates(dateOf(r, "date"))) lines.push_back(r);
    });
    // The null class means a work sheet line naming no crew member, material or equipment gives no
    // row.
    classAndAppend(lines, {{"emp1", "D"}, {"mat1", "E"}, {"eq1", "F"}}, nullptr, [](Row& r) {
      setText(r, "wonumber", textOf(r, "project"));
      setText(r, "ad1", textOf(r, "project"));
      setText(r, "ad2", statusDateText(dateOf(r, "date")));
    });
  }

  // Gathers one accounts table under class `cls`, putting its amount in the column named by
  // `amount`. A null `type` takes every record; otherwise the trimmed type must match. So a butran
  // record of type "R" for 50 becomes an "H" row with rcpamt 50, and one of another type is passed
  // over.
  void accounts(const char* table, const char* cls, const char* amount, const char* type) {
    Source(folder_, table).each([&](const Row& src) {
      if (type && xbase::rtrim(textOf(src, "type")) != type) return;
      if (!inOrders(textOf(src, "project")) || !inDates(dateOf(src, "date"))) return;
      Row r = src;
      setText(r, "wonumber", textOf(src, "project"));
      setText(r, "ad1", textOf(src, "project"));
      setText(r, "ad2", statusDateText(dateOf(src, "date")));
      setText(r, "ad1b", textOf(src, "code"));
      setText(r, "com2", textOf(src, "vendor"));
      setText(r, "billed", cls);
      r[amount] = Value::numeric(numberOf(src, "amount"));
      setText(r, "pdesc", textOf(src, "comments"));
      rows.push_back(std::move(r));
    });
  }

  void invoices() {
    if (!has("ttran")) return;
    Lookup customers = lookupOf(folder_, "townr", [](const Row& r) { return std::pair{trimmed(r, "unit"), trimmed(r, "tname")}; });
    Source(folder_, "ttran").each([&](const Row& src) {
      if (!inOrders(textOf(src, "workord")) || !inDates(dateOf(src, "date"))) return;
      Row r = src;
      setText(r, "ad1", textOf(src, "workord"));
      setText(r, "ad2", statusDateText(dateOf(src, "date")));
      setText(r, "ad1b", textOf(src, "account"));
      // A unit with no customer entry leaves com2 empty, and the invoice is still listed.
      setText(r, "com2", find(customers, trimmed(src, "unit")));
      setText(r, "billed", "I");
      r["invamt"] = Value::numeric(numberOf(src, "ecost"));
      setText(r, "pdesc", textOf(src, "item"));
      setText(r, "wonumber", textOf(src, "workord"));
      rows.push_back(std::move(r));
    });
  }

  const std::string folder_;
  const StatusRanges ranges_;
  const StatusSettings settings_;
  app_core::UserIo* io_;
  bool descriptionsLoaded_ = false;
  Lookup names_, materials_, equipment_;
};

// Padding makes the joined text compare column by column: without it, "W1" with class "2" and
// "W12" with an empty class would give the same start. The columns and their order must stay those
// of the STATUS tag.
std::string sortKeyOf(const Row& r) {
  return xbase::padRight(textOf(r, "ad1"), 30) + xbase::padRight(textOf(r, "billed"), 1) +
         xbase::padRight(textOf(r, "com2"), 60) + xbase::padRight(textOf(r, "ad2"), 30);
}

// A value for a column of another type than its source's: text and numbers each way, else none.
std::optional<Value> fitted(const xbase::FieldDef& f, const Value& v) {
  const bool textColumn = f.type == xbase::FieldType::Character || xbase::isMemoType(f.type);
  // Character text is cut to the column's width, so a 70-character name keeps 60 in com2; memo
  // text stays whole.
  if (textColumn && v.kind == xbase::ValueKind::Character) return Value::character(v.text.substr(0, xbase::isMemoType(f.type) ? std::string::npos : f.length));
  if (textColumn && v.kind == xbase::ValueKind::Numeric) {
    return Value::character(xbase::generalText(v.number, 6));
  }
  if (f.type == xbase::FieldType::Numeric && v.kind == xbase::ValueKind::Numeric) return v;
  if (f.type == xbase::FieldType::Date && v.kind == xbase::ValueKind::Date) return v;
  if (f.type == xbase::FieldType::Logical && v.kind == xbase::ValueKind::Logical) return v;
  // No value tells the writer to leave the column as the blank record has it.
  return std::nullopt;
}

}  // namespace

const std::vector<formbase::ReportType>& statusTypes() {
  // The list is built once and lives until the program ends, so the returned reference stays
  // valid.
  static const std::vector<formbase::ReportType> all = {{"Work Order Status Detail", "zstatus"},
                                              {"Work Order Status Condensed Detail", "zstatcd"},
                                              {"Work Order Status Summary w/ Notes", "zstats"},
                                              {"Work Order Status Summary", "zstats2"}};
  return all;
}

std::string statusLayoutFor(const std::string& type) {
  return formbase::layoutOf(statusTypes(), type, kDefaultStatusType);
}

xbase::TableSchema statusTableSchema() {
  using F = xbase::FieldDef;
  std::vector<F> fields = data::table("zlog").fields;
  // A gathered column reaches the table only if it is named here or among the zlog fields. A new
  // column set by the gathering needs a line in this list as well.
  for (F f : {F::character("BILLED", 1), F::character("ad1b", 30), F::character("com2", 60),
              F::character("matdesc", 30), F::character("mat1", 18), F::character("mat1loc", 10),
              F::character("eq1", 12), F::character("emp1", 5), F::character("pdesc", 40),
              F::character("unittype", 5), F::numeric("emp1rate", 8, 4), F::numeric("emp1otr", 8, 4),
              F::numeric("emp1reg", 9, 2), F::numeric("emp1ot", 9, 2), F::numeric("eq1cost", 10, 4),
              F::numeric("eq1hrs", 9, 2), F::numeric("mat1qty", 9, 3), F::numeric("mat1cost", 10, 4),
              F::numeric("workcode", 8, 3), F::numeric("vchamt", 12, 2), F::numeric("invamt", 12, 2),
              F::numeric("payamt", 12, 2), F::numeric("poamt", 12, 2), F::numeric("rcpamt", 12, 2)})
    fields.push_back(f);
  return xbase::TableSchema(fields, data::kTableVariant);
}

std::string statusDateText(xbase::Date d) {
  if (d.empty()) return {};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  int y, m, day;
  d.toYmd(y, m, day);
  // The sortable yyyymmdd form comes first, so comparing these texts as an index does puts them in
  // date order: "20240305 March 5, 2024" precedes "20240310 March 10, 2024". The empty text of an
  // empty date sorts before both.
  return d.dtos() + " " + kMonths[m - 1] + " " + std::to_string(day) + ", " + std::to_string(y);
}

StatusTable::StatusTable(const std::string& dataFolder, const StatusRanges& ranges, const StatusSettings& settings,
                         app_core::UserIo* io) {
  Gathering g(dataFolder, ranges, settings, io);
  // The work table is held by a member before the gathering starts, so if a later step throws, the
  // member is destroyed and its destructor removes the table.
  table_ = std::make_unique<ScopedWorkTable>(dataFolder);
  runStep("gather");
  g.run();
  // Rows of equal keys keep the order they were gathered in.
  std::vector<std::pair<std::string, size_t>> keyed;
  // Only the keys and row numbers are sorted; the rows stay where they are and are reached by
  // index when written.
  for (size_t i = 0; i < g.rows.size(); ++i) keyed.emplace_back(sortKeyOf(g.rows[i]), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  xbase::Cursor& out = table_->create(statusTableSchema(), "begfile");
  const xbase::TableSchema& schema = out.schema();
  out.setBuffering(xbase::Buffering::Table);
  size_t written = 0;
  for (const auto& [key, index] : keyed) {
    const Row& r = g.rows[index];
    // Columns the row lacks, or whose value does not fit, keep what the blank record gives them.
    out.appendBlank();
    for (size_t i = 0; i < schema.fieldCount(); ++i) {
      const xbase::FieldDef& f = schema.field(i);
      auto it = r.find(lower(f.name));
      if (it == r.end()) continue;
      std::optional<Value> v = fitted(f, it->second);
      if (!v) continue;
      if (f.type == xbase::FieldType::Character || xbase::isMemoType(f.type))
        out.replaceText(f.name, v->text);
      else
        out.replace(f.name, *v);
    }
    // With 2500 rows this commits after 1000 and 2000, and the commit after the loop writes the
    // last 500.
    if (++written % 1000 == 0) out.commit();  // pending rows are held in memory
  }
  out.commit();
  out.setBuffering(xbase::Buffering::None);
  rows_ = keyed.size();
  runStep("order");
  xbase::TagDef tag;
  tag.name = "STATUS";
  // The same columns as sortKeyOf, so walking the tag follows the order the records were written
  // in; change the two together.
  tag.keyExpr = "ad1+BILLED+com2+ad2";
  out.createTags({tag});
  out.setOrder("STATUS");
  // Leaves the cursor on the first row in STATUS order, ready for the report to read.
  out.first();
}

StatusTable::~StatusTable() = default;

}  // namespace reports
