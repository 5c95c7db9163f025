// The calendar pickers: `getdate` (modal) replaces a field, `getdate2` (modeless, on top) stores
// a variable. Both start at today and write once, when the calendar closes. The target is the
// binding name `popfield1` held when the picker opened: a modeless picker that stays open while
// other lookups change `popfield1` still writes where it was asked to. It keeps a copy of the
// lookup context, so the dispatcher call that opened a modeless picker may return; the variables
// and io it points to must outlive the picker (its window goes with the calling form).
#pragma once
#include <string>
#include <string_view>

#include "lookups/lookup_context.h"
#include "xbase/value.h"

namespace lookups {

class DatePicker {
 public:
  DatePicker(const LookupContext& ctx, bool modeless);
  bool modeless() const { return modeless_; }
  const std::string& target() const { return target_; }
  xbase::Date start() const { return start_; }
  bool closed() const { return closed_; }
  // The calendar closed on `day`: `getdate` replaces the field, `getdate2` stores the variable;
  // the other kind of target gets nothing. A second close-up writes nothing.
  void closeUp(xbase::Date day);
  void cancel() { closed_ = true; }  // Esc

 private:
  LookupContext ctx_;
  bool modeless_;
  std::string target_;
  xbase::Date start_;
  bool closed_ = false;
};

bool isDatePicker(std::string_view name);
void openDatePicker(std::string_view name, LookupContext& ctx);

}  // namespace lookups
