// The calendar pickers: `getdate` (modal) replaces a field, `getdate2` (modeless, on top) stores
// a variable. Both start at today and write once, when the calendar closes. The target is the
// binding name `popfield1` held when the picker opened: a modeless picker that stays open while
// other lookups change `popfield1` still writes where it was asked to. The lookup context it was
// opened with must outlive a modeless picker.
#pragma once
#include <string>
#include <string_view>

#include "xbase/value.h"

namespace lookups {

struct LookupContext;

class DatePicker {
 public:
  DatePicker(LookupContext& ctx, bool modeless);
  bool modeless() const { return modeless_; }
  const std::string& target() const { return target_; }
  xbase::Date start() const { return start_; }
  bool closed() const { return closed_; }
  // The calendar closed on `day`: `getdate` replaces the field, `getdate2` stores the variable;
  // the other kind of target gets nothing. A second close-up writes nothing.
  void closeUp(xbase::Date day);
  void cancel() { closed_ = true; }  // Esc

 private:
  LookupContext& ctx_;
  bool modeless_;
  std::string target_;
  xbase::Date start_;
  bool closed_ = false;
};

bool isDatePicker(std::string_view name);
void openDatePicker(std::string_view name, LookupContext& ctx);

}  // namespace lookups
