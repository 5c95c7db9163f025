// Filters of the browses as data: a list of conditions (field, at least / at most, a text, date
// or number value) that must all hold, turned into the engine's predicates; a list that names a
// field the table lacks gives no filter at all. `dfilter` stores them as filter expressions
// (filter_expression.h). Nothing here is ever run as code.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "xbase/predicate.h"
#include "xbase/value.h"

namespace xbase {
class TableSchema;
}

namespace data {

enum class Bound { AtLeast, AtMost };
enum class ValueKindOf { Text, Date, Number };

struct FilterCondition {
  std::string field;  // lower case
  Bound bound = Bound::AtLeast;
  ValueKindOf kind = ValueKindOf::Text;
  std::string text;  // Text: compared upper-cased, trailing blanks not counting
  xbase::Date date;  // Date: the empty date lies below every date
  double number = 0;

  static FilterCondition text_(std::string field, Bound b, std::string value);
  static FilterCondition date_(std::string field, Bound b, xbase::Date value);
  static FilterCondition number_(std::string field, Bound b, double value);
  bool operator==(const FilterCondition&) const = default;
};
using FilterConditions = std::vector<FilterCondition>;

// The line form that earlier versions stored in `dfilter`, read so that their rows still apply:
// one condition a line, field, ">=" or "<=", the kind (C, D or N) and the value, tab-separated;
// dates as YYYYMMDD; backslash, tab and line breaks in a text escaped. nullopt when the text
// does not parse whole.
std::optional<FilterConditions> decodeConditions(const std::string& text);

// Why the conditions do not fit a table ("there is no field route"); empty when they do.
std::string unfitCondition(const FilterConditions& conditions, const xbase::TableSchema& schema);
// The predicate of the conditions over a table; nullopt when a condition names a field the table
// lacks or one of another kind.
std::optional<xbase::Predicate> toPredicate(const FilterConditions& conditions, const xbase::TableSchema& schema);

}  // namespace data
