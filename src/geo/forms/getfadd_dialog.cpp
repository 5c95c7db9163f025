/*
 * Runs the batch geocoding of the log from a modal dialog: continueStep() does the whole run
 * before it returns, keeps the number of calls sent and then closes the form.
 */
#include "geo/forms/getfadd_dialog.h"

#include "formbase/kvform.h"
#include "formbase/program_dialog.h"
#include "geo/log_geocoding.h"

namespace geo {
namespace {

formbase::DialogSpec dialogSpec() {
  return formbase::programDialog("getfadd", "Update Callward Records with Physical Address ", "Update Callward File",
                                 {"This option will attempt to find the Physical Address of each Callward by ",
                                  "using the Latitude and Longitude Values stored in the Callward record."});
}

}  // namespace

GetfaddDialog::GetfaddDialog(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent) {}

// sent_ is -1 until a run has ended, so 0 means a run that sent nothing. The dialog closes then
// too.
void GetfaddDialog::continueStep() {
  sent_ = geocodeLog(context().dataFolder, context().programFolder, io()).sent;
  formbase::showStoredRecords();  // an open log form shows the addresses found
  accept();
}

void getfadd(const formbase::FormContext& context, QWidget* parent) {
  GetfaddDialog form(context, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace geo
