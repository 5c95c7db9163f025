// From/To ranges as declarations, the one vocabulary of the report selections, the log's browse
// dialogs and the masters' browse filters. A range names its caption, its field, its two
// variables and their defaults, and gives what a dialog needs of it: the two variables, the two
// boxes, and one comparison. The bounds enter as values, never as text pasted into a filter, and
// a bound left at its default filters nothing: a record whose key sorts above the "Z"s (a name
// beginning with "É"), below a From of 0 or after 12/31/2099 is not lost. A typed bound compares
// as the index orders, upper-cased by the table's code page where the range says so.
//
//   range("Route", "route", "routeb2", "routee2").text(7).picker(kRouteHint)
//   range("Date Of Inspection", "indate", "dateb2", "datee2").date()
//   range("Length", "length", "lenb2", "lene2").number(0, 9999.99)
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "formbase/core/field_declaration.h"
#include "xbase/predicate.h"
#include "xbase/value.h"

namespace formbase {

class Variables;

enum class RangeKind {
  UpperText,  // the field and the bounds compared upper-cased
  Text,       // the stored text against the bounds as they are (phones, log numbers)
  Date,       // an empty date lies below every date
  Number,
};

struct Range {
  std::string caption;  // "Road Name"
  std::string field;    // the field bounded: "roadname"
  std::string fromVar, toVar;
  RangeKind kind = RangeKind::UpperText;
  int width = 0;  // text: the boxes' width; numbers: the boxes' width where a dialog sets one
  xbase::Value fromDefault, toDefault;
  std::string mask;  // text mask ("999-999-9999") or number picture ("9999.999")
  std::string hint;  // status text of the boxes that have a picker
  bool rightClick = false;
  // Text: the field's leading characters are compared over the bound's own width, `width` for
  // a typed bound or, for a longer value a picker wrote, that value's whole width; the boxes
  // are `boxWidth` wide, take `width` characters typed and show a picked value whole.
  bool overBoundWidth = false;
  int boxWidth = 0;
  bool noSelection = false;

  // Text of this width: blanks to as many "Z", upper-cased boxes, compared upper-cased.
  Range text(int boxWidth) const;
  Range asStored() const;                 // compared as stored; the boxes keep what is typed
  Range masked(std::string textMask) const;
  Range date() const;                     // the empty date to 12/31/2099
  Range number(double lo, double hi, std::string picture = {}) const;
  Range defaults(xbase::Value from, xbase::Value to) const;
  Range picker(std::string statusText, bool byRightClick = true) const;
  Range prefix(int fieldWidth) const;  // overBoundWidth, boxes of the field's width
  Range withoutSelection() const;      // the pop-up keys say the boxes have none

  bool upperCase() const { return kind == RangeKind::UpperText; }
  bool isText() const { return kind == RangeKind::UpperText || kind == RangeKind::Text; }

  std::vector<std::pair<std::string, xbase::Value>> variables() const;
  Entry entry() const;       // what both boxes take
  FieldTable boxes() const;  // the From box after the caption, the To box in the column beside it
  // From <= field <= To with the variables' present values (a missing one at its default).
  xbase::Predicate comparison(const Variables& vars) const;
  // The same with the bounds given.
  xbase::Predicate comparison(const xbase::Value& from, const xbase::Value& to) const;
  // The browse filters' form: From only when it is not blank, empty or 0, To only when it
  // differs from its default; always true when neither applies.
  xbase::Predicate filterCondition(const Variables& vars) const;
  // The bounds as the variables hold them (text upper-cased and padded to the width).
  std::pair<xbase::Value, xbase::Value> bounds(const Variables& vars) const;
};
Range range(std::string caption, std::string field, std::string fromVar, std::string toVar);

// Every range's comparison, all of which must hold.
xbase::Predicate allRanges(const std::vector<Range>& ranges, const Variables& vars);

}  // namespace formbase
