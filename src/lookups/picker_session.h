// An open picker: its own cursor over the lookup table (never one of the caller's work areas, so
// the caller's opening of the same table keeps its record, order, filter and buffer), the binding
// name it was opened for, and what its list, sort buttons, double click, add button and edit
// click do. The picker window is a view over it: its list reads this cursor as it stands, in its
// order and filter. While a record form is open, the cursor stands among the caller's tables
// under the picker alias (selected), so the form and the pickers it opens find it there.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lookups/picker_def.h"

namespace xbase {
class Cursor;
}

namespace lookups {

struct LookupContext;

class PickerSession {
 public:
  PickerSession(const PickerDef& def, LookupContext& ctx, std::string binding);
  ~PickerSession();

  // Opens the lookup table shared and read-only at the data folder (or as the definition's own
  // opening does), with the order and filter, on the first record. False, with the message said, when the table is missing or unreadable.
  bool open();
  const PickerDef& def() const { return def_; }
  const std::string& binding() const { return binding_; }
  xbase::Cursor& cursor() { return *cursor_; }
  const LookupContext& context() const { return ctx_; }

  // The text of a list column for the current record.
  std::string columnText(size_t column) const;
  // A row to pick: false for an empty list.
  bool hasRow() const;
  // A sort button: a re-order button sets its tag and goes to the first record (nullopt); a twin
  // button answers the twin to open in this picker's place.
  std::optional<std::string> press(size_t button);
  // A re-filter button: its filter in place of the one the list had, from the first record.
  void refilter(size_t button);
  // The double click on the current row: the write-back. False (nothing written) without a row.
  bool pick();
  // The filter set again from the caller's record, on the first record (a definition whose
  // filter does so on every activation; others keep theirs).
  void activated();
  // The add button: the key reserved, a record appended and filled (each stored at once), the
  // record form run on it, then the key written back. True when a record was added (the picker
  // then closes); false when the key could not be had, nothing appended.
  bool add();
  // The edit click: the record form on the current row's record; false without a row or form.
  bool edit();

 private:
  class Lent;
  void runRecordForm();

  const PickerDef& def_;
  LookupContext& ctx_;
  std::string binding_;
  std::vector<std::unique_ptr<xbase::Cursor>> related_;  // outlive the lookup cursor that follows them
  std::unique_ptr<xbase::Cursor> owned_;  // null while lent to the caller's tables
  xbase::Cursor* cursor_ = nullptr;
};

// Opens a picker by name for `binding` and waits until it closes: a twin replaces it under the
// same binding name; a name that is not a picker yet says "Feature not available.".
void openPicker(std::string name, const std::string& binding, LookupContext& ctx);

}  // namespace lookups
