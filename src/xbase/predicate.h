// Filters: predicates built from comparisons of fields with values (and, or, not, ranges,
// upper-cased text). A filter is data, never text run as code; a typed or saved filter is turned
// into one of these by its reader.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "xbase/expression.h"
#include "xbase/value.h"

namespace xbase {

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge };

class Predicate {
 public:
  Predicate();  // always true
  // field OP value; text compared with whole-string equality; `upper` compares the field's text
  // upper-cased by the table's code page (the value is upper-cased too).
  static Predicate compare(std::string field, CompareOp op, Value value, bool upper = false);
  // lo <= field <= hi, both bounds inclusive.
  static Predicate between(std::string field, Value lo, Value hi, bool upper = false);
  // The same, but a bound equal to its open value (`openLo`, `openHi`: what a range box starts
  // at) does not filter: every value lies within an open bound, one that sorts above "ZZZ" or
  // below 0 included. A typed bound compares as between() does, as the index orders.
  static Predicate betweenTyped(std::string field, Value lo, Value hi, const Value& openLo, const Value& openHi,
                                bool upper = false);
  // Text field begins with the given text (whole positions, blanks significant).
  static Predicate startsWith(std::string field, std::string prefix, bool upper = false);
  static Predicate isDeleted();
  static Predicate expression(Expression logicalExpr);  // a compiled expression giving a logical
  static Predicate allOf(std::vector<Predicate> parts);
  static Predicate anyOf(std::vector<Predicate> parts);
  static Predicate negate(Predicate p);
  Predicate operator&&(const Predicate& o) const { return allOf({*this, o}); }
  Predicate operator||(const Predicate& o) const { return anyOf({*this, o}); }
  Predicate operator!() const { return negate(*this); }

  bool test(const RecordSource& rec) const;
  bool alwaysTrue() const;
  // The same predicate with its fields looked up once in `schema`: tested on a record of that
  // schema, a comparison of a text field reads the field's bytes in place, building no value.
  // The schema must outlive the result (a cursor binds its filter to its table's schema).
  Predicate bind(const TableSchema& schema) const;
  // True when the result depends on the record's own bytes alone (no expression, which may
  // read memos or related tables): such a predicate can be tried on a record not yet loaded.
  bool readsOnlyRecord() const;

  struct Node;

 private:
  explicit Predicate(std::shared_ptr<const Node> root);
  std::shared_ptr<const Node> root_;
};

}  // namespace xbase
