// Filling in the street address of every call that has a position but no address.
//
// `getfadd`, "Update Callward Records with Physical Address ": the batch geocoding of the log
// (geo/log_geocoding.h) behind Continue; Exit closes it and sends nothing. It closes itself after
// one run.
#pragma once
#include "formbase/rptform.h"

namespace geo {

class GetfaddDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  GetfaddDialog(formbase::FormContext context, QWidget* parent = nullptr);
  int lastSent() const { return sent_; }

 protected:
  void continueStep() override;

 private:
  int sent_ = -1;
};

// Opens the dialog and waits for it.
void getfadd(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace geo
