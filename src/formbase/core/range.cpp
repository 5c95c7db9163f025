// From/To ranges as declarations (see range.h).
#include "formbase/core/range.h"

#include <algorithm>

#include "formbase/core/variables.h"
#include "xbase/codepage.h"
#include "xbase/value_order.h"

namespace formbase {

namespace {

// Each builder copies the range, changes its own members and returns the copy, so declarations
// chain, and where two builders set the same member the later call wins. A dialog takes the
// variables and boxes from the finished range. The predicates are then made from the variables'
// present values, with a missing variable read at its default. comparison() measures both bounds
// against their defaults, while filterCondition() drops a blank From instead.
const xbase::Date kOpenDateEnd = xbase::Date::fromYmd(2099, 12, 31);

xbase::Value valueOf(const Variables& vars, const std::string& name, const xbase::Value& fallback) {
  auto v = vars.get(name);
  return v ? *v : fallback;
}

// Blanks only, an empty text, 0 and the empty date all count as no bound. A From of -5 is
// therefore a bound, a From of 0 is not.
bool blankBound(const xbase::Value& v) {
  switch (v.kind) {
    case xbase::ValueKind::Character: return v.text.find_first_not_of(' ') == std::string::npos;
    case xbase::ValueKind::Numeric: return v.number == 0;
    case xbase::ValueKind::Date: return v.date.empty();
    default: return v.isNull();
  }
}

// The kinds must match first. A comparison without a result is not equal to 0, so such a value
// counts as changed and still filters.
bool atDefault(const xbase::Value& v, const xbase::Value& dflt) {
  return v.kind == dflt.kind && xbase::compareValues(v, dflt) == 0;
}

}  // namespace

Range range(std::string caption, std::string field, std::string fromVar, std::string toVar) {
  Range r;
  r.caption = std::move(caption);
  r.field = std::move(field);
  r.fromVar = std::move(fromVar);
  r.toVar = std::move(toVar);
  return r;
}

// text(7) runs from seven blanks to "ZZZZZZZ". It also sets the kind and both defaults, so
// asStored() and defaults() must come after it to have effect.
Range Range::text(int boxWidth) const {
  Range r = *this;
  r.kind = RangeKind::UpperText;
  r.width = boxWidth;
  r.fromDefault = xbase::Value::character(std::string(size_t(boxWidth), ' '));
  r.toDefault = xbase::Value::character(std::string(size_t(boxWidth), 'Z'));
  return r;
}

Range Range::asStored() const {
  Range r = *this;
  r.kind = RangeKind::Text;
  return r;
}

Range Range::masked(std::string textMask) const {
  Range r = *this;
  r.mask = std::move(textMask);
  return r;
}

Range Range::date() const {
  Range r = *this;
  r.kind = RangeKind::Date;
  r.width = 0;
  r.fromDefault = xbase::Value::ofDate({});
  r.toDefault = xbase::Value::ofDate(kOpenDateEnd);
  return r;
}

// The picture replaces the mask even when it is empty, so a masked() called earlier is lost.
Range Range::number(double lo, double hi, std::string picture) const {
  Range r = *this;
  r.kind = RangeKind::Number;
  r.width = 0;
  r.fromDefault = xbase::Value::numeric(lo);
  r.toDefault = xbase::Value::numeric(hi);
  r.mask = std::move(picture);
  return r;
}

Range Range::defaults(xbase::Value from, xbase::Value to) const {
  Range r = *this;
  r.fromDefault = std::move(from);
  r.toDefault = std::move(to);
  return r;
}

Range Range::picker(std::string statusText, bool byRightClick) const {
  Range r = *this;
  r.hint = std::move(statusText);
  r.rightClick = byRightClick;
  return r;
}

// `width` stays as text() set it: text(7).prefix(30) gives boxes 30 wide that take 7 typed
// characters.
Range Range::prefix(int fieldWidth) const {
  Range r = *this;
  r.overBoundWidth = true;
  r.boxWidth = fieldWidth;
  return r;
}

Range Range::withoutSelection() const {
  Range r = *this;
  r.noSelection = true;
  return r;
}

std::vector<std::pair<std::string, xbase::Value>> Range::variables() const {
  return {{fromVar, fromDefault}, {toVar, toDefault}};
}

Entry Range::entry() const {
  Entry e;
  switch (kind) {
    case RangeKind::UpperText: e = !mask.empty() ? formbase::mask(mask) : upper(); break;
    case RangeKind::Text: e = !mask.empty() ? formbase::mask(mask) : formbase::text(); break;
    case RangeKind::Date: e = formbase::date(); break;
    case RangeKind::Number: e = formbase::number(mask); break;
  }
  if (!hint.empty()) e = e.picker(hint, rightClick);
  if (noSelection) e = e.withoutSelection();
  // Typing is limited only where the box is wider than the text the range compares; otherwise the
  // box width is limit enough.
  if (isText() && boxWidth > width) e = e.typing(width);
  return e;
}

FieldTable Range::boxes() const {
  Entry e = entry();
  // For text the prefix box width goes before the text width; dates and numbers pass 0.
  int w = !isText() ? 0 : boxWidth > 0 ? boxWidth : width;
  return {FieldSpec(fromVar, caption + ":", e).width(w), FieldSpec(toVar, {}, e).width(w).nextCell()};
}

// Text is padded and, for UpperText, upper-cased; dates and numbers come back as the variables
// hold them.
std::pair<xbase::Value, xbase::Value> Range::bounds(const Variables& vars) const {
  xbase::Value lo = valueOf(vars, fromVar, fromDefault), hi = valueOf(vars, toVar, toDefault);
  if (isText()) {
    for (xbase::Value* v : {&lo, &hi}) {
      size_t w = size_t(std::max(width, 0));
      // With a width of 7, a picked value of 12 characters keeps all 12, while a typed "MAIN" is
      // padded to 7.
      if (overBoundWidth) w = std::max(w, xbase::rtrim(v->text).size());
      std::string t = w > 0 ? xbase::padRight(v->text, w) : v->text;
      *v = xbase::Value::character(upperCase() ? xbase::upperBytes(t) : t);
    }
  }
  return {lo, hi};
}

xbase::Predicate Range::comparison(const Variables& vars) const {
  return comparison(valueOf(vars, fromVar, fromDefault), valueOf(vars, toVar, toDefault));
}

xbase::Predicate Range::comparison(const xbase::Value& from, const xbase::Value& to) const {
  if (!(isText() && overBoundWidth))
    return xbase::Predicate::betweenTyped(field, from, to, fromDefault, toDefault, upperCase());
  // LEFT(field, len) >= lo and LEFT(field, len) <= hi, each over its bound's length: the field
  // is at or above the blank-padded bound or begins with it.
  using xbase::Predicate;
  // Trailing blanks don't count towards the length, so a bound is never compared over fewer than
  // `width` characters.
  auto overOwnWidth = [&](const xbase::Value& v) {
    return xbase::padRight(v.text, std::max(size_t(std::max(width, 0)), xbase::rtrim(v.text).size()));
  };
  std::vector<Predicate> parts;
  if (!atDefault(from, fromDefault)) {
    std::string lo = overOwnWidth(from);
    parts.push_back(Predicate::anyOf({Predicate::compare(field, xbase::CompareOp::Ge, xbase::Value::character(lo), upperCase()),
                                      Predicate::startsWith(field, lo, upperCase())}));
  }
  if (!atDefault(to, toDefault)) {
    std::string hi = overOwnWidth(to);
    // The prefix test keeps fields that sort above To but begin with it. With a width of 7, To
    // "MAIN ST" keeps "MAIN STREET"; To "MAIN" becomes "MAIN" and three blanks, which "MAIN ST"
    // neither begins with nor sorts below.
    parts.push_back(Predicate::anyOf({Predicate::compare(field, xbase::CompareOp::Le, xbase::Value::character(hi), upperCase()),
                                      Predicate::startsWith(field, hi, upperCase())}));
  }
  return parts.empty() ? Predicate() : Predicate::allOf(std::move(parts));
}

xbase::Predicate Range::filterCondition(const Variables& vars) const {
  auto [lo, hi] = bounds(vars);
  std::vector<xbase::Predicate> parts;
  if (!blankBound(lo)) parts.push_back(xbase::Predicate::compare(field, xbase::CompareOp::Ge, lo, upperCase()));
  // bounds() has padded the To value, so the default gets the same padding before the two are
  // compared.
  xbase::Value open = isText() ? xbase::Value::character(xbase::padRight(toDefault.text, size_t(std::max(width, 0))))
                               : toDefault;
  // Values that can't be compared count as equal here and add no To condition, the reverse of
  // atDefault().
  if (xbase::compareValues(hi, open).value_or(0) != 0)
    parts.push_back(xbase::Predicate::compare(field, xbase::CompareOp::Le, hi, upperCase()));
  return parts.empty() ? xbase::Predicate() : xbase::Predicate::allOf(std::move(parts));
}

xbase::Predicate allRanges(const std::vector<Range>& ranges, const Variables& vars) {
  std::vector<xbase::Predicate> parts;
  for (const Range& r : ranges) parts.push_back(r.comparison(vars));
  return xbase::Predicate::allOf(std::move(parts));
}

}  // namespace formbase
