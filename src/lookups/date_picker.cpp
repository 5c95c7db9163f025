// The calendar pickers (see date_picker.h).
#include "lookups/date_picker.h"

#include <memory>

#include "lookups/lookup_context.h"
#include "lookups/name_test.h"
#include "lookups/write_back.h"

namespace lookups {

// Hands a calendar picker to the host and writes the chosen day when `closeUp` runs. The trimmed
// target is copied here, so `popfield1` must already hold the wanted binding; a null one gives an
// empty target.
DatePicker::DatePicker(const LookupContext& ctx, bool modeless)
    : ctx_(ctx), modeless_(modeless), target_(ctx.popfield1 ? std::string(trimmedName(*ctx.popfield1)) : std::string()),
      start_(xbase::Date::today()) {}

void DatePicker::closeUp(xbase::Date day) {
  if (closed_) return;
  closed_ = true;
  // A dot marks a field: `town.date` is one, `bdate` is a variable.
  const bool field = target_.find('.') != std::string::npos;
  if (modeless_ && !field) storeVariable(ctx_, target_, xbase::Value::ofDate(day));
  if (!modeless_ && field) writeField(ctx_, target_, xbase::Value::ofDate(day));
}

bool isDatePicker(std::string_view name) { return name == "getdate" || name == "getdate2"; }

void openDatePicker(std::string_view name, LookupContext& ctx) {
  if (!ctx.host) {
    ctx.message(kFeatureNotAvailable);
    return;
  }
  ctx.host->showCalendar(std::make_shared<DatePicker>(ctx, name == "getdate2"));
}

}  // namespace lookups
