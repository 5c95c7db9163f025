// The log range set's boxes (see log_range_boxes.h).
#include "reports/forms/log_range_boxes.h"

#include "formbase/core/variables.h"

namespace reports {

namespace {

const char* const kPickHint = "Press F10 or RIGHT MOUSE CLICK to select";
const char* const kF10Hint = "Press F10 to select";

// The box of each range beyond its variables and defaults, which come from logRanges().
formbase::Range boxOf(const LogRange& r) {
  formbase::Range x = formbase::range(r.caption, r.field, r.fromVar, r.toVar);
  const std::string& v = r.fromVar;
  switch (r.kind) {
    case RangeKind::UpperText:
      // Pos. Feedback takes one character, though its bounds hold three.
      x = x.text(v == "mpos5" ? 1 : int(r.fromDefault.text.size()));
      break;
    case RangeKind::Text: x = x.text(12).asStored().masked("999-999-9999"); break;
    case RangeKind::Date: x = x.date(); break;
    case RangeKind::Number: x = x.number(0, 9999.999, "9999.999"); break;
  }
  if (v == "mopcode5") x.caption = "Work Code Number";
  x = x.defaults(r.fromDefault, r.toDefault);
  if (v == "mdate5") x = x.picker(kF10Hint, false);  // F10, no right click
  else if (v != "mdatec5" && v != "mdue5" && v != "mpos5") x = x.picker(kPickHint);
  return x;
}

}  // namespace

std::vector<formbase::Range> logRangeBoxes() {
  std::vector<formbase::Range> out;
  for (const LogRange& r : logRanges()) out.push_back(boxOf(r));
  return out;
}

RangeValues rangeValuesOf(const formbase::Variables& vars) {
  RangeValues out;
  for (const LogRange& r : logRanges())
    for (const auto& [name, fallback] : {std::pair{r.fromVar, r.fromDefault}, std::pair{r.toVar, r.toDefault}}) {
      auto v = vars.get(name);
      out[name] = v && !v->isNull() ? *v : fallback;
    }
  return out;
}

void setRangeVariables(formbase::Variables& vars, const RangeValues& values) {
  for (const auto& [name, value] : values)
    if (!vars.set(name, value)) vars.declare(name, value);
}

formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

}  // namespace reports
