#include "reports/log_report.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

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

namespace {

// An order entry's key, its fields found once for the schema and read from each row.
class KeyPlan {
 public:
  KeyPlan(const std::string& order, const xbase::TableSchema& s) : variant_(s.variant()) {
    auto text = [&](std::initializer_list<const char*> names) {
      kind_ = Kind::Text;
      for (const char* n : names) fields_.push_back(s.find(n));
    };
    auto date = [&](const char* name) {
      kind_ = Kind::Date;
      fields_.push_back(s.find(name));
    };
    if (order == "Company Name") text({"cname"});
    else if (order == "Last Name") text({"lname", "fname"});
    else if (order == "Date Due") date("datedue");
    else if (order == "Date Taken" || order == kDateDescending) date("date");
    else if (order == "Date Completed") date("dated");
    else if (order == "Department") text({"dept"});
    else if (order == "Assigned To") text({"who"});
    else if (order == "Route") text({"route"});
    else if (order == "Road Name") text({"rdname"});
    else if (order == "Work Phone Number") text({"phone"});
    else if (order == "Home Phone Number") text({"phone2"});
    else if (order == "Work Order Number") text({"wonumber"});
    else if (order == "Work Code") {
      kind_ = Kind::WorkCode;
      fields_ = {s.find("opno"), s.find("opcode")};
    } else if (order == "Priority") text({"priority"});
    else if (order == "Township") text({"twp"});
    else if (order == "Address") text({"ad1"});
    else if (order == kNothing) kind_ = Kind::Blank;
    else text({"logno"});
  }

  std::string key(const uint8_t* rec) const {
    switch (kind_) {
      case Kind::Blank: return " ";
      case Kind::Date: {
        const xbase::FieldDef* f = fields_[0];
        return f ? xbase::decodeField(*f, rec, variant_).date.dtos() : std::string(8, ' ');
      }
      case Kind::WorkCode: {
        double v = fields_[1] ? xbase::decodeField(*fields_[1], rec, variant_).number : 0;
        return text(fields_[0], rec) + xbase::fixedText(v, 8, 3);
      }
      case Kind::Text: break;
    }
    std::string out;
    for (const xbase::FieldDef* f : fields_) out += text(f, rec);
    return out;
  }

 private:
  static std::string text(const xbase::FieldDef* f, const uint8_t* rec) {
    return f ? std::string(reinterpret_cast<const char*>(rec) + f->offset, f->length) : std::string();
  }
  enum class Kind { Text, Date, WorkCode, Blank } kind_ = Kind::Text;
  std::vector<const xbase::FieldDef*> fields_;  // null: the row has no such field
  xbase::TableVariant variant_;
};

// The bytes of a text field of a row into `width` bytes, or blanks when it has no such field.
void putField(const xbase::FieldDef* f, const uint8_t* rec, uint8_t* out, size_t width) {
  std::memset(out, ' ', width);
  if (f) std::memcpy(out, rec + f->offset, std::min<size_t>(f->length, width));
}

// A key as it sorts: blank-padded to its width (keys compare as text, the shorter padded with
// blanks), its bytes inverted for a descending order.
void putKey(std::string_view key, bool descending, uint8_t* out, size_t width) {
  std::memset(out, ' ', width);
  std::memcpy(out, key.data(), std::min(key.size(), width));
  if (descending)
    for (size_t i = 0; i < width; ++i) out[i] = uint8_t(~out[i]);
}

constexpr size_t kNameWidth = 40 + 15 + 15 + 12;  // company, last name, first name, work phone
constexpr size_t kKeyWidth = 40;                  // of sort1 and sort2

// What a run reads from each row for its order, found once in the work table's schema.
struct RowKeys {
  RowKeys(const xbase::TableSchema& s, const LogReportChoice& choice, bool history)
      : sort1(history ? "Date Taken" : choice.reportOrder, s), sort2(choice.secondaryOrder, s), date("Date Taken", s),
        sort1Field(s.find("sort1")), sort2Field(s.find("sort2")),
        name{s.find("cname"), s.find("lname"), s.find("fname"), s.find("phone")} {}
  KeyPlan sort1, sort2, date;
  const xbase::FieldDef* sort1Field;
  const xbase::FieldDef* sort2Field;
  const xbase::FieldDef* name[4];
};

}  // namespace

std::string sortKey(const std::string& order, const xbase::RecordSource& row) {
  return KeyPlan(order, row.schema()).key(row.record());
}

LogReportRun::LogReportRun(const std::string& dataFolder, const RangeValues& ranges, const LogReportChoice& choice) {
  const std::string zlogPath = xbase::findFileNoCase(dataFolder, "zlog.dbf");
  if (zlogPath.empty()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Table zlog.dbf not found in " + dataFolder);

  // Every order sorts by its own keys, then as the selection comes (company, last name, first
  // name, work phone, date taken), then as the rows were copied. The keys and record numbers
  // are all the sort keeps: the rows stay in the work table, read again as they are printed.
  const bool history = choice.reportType == kHistoryType;
  const bool firstDescending = !history && choice.reportOrder == kDateDescending;
  const bool secondDescending = !history && !firstDescending && choice.secondaryOrder == kDateDescending;
  const size_t keyLength = history ? kNameWidth + 8 : 2 * kKeyWidth + kNameWidth + 8;
  order_ = std::make_unique<RowOrder>(keyLength);
  std::string key(keyLength, '\0');
  auto* k = reinterpret_cast<uint8_t*>(key.data());

  // The calls within the ranges, as they are at this moment, each with its keys written into
  // sort1 and sort2 on the way.
  auto first = std::make_unique<ScopedWorkTable>(dataFolder);
  {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    auto zlog = xbase::Cursor::open(zlogPath, "zlog", ro);
    xbase::Predicate where = logRangeFilter(ranges).bind(zlog->schema());
    runStep("select");
    std::optional<RowKeys> keys;
    zlog->copyTo(first->path(), zlog->variant(), &where, {}, {},
                 [&](const xbase::TableSchema& schema, uint32_t recno, std::string& bytes) {
                   if (!keys) keys.emplace(schema, choice, history);
                   auto* rec = reinterpret_cast<uint8_t*>(bytes.data());
                   const std::string date = keys->date.key(rec);
                   const std::string sort1 = history ? date : keys->sort1.key(rec);
                   const std::string sort2 = history ? std::string() : keys->sort2.key(rec);
                   uint8_t* at = k;
                   if (!history) {
                     putKey(sort1, firstDescending, at, kKeyWidth);
                     putKey(sort2, secondDescending, at + kKeyWidth, kKeyWidth);
                     at += 2 * kKeyWidth;
                   }
                   putField(keys->name[0], rec, at, 40);
                   putField(keys->name[1], rec, at + 40, 15);
                   putField(keys->name[2], rec, at + 55, 15);
                   putField(keys->name[3], rec, at + 70, 12);
                   at += kNameWidth;
                   putKey(date, history, at, 8);  // the constituent's history: newest first
                   order_->add(k, recno);
                   if (keys->sort1Field) xbase::encodeText(*keys->sort1Field, sort1, rec);
                   if (keys->sort2Field && !history) xbase::encodeText(*keys->sort2Field, sort2, rec);
                 });
  }
  rows_ = order_->size();
  if (rows_ == 0) return;  // `first` goes: nothing printed, no table left
  runStep("sort");
  order_->finish();

  // The table the layouts print from, walked in the run's order. Each row is read once, with a
  // read call: an exclusive open would read it through a mapping, and every page the walk
  // touched would stay resident with the process to its end.
  table_ = std::move(first);
  xbase::Cursor& out = table_->openToRead("logtemp");
  runStep("order");

  // Each row linked to its road section; without the road master the sections print empty.
  if (hasFile(dataFolder, "rdmast.dbf")) {
    xbase::OpenOptions ro;
    ro.readOnly = true;
    rdmast_ = xbase::Cursor::open(xbase::findFileNoCase(dataFolder, "rdmast.dbf"), "rdmast", ro);
    rdmast_->setOrder("loccode");
    out.setRelation(rdmast_.get(), "loccode");
  }
  this->first();
  runStep("link");
}

bool LogReportRun::first() {
  if (!order_ || !table_ || !table_->isOpen()) return false;
  order_->rewind();
  return next();
}

bool LogReportRun::next() {
  if (!order_ || !table_ || !table_->isOpen()) return false;
  xbase::Cursor& c = table_->cursor();
  uint32_t recno = 0;
  if (order_->next(recno) && c.gotoRecord(recno)) return true;
  // Past the last row the table stands at its end, its link on no section, as a walk leaves it.
  if (c.last()) c.skip(1);
  return false;
}

LogReportRun::~LogReportRun() { finish(); }

void LogReportRun::finish() {
  if (table_ && table_->isOpen()) table_->cursor().clearRelations();
  rdmast_.reset();
  table_.reset();
  order_.reset();
}

}  // namespace reports
