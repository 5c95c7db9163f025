// Filters of the browses as data: a list of conditions (field, at least / at most, a text, date
// or number value) that must all hold. They are kept in `dfilter` in a line format of their own
// and turned into the engine's predicates; a list that names a field the table lacks, or whose
// text does not parse, gives no filter at all. Nothing here is ever run as code.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "xbase/predicate.h"
#include "xbase/value.h"

namespace xbase {
class TableSchema;
}

namespace calllog {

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

// One condition a line: field, ">=" or "<=", the kind (C, D or N) and the value, tab-separated;
// text without its trailing blanks, dates as YYYYMMDD, numbers in decimals. Backslash, tab and
// line breaks in a text are escaped. No conditions: the empty text.
std::string encodeConditions(const FilterConditions& conditions);
// nullopt when the text does not parse whole.
std::optional<FilterConditions> decodeConditions(const std::string& text);

// The predicate of the conditions over a table; nullopt when a condition names a field the table
// lacks or one of another kind.
std::optional<xbase::Predicate> toPredicate(const FilterConditions& conditions, const xbase::TableSchema& schema);

}  // namespace calllog
