#include "geo/forms/getfadd_dialog.h"

#include "formbase/kvform.h"
#include "geo/log_geocoding.h"

namespace geo {
namespace {

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s;
  s.name = "getfadd";
  s.caption = "Update Callward Records with Physical Address ";
  s.heading = "Update Callward File";
  s.explanation = {"This option will attempt to find the Physical Address of each Callward by ",
                   "using the Latitude and Longitude Values stored in the Callward record."};
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.popups = false;
  return s;
}

}  // namespace

GetfaddDialog::GetfaddDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent), io_(io) {}

void GetfaddDialog::continueStep() {
  sent_ = geocodeLog(context().dataFolder, context().programFolder, io_).sent;
  formbase::showStoredRecords();  // an open log form shows the addresses found
  accept();
}

void getfadd(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  GetfaddDialog form(context, io, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace geo
