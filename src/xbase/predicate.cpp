// Filters as data: a tree of comparisons evaluated against a record. Text compares whole-string
// (the shorter side padded with blanks), optionally upper-cased by the table's code page.
#include "xbase/predicate.h"

#include <algorithm>

#include "xbase/error.h"
#include "xbase/value_order.h"

namespace xbase {

// One struct serves all kinds, and `kind` decides which members count. Nodes are held through
// shared pointers to const, so copies of a predicate share one tree and bind() has to copy nodes
// instead of changing them. `field` stays empty in the kinds that compare no field, which bind()
// and readsOnlyRecord() rely on.
struct Predicate::Node {
  enum class Kind { True, Compare, Between, StartsWith, Deleted, Expr, All, Any, Not } kind = Kind::True;
  std::string field;
  CompareOp op = CompareOp::Eq;
  Value value, high;
  bool upper = false;
  Expression expr;
  std::vector<Predicate> parts;
  // Set by bind(): the field in the schema it was bound to.
  const TableSchema* schema = nullptr;
  // Null until bind(), and still null after it when the schema has no field of that name.
  const FieldDef* bound = nullptr;
};

namespace {

// The bound field serves only a record whose schema is the very object given to bind(), compared
// by address. A record with another schema object is looked up by name, since the field may lie at
// another offset there. An unknown name throws here, at test time, not when the filter is built.
const FieldDef& fieldOf(const RecordSource& rec, const Predicate::Node& n) {
  if (n.bound && &rec.schema() == n.schema) return *n.bound;
  const FieldDef* f = rec.schema().find(n.field);
  if (!f) throw XbaseError(ErrorCode::NotFound, "Field " + n.field + " not found for the filter");
  return *f;
}

Value fieldValue(const RecordSource& rec, const FieldDef& f) {
  if (isMemoType(f.type)) return Value::character(rec.memoBytes(f));
  return decodeField(f, rec.record(), rec.schema().variant());
}

// A text field's bytes as they lie in the record: what decoding would give, without a copy.
bool rawText(const RecordSource& rec, const FieldDef& f, const Value& against, std::string_view& out) {
  // Both sides must be text, otherwise the caller decodes the field. The view points into the
  // record's own buffer, so it must be used before that buffer changes.
  if (f.type != FieldType::Character || against.kind != ValueKind::Character) return false;
  out = std::string_view(reinterpret_cast<const char*>(rec.record()) + f.offset, f.length);
  return true;
}

// Text compared whole (the shorter padded with blanks), upper-cased as it is read when asked:
// a filter over many records copies no text.
int compareText(std::string_view a, std::string_view b, bool upper, CodePage cp) {
  if (!upper) return textCompare(a, b);
  const unsigned char* up = upperTable(cp);
  const size_t n = std::max(a.size(), b.size());
  // With "ab" against "AB " the third step sets a filled-in blank against a real one, so the
  // result is 0.
  for (size_t i = 0; i < n; ++i) {
    // The cast keeps bytes above 127 from becoming negative indexes into the table.
    unsigned char ca = up[i < a.size() ? static_cast<unsigned char>(a[i]) : ' '];
    unsigned char cb = up[i < b.size() ? static_cast<unsigned char>(b[i]) : ' '];
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}

// <0, 0, >0 as a orders against b.
int orderOf(const Value& a, const Value& b, bool upper, CodePage cp, const std::string& field) {
  // Text pairs are taken first because compareValues() receives neither `upper` nor the code page.
  // For other pairs an empty result means the kinds have no common order, and that throws instead
  // of counting as unequal.
  if (a.kind == ValueKind::Character && b.kind == ValueKind::Character) return compareText(a.text, b.text, upper, cp);
  std::optional<int> c = compareValues(a, b);
  if (!c) throw XbaseError(ErrorCode::Invalid, "The filter compares field " + field + " with a value of another kind");
  return *c;
}

bool holds(CompareOp op, int c) {
  switch (op) {
    case CompareOp::Eq: return c == 0;
    case CompareOp::Ne: return c != 0;
    case CompareOp::Lt: return c < 0;
    case CompareOp::Le: return c <= 0;
    case CompareOp::Gt: return c > 0;
    case CompareOp::Ge: return c >= 0;
  }
  return false;
}

}  // namespace

Predicate::Predicate() = default;
Predicate::Predicate(std::shared_ptr<const Node> root) : root_(std::move(root)) {}

Predicate Predicate::compare(std::string field, CompareOp op, Value value, bool upper) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Compare;
  n->field = std::move(field);
  n->op = op;
  n->value = std::move(value);
  n->upper = upper;
  return Predicate(std::move(n));
}

// The bounds are kept as given, never swapped: with lo 10 and hi 5 no number passes both tests.
Predicate Predicate::between(std::string field, Value lo, Value hi, bool upper) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Between;
  n->field = std::move(field);
  n->value = std::move(lo);
  n->high = std::move(hi);
  n->upper = upper;
  return Predicate(std::move(n));
}

namespace {

// A bound at its open value: equal to it, of its kind.
bool sameBound(const Value& a, const Value& b) { return a.kind == b.kind && compareValues(a, b) == 0; }

}  // namespace

// A bound counts as open only if it matches its open value in kind as well as in order. With open
// values 0 and 999, bounds of 0 and 50 leave just field <= 50, so -5 passes where between() would
// refuse it. With both open the result has no node at all, which test() takes as true.
Predicate Predicate::betweenTyped(std::string field, Value lo, Value hi, const Value& openLo, const Value& openHi,
                                  bool upper) {
  const bool fromOpen = sameBound(lo, openLo), toOpen = sameBound(hi, openHi);
  if (fromOpen && toOpen) return Predicate();
  if (fromOpen) return compare(std::move(field), CompareOp::Le, std::move(hi), upper);
  if (toOpen) return compare(std::move(field), CompareOp::Ge, std::move(lo), upper);
  return between(std::move(field), std::move(lo), std::move(hi), upper);
}

Predicate Predicate::startsWith(std::string field, std::string prefix, bool upper) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::StartsWith;
  n->field = std::move(field);
  n->value = Value::character(std::move(prefix));
  n->upper = upper;
  return Predicate(std::move(n));
}

Predicate Predicate::isDeleted() {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Deleted;
  return Predicate(std::move(n));
}

Predicate Predicate::expression(Expression logicalExpr) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Expr;
  n->expr = std::move(logicalExpr);
  return Predicate(std::move(n));
}

Predicate Predicate::allOf(std::vector<Predicate> parts) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::All;
  n->parts = std::move(parts);
  return Predicate(std::move(n));
}

Predicate Predicate::anyOf(std::vector<Predicate> parts) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Any;
  n->parts = std::move(parts);
  return Predicate(std::move(n));
}

// The node holds exactly one part, which test() reads with front().
Predicate Predicate::negate(Predicate inner) {
  auto n = std::make_shared<Node>();
  n->kind = Node::Kind::Not;
  n->parts.push_back(std::move(inner));
  return Predicate(std::move(n));
}

// Looks at the root alone: allOf() with no parts holds for every record yet gives false here, so
// false does not prove that the filter excludes anything.
bool Predicate::alwaysTrue() const { return !root_ || root_->kind == Node::Kind::True; }

Predicate Predicate::bind(const TableSchema& schema) const {
  if (!root_) return *this;
  auto n = std::make_shared<Node>(*root_);
  // Children are replaced in the copied node, so the tree this predicate shares with others keeps
  // its old binding.
  for (auto& p : n->parts) p = p.bind(schema);
  if (!n->field.empty()) {
    n->schema = &schema;
    n->bound = schema.find(n->field);  // unknown: reported by test() as before
  }
  return Predicate(std::move(n));
}

// Meant to be asked after bind(): a named field that is not bound gives false, because its type is
// unknown and it could be a memo.
bool Predicate::readsOnlyRecord() const {
  if (!root_) return true;
  if (root_->kind == Node::Kind::Expr) return false;
  if (root_->bound && isMemoType(root_->bound->type)) return false;
  if (!root_->field.empty() && !root_->bound) return false;
  for (const auto& p : root_->parts)
    if (!p.readsOnlyRecord()) return false;
  return true;
}

bool Predicate::test(const RecordSource& rec) const {
  if (!root_) return true;
  const Node& n = *root_;
  switch (n.kind) {
    case Node::Kind::True:
      return true;
    case Node::Kind::Compare: {
      const FieldDef& f = fieldOf(rec, n);
      std::string_view text;
      // Text against text is compared in the record buffer; other pairs go through a decoded
      // value.
      if (rawText(rec, f, n.value, text)) return holds(n.op, compareText(text, n.value.text, n.upper, rec.codePage()));
      return holds(n.op, orderOf(fieldValue(rec, f), n.value, n.upper, rec.codePage(), f.name));
    }
    case Node::Kind::Between: {
      const FieldDef& f = fieldOf(rec, n);
      std::string_view text;
      // rawText() checks the kind of the low bound only, so the high one is checked here before
      // its text is used.
      if (n.high.kind == ValueKind::Character && rawText(rec, f, n.value, text)) {
        const CodePage cp = rec.codePage();
        return compareText(text, n.value.text, n.upper, cp) >= 0 && compareText(text, n.high.text, n.upper, cp) <= 0;
      }
      Value v = fieldValue(rec, f);
      // The high bound is tried only when the low one holds, so a high bound of the wrong kind
      // throws only on records that reach it.
      return orderOf(v, n.value, n.upper, rec.codePage(), f.name) >= 0 &&
             orderOf(v, n.high, n.upper, rec.codePage(), f.name) <= 0;
    }
    case Node::Kind::StartsWith: {
      const FieldDef& f = fieldOf(rec, n);
      Value v = fieldValue(rec, f);
      if (v.kind != ValueKind::Character)
        throw XbaseError(ErrorCode::Invalid, "The filter takes a prefix of field " + f.name + ", which is not text");
      std::string text = v.text, prefix = n.value.text;
      if (n.upper) {
        text = upperBytes(text, rec.codePage());
        prefix = upperBytes(prefix, rec.codePage());
      }
      // A short text is padded to the prefix length, so "AB" begins with "AB " but not with "ABC".
      if (text.size() < prefix.size()) text.resize(prefix.size(), ' ');
      return text.compare(0, prefix.size(), prefix) == 0;
    }
    case Node::Kind::Deleted:
      return rec.deleted();
    case Node::Kind::Expr: {
      Value v = n.expr.evaluate(rec);
      // A result of another kind counts as false and does not throw.
      return v.kind == ValueKind::Logical && v.logical;
    }
    case Node::Kind::All:
      // Stops at the first part that fails, so later parts are not evaluated. No parts gives true.
      for (const auto& p : n.parts)
        if (!p.test(rec)) return false;
      return true;
    case Node::Kind::Any:
      // Stops at the first part that holds. No parts gives false.
      for (const auto& p : n.parts)
        if (p.test(rec)) return true;
      return false;
    case Node::Kind::Not:
      return !n.parts.front().test(rec);
  }
  return false;
}

}  // namespace xbase
