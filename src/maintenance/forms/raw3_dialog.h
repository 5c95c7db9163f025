// Adding or changing an inventory item from the item pickers.
//
// `raw3`: the modal record form of the inventory item pickers, over the picker alias `rawpop` in
// the caller's data session. A record dialog that commits itself: while it is open the alias
// buffers the whole table; "End Edit/SAVE" commits (a change another workstation saved
// meanwhile is written over only after the user agrees), "End Edit/REVERT" and the window's close
// box discard. It right-aligns item numbers under the marker `rightj`, refuses an item number and
// location that another listed item holds, fills the vendor from an open vendor table, runs
// `raw3pop` on F5 and the maintenance-code picker on entering a blank code.
#pragma once
#include <string>

#include "formbase/record_dialog.h"

namespace maintenance {

class Raw3Dialog : public formbase::RecordDialog {
  Q_OBJECT
 public:
  // `markerFolder`: where `rightj` and `nopopk` lie (`cfsysdrv` + `cfsysdir` + `cfi`).
  Raw3Dialog(formbase::FormContext context, std::string markerFolder, QWidget* parent = nullptr);
  ~Raw3Dialog() override;

  bool load() override;

 protected:
  formbase::FormSpec declaration() override;

 private:
  // The item number and location are unique together: a duplicate is refused at Save too.
  bool beforeSave();
  xbase::Cursor& items() const;
  std::string itemNumber(const std::string& typed) const;  // as stored: right-aligned under `rightj`
  std::string duplicate(const std::string& tagnum, const std::string& loc) const;

  std::string markerFolder_;
};

// Opens `raw3` on the current record of `rawpop` in `context.session` and returns when it has closed.
bool runRaw3(const formbase::FormContext& context, const std::string& markerFolder, QWidget* parent = nullptr);

}  // namespace maintenance
