// Changing one work-order number to another wherever the log and the family's tables carry it.
//
// `chgwonum`, "Change Work Order Number": the From and To boxes (`bwonumw`, `ewonumw`, 16
// characters, upper case, the work-order picker through `kbrfpop`) and Continue and Exit.
// Continue runs the change (calllog/work_order_change.h); the form stays open for another.
#pragma once
#include "formbase/rptform.h"

namespace calllog {

class ChgwonumDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  ChgwonumDialog(formbase::FormContext context, QWidget* parent = nullptr);
  bool lastChanged() const { return changed_; }

 protected:
  void continueStep() override;

 private:
  bool changed_ = false;
};

// Opens the dialog and waits for it.
void chgwonum(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace calllog
