/*
 * Selects the log records for a run of labels and puts them in the chosen order. selectLabels
 * turns the ranges into a filter and the order name into sort fields; selectLogRecords then reads
 * the matching records of zlog.dbf into a LabelSet in memory and sorts them. The cursor is local
 * to that function, so the records take copies of their bytes and memos with them. The order names
 * offered to the user are drawn from the same table that resolves them to fields, so list and
 * lookup stay in step.
 */
#include "reports/log_labels.h"

#include <algorithm>

#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/value_order.h"

namespace reports {
namespace {

// The fields are sort keys in order of weight: a later one counts only when all before it are
// equal.
struct Order {
  std::string name;
  std::vector<std::string> fields;
};

// A function-local static, built on first use and kept until the program ends, so the references
// handed out by labelOrderFields stay valid.
const std::vector<Order>& orderTable() {
  static const std::vector<Order> all = {
      {"Company Name", {"cname", "lname", "fname", "date"}},
      {"Last Name", {"lname", "fname", "date"}},
      {"Date Due", {"datedue", "cname", "lname", "fname", "date"}},
      {"Date Taken", {"date", "cname", "lname", "fname", "datedue"}},
      {"Department", {"dept", "datedue", "cname", "lname", "fname", "date"}},
      {"Assigned To", {"who", "date", "cname", "lname", "fname"}},
      {"Route", {"route", "rdname", "date"}},
      {"Road Name", {"rdname", "route", "date"}},
      {"Phone Number", {"phone", "datedue", "cname", "lname", "fname", "date"}},
      {"Work Order Number", {"wonumber", "datedue", "cname", "lname", "fname", "date"}},
      {"Work Code", {"opno", "opcode", "datedue", "cname", "lname", "fname", "date"}},
      {"Log Number", {"logno", "cname", "lname", "fname", "date"}},
      {"Priority", {"priority", "date"}},
      {"Township", {"twp", "route", "rdname", "date"}},
  };
  return all;
}

}  // namespace

const std::vector<std::string>& labelOrders() {
  static const std::vector<std::string> all = [] {
    std::vector<std::string> v;
    for (const auto& o : orderTable()) v.push_back(o.name);
    return v;
  }();
  return all;
}

// The name must match exactly. "Priority" gives priority, date; a name not in the table gets the
// Log Number keys, beginning with logno.
const std::vector<std::string>& labelOrderFields(const std::string& order) {
  for (const auto& o : orderTable())
    if (o.name == order) return o.fields;
  for (const auto& o : orderTable())
    if (o.name == "Log Number") return o.fields;
  // Keeps the function returning a valid reference even if the Log Number entry were renamed.
  return orderTable().front().fields;
}

const std::vector<formbase::ReportType>& labelTypes() {
  static const std::vector<formbase::ReportType> all = [] {
    std::vector<formbase::ReportType> types = {{"One Label Across", "zlabel"},
                                               {"Two Labels Across", "zlab2"},
                                               {"Three Labels Across", "zlab3"},
                                               {"Custom Three Labels Across", "zlab3m"}};
    for (auto& t : types) t.labels = true;
    return types;
  }();
  return all;
}

std::string labelLayoutFor(const std::string& labelType) {
  return formbase::layoutOf(labelTypes(), labelType, kDefaultLabelType);
}

// memos_ runs parallel to the schema's fields, so the field's position is also the memo's. An
// unknown field, or one that is not a memo, gives an empty string.
std::string LabelRecord::memoBytes(const xbase::FieldDef& field) const {
  int i = schema_->indexOf(field.name);
  return i >= 0 && size_t(i) < memos_.size() ? memos_[size_t(i)] : std::string();
}

std::unique_ptr<LabelSet> selectLabels(const std::string& dataFolder, const RangeValues& ranges,
                                       const std::string& labelOrder) {
  return selectLogRecords(dataFolder, logRangeFilter(ranges), labelOrderFields(labelOrder));
}

std::unique_ptr<LabelSet> selectLogRecords(const std::string& dataFolder, const xbase::Predicate& where,
                                           const std::vector<std::string>& fields) {
  const std::string path = xbase::findFileNoCase(dataFolder, "zlog.dbf");
  // Thrown rather than returned as null; Selzlog2Selection::selectResult catches it and shows the
  // text.
  if (path.empty()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Table zlog.dbf not found in " + dataFolder);
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto zlog = xbase::Cursor::open(path, "zlog", ro);
  zlog->setFilter(where);

  auto set = std::make_unique<LabelSet>();
  // Filled before any record is added, because the records are built with the set's schema and not
  // the cursor's, which ends with this function.
  set->schema = zlog->schema();
  set->page = zlog->codePage();
  struct Keyed {
    std::vector<xbase::Value> keys;
    size_t index;
  };
  std::vector<Keyed> keyed;
  const size_t recordLength = set->schema.recordLength();
  for (zlog->first(); !zlog->eof(); zlog->skip(1)) {
    // One slot for each field, memo or not, which keeps the positions memoBytes() relies on.
    std::vector<std::string> memos(set->schema.fieldCount());
    for (size_t i = 0; i < set->schema.fieldCount(); ++i)
      if (xbase::isMemoType(set->schema.field(i).type)) memos[i] = zlog->memoBytes(set->schema.field(i));
    // The index is the count before this record is added, so the first gets 0; this line must stay
    // ahead of the emplace_back.
    Keyed k{{}, set->records.size()};
    for (const auto& f : fields) k.keys.push_back(zlog->get(f));
    keyed.push_back(std::move(k));
    set->records.emplace_back(set->schema, zlog->codePage(), std::string(reinterpret_cast<const char*>(zlog->record()), recordLength),
                              std::move(memos), zlog->recno());
  }
  // Sorts the small key entries and leaves the records in place until the end. Values that cannot
  // be compared count as equal, so the next key decides. With Route, two calls on the same route
  // and road go by date, and if that ties too, the stable sort keeps them in reading order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    for (size_t i = 0; i < a.keys.size(); ++i)
      if (int c = xbase::compareValues(a.keys[i], b.keys[i]).value_or(0)) return c < 0;
    return false;
  });
  std::vector<LabelRecord> ordered;
  ordered.reserve(keyed.size());
  // Each index occurs once in `keyed`, so no record is moved from twice.
  for (const auto& k : keyed) ordered.push_back(std::move(set->records[k.index]));
  set->records = std::move(ordered);
  return set;
}

}  // namespace reports
