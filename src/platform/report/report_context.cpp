// Evaluation scope of a report run: live and copied records, totals and report variables.
#include "platform/report/report_context.h"

#include <algorithm>
#include <cctype>

#include <QRegularExpression>

#include "platform/report/layout_parser.h"
#include "xbase/error.h"

namespace report {

namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// Goes by the kind of a alone, so both must be of one kind; accumulate() sees to that. Kinds not
// handled here are never less, so the first such value stays as the extreme.
bool lessValue(const xbase::Value& a, const xbase::Value& b) {
  if (a.kind == xbase::ValueKind::Numeric) return a.number < b.number;
  if (a.kind == xbase::ValueKind::Date || a.kind == xbase::ValueKind::DateTime)
    return a.date.julian < b.date.julian || (a.date.julian == b.date.julian && a.millis < b.millis);
  if (a.kind == xbase::ValueKind::Character) return xbase::textCompare(a.text, b.text) < 0;
  return false;
}

}  // namespace

// A record the expressions read, answering the report's variables through the context.
class ReportContext::ScopeRecord : public xbase::RecordSource {
 public:
  explicit ScopeRecord(const ReportContext& ctx) : ctx_(ctx) {}
  std::optional<xbase::Value> variable(std::string_view name) const override { return ctx_.variable(name); }

 protected:
  const ReportContext& ctx_;
};

// Asks data_ for the current record on each call, so one object follows the run from record to
// record and must not be used for a record already passed.
class ReportContext::LiveRecord final : public ScopeRecord {
 public:
  LiveRecord(const ReportContext& ctx, ReportData& data) : ScopeRecord(ctx), data_(data) {}
  const xbase::TableSchema& schema() const override { return data_.current().schema(); }
  const uint8_t* record() const override { return data_.current().record(); }
  std::string memoBytes(const xbase::FieldDef& f) const override { return data_.current().memoBytes(f); }
  xbase::CodePage codePage() const override { return data_.current().codePage(); }
  bool deleted() const override { return data_.current().deleted(); }
  uint32_t recno() const override { return data_.current().recno(); }
  const xbase::RecordSource* related(std::string_view alias) const override {
    const xbase::RecordSource* r = data_.related(alias);
    if (r) aliases_.insert(upper(alias));
    return r;
  }
  // Aliases the layout names: the ones a copy of the record must carry.
  const std::set<std::string>& aliases() const { return aliases_; }
  // Aliases are kept in upper case, as the copies are stored and looked up by them.
  void learn(std::string alias) const { aliases_.insert(upper(alias)); }
  ReportData& data() const { return data_; }

 private:
  ReportData& data_;
  mutable std::set<std::string> aliases_;
};

// A copy of a record's bytes (memo texts are not kept: footers print the key fields).
class ReportContext::CopiedRecord final : public ScopeRecord {
 public:
  explicit CopiedRecord(const ReportContext& ctx) : ScopeRecord(ctx) {}
  void copyFrom(const xbase::RecordSource& src) {
    // Only the pointer to the schema is kept, so the schema must outlive the copy. The record's
    // bytes are copied, which lets the data move on.
    schema_ = &src.schema();
    const uint8_t* r = src.record();
    bytes_.assign(r, r + schema_->recordLength());
    cp_ = src.codePage();
    recno_ = src.recno();
  }
  void copyRelated(const LiveRecord& live) {
    for (const std::string& alias : live.aliases()) {
      const xbase::RecordSource* r = live.data().related(alias);
      auto& slot = related_[alias];
      // Without a related record now, the copy from an earlier one must go, else a footer would
      // print fields of the wrong record.
      if (!r) {
        slot.reset();
        continue;
      }
      if (!slot) slot = std::make_unique<CopiedRecord>(ctx_);
      // Only one level is copied: a related copy has no related records of its own.
      slot->copyFrom(*r);
    }
  }
  const xbase::TableSchema& schema() const override { return *schema_; }
  const uint8_t* record() const override { return bytes_.data(); }
  xbase::CodePage codePage() const override { return cp_; }
  uint32_t recno() const override { return recno_; }
  const xbase::RecordSource* related(std::string_view alias) const override {
    auto it = related_.find(upper(alias));
    // An alias never copied and one without a matching record both give null.
    return it == related_.end() ? nullptr : it->second.get();
  }

 private:
  const xbase::TableSchema* schema_ = nullptr;
  std::vector<uint8_t> bytes_;
  xbase::CodePage cp_ = xbase::CodePage::Cp1252;
  uint32_t recno_ = 0;
  std::map<std::string, std::unique_ptr<CopiedRecord>> related_;
};

// Holds what each kind of total needs, so the kind matters only when extremes are collected and
// when the value is read.
struct ReportContext::TotalState {
  double sum = 0;
  long long count = 0;
  xbase::Value extreme;  // min or max so far; Null before the first value
};

ReportContext::ReportContext(const Layout& layout, ReportData& data,
                             const std::map<std::string, xbase::Value>& variables, QDateTime runTime)
    : layout_(layout), data_(data), runTime_(std::move(runTime)) {
  // variable() looks names up in upper case, so they are stored that way; names differing only in
  // case become one entry.
  for (const auto& [k, v] : variables) variables_[upper(k)] = v;
  // Must exist before the totals are compiled below, since compile() hands the aliases it finds to
  // it.
  live_ = std::make_unique<LiveRecord>(*this, data_);
  last_ = std::make_unique<CopiedRecord>(*this);
  // totals_ and totalExprs_ run parallel to layout_.totals: the same index means the same total in
  // all three, and an empty expression keeps the place of a total without one.
  totals_.resize(layout_.totals.size());
  for (const Total& t : layout_.totals)
    totalExprs_.push_back(t.expr.empty() ? xbase::Expression() : compile(t.expr, t.line));
}

ReportContext::~ReportContext() = default;

xbase::Expression ReportContext::compile(const std::string& text, int line) const {
  // Aliases named as "alias.field" or "alias->field": a footer's copy of the record carries them.
  static const QRegularExpression aliasRef(QStringLiteral("([A-Za-z_][A-Za-z0-9_]*)\\s*(?:\\.|->)\\s*[A-Za-z_]"));
  // Found in the text because an alias used only in a footer might not be evaluated before
  // keepLast() has to copy its record. From "cust.name" this learns CUST. A match inside a quoted
  // text does no more than add an alias to look up.
  auto it = aliasRef.globalMatch(QString::fromStdString(text));
  while (it.hasNext()) live_->learn(it.next().captured(1).toStdString());
  try {
    // Field names are checked against the schema of the record current at this moment.
    return xbase::Expression::compile(text, data_.current().schema(),
                                      xbase::CompileOptions{.allowVariables = true, .allowAliases = true});
  } catch (const std::exception& e) {
    throw LayoutError(std::filesystem::path(layout_.file).filename().string() + ":" + std::to_string(line) +
                      ": " + e.what());
  }
}

// With last set, reads the copy made by keepLast(), so a group footer printed after the data moved
// on still shows the group it closes. Before the first keepLast() it falls back to the live
// record. A failure becomes a LayoutError with the layout's file name and line.
xbase::Value ReportContext::evaluate(const xbase::Expression& e, int line, bool last) const {
  try {
    if (last && hasLast_) return e.evaluate(*last_);
    return e.evaluate(*live_);
  } catch (const std::exception& ex) {
    throw LayoutError(std::filesystem::path(layout_.file).filename().string() + ":" + std::to_string(line) +
                      ": " + ex.what());
  }
}

// Answers only for an expression that is a bare field name: " amount " becomes AMOUNT and is
// found, while "a + b" becomes A+B and gives -1, as do fields that are not numbers.
int ReportContext::fieldDecimals(const std::string& expr) const {
  std::string name = upper(expr);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  const xbase::FieldDef* f = data_.current().schema().find(name);
  if (!f) return -1;
  switch (f->type) {
    case xbase::FieldType::Numeric:
    case xbase::FieldType::Float:
    case xbase::FieldType::Double:
      return f->decimals;
    case xbase::FieldType::Integer:
      return 0;
    case xbase::FieldType::Currency:
      return 4;
    default:
      return -1;
  }
}

// Adds the current record to every total, so it must run exactly once for each record.
void ReportContext::accumulate() {
  for (size_t i = 0; i < totals_.size(); ++i) {
    const Total& t = layout_.totals[i];
    TotalState& s = totals_[i];
    // Without an expression the total counts records; with one it counts values that are not null.
    if (totalExprs_[i].empty()) {
      ++s.count;
      continue;
    }
    xbase::Value v = evaluate(totalExprs_[i], t.line);
    // Nulls stay out of sum and count alike, so 10, null and 20 average 30 / 2 = 15.
    if (v.isNull()) continue;
    ++s.count;
    if (v.kind == xbase::ValueKind::Numeric) s.sum += v.number;
    // An empty date is left out, as it would otherwise compete as a minimum with the real ones.
    if ((t.kind == TotalKind::Min || t.kind == TotalKind::Max) &&
        (v.kind != xbase::ValueKind::Date || !v.date.empty())) {
      // The first value, or one of another kind than before, replaces the extreme, which keeps
      // lessValue() to values of one kind. An equal value leaves it alone.
      if (s.extreme.isNull() || s.extreme.kind != v.kind) s.extreme = v;
      else if (t.kind == TotalKind::Min ? lessValue(v, s.extreme) : lessValue(s.extreme, v)) s.extreme = v;
    }
  }
}

// Takes a copy of all totals that restoreTotals() can bring back, more than once if need be, until
// the next save.
void ReportContext::saveTotals() { saved_ = totals_; }
void ReportContext::restoreTotals() {
  // Before any save the sizes differ and the totals stay as they are.
  if (saved_.size() == totals_.size()) totals_ = saved_;
}

// Sum and count go back to 0 and the extreme to Null, for totals reset by page; the others run on.
void ReportContext::resetPageTotals() {
  for (size_t i = 0; i < totals_.size(); ++i)
    if (layout_.totals[i].reset == ResetScope::Page) totals_[i] = {};
}

// Resets the totals of the named group alone; groups nested in it need calls of their own.
void ReportContext::resetGroupTotals(const std::string& group) {
  for (size_t i = 0; i < totals_.size(); ++i)
    if (layout_.totals[i].reset == ResetScope::Group && xbase::equalsNoCase(layout_.totals[i].group, group))
      totals_[i] = {};
}

// Must be called while the record to keep is still current, because both copies read the data
// where it stands. Once made, a copy stays in use until the next call replaces it.
void ReportContext::keepLast() {
  last_->copyFrom(data_.current());
  last_->copyRelated(*live_);
  hasLast_ = true;
}

xbase::Value ReportContext::totalValue(size_t i) const {
  const TotalState& s = totals_[i];
  switch (layout_.totals[i].kind) {
    case TotalKind::Sum:
      return xbase::Value::numeric(s.sum);
    case TotalKind::Count:
      return xbase::Value::numeric(static_cast<double>(s.count));
    case TotalKind::Avg:
      // With no values the average is 0 rather than a division by zero.
      return xbase::Value::numeric(s.count ? s.sum / static_cast<double>(s.count) : 0.0);
    case TotalKind::Min:
    case TotalKind::Max:
      // Min and Max without a value give the number 0, whatever kind the expression has.
      return s.extreme.isNull() ? xbase::Value::numeric(0) : s.extreme;
  }
  return {};
}

// The order decides between equal names: the built-in ones come first, then totals, then the
// variables given for the run. Totals are read as they stand at the moment of the call. An unknown
// name gives nullopt.
std::optional<xbase::Value> ReportContext::variable(std::string_view name) const {
  const std::string n = upper(name);
  if (n == "_PAGENO") return xbase::Value::numeric(page_);
  if (n == "_RUNDATE") {
    // Date and time come from the one moment passed to the constructor, so they agree on all pages
    // however long the run takes.
    QDate d = runTime_.date();
    return xbase::Value::ofDate(xbase::Date::fromYmd(d.year(), d.month(), d.day()));
  }
  if (n == "_RUNTIME") return xbase::Value::character(runTime_.time().toString("hh:mm:ss").toStdString());
  for (size_t i = 0; i < totals_.size(); ++i)
    if (xbase::equalsNoCase(layout_.totals[i].name, n)) return totalValue(i);
  auto it = variables_.find(n);
  if (it != variables_.end()) return it->second;
  return std::nullopt;
}

}  // namespace report
