/*
 * Asks for two work-order numbers and passes them to the routine that changes one into the other.
 * The boxes and the code meet in the form's variables: each box is bound to one by name, and
 * Continue reads the numbers from there, not from the controls. load() has to succeed before
 * exec(), otherwise no dialog is shown.
 */
#include "calllog/forms/chgwonum_dialog.h"

#include <QLabel>

#include "calllog/work_order_change.h"
#include "formbase/kvform.h"
#include "formbase/program_dialog.h"
#include "formbase/core/variables.h"

namespace calllog {
namespace {

constexpr int kNumberWidth = 16;
constexpr const char* kPickHint = "Press F10 or RIGHT MOUSE CLICK to select";

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s = formbase::programDialog(
      "chgwonum", "Change Work Order Number", "Change Work Order Number in All Files",
      {"This procedure will change the Work Order Number From one value to another in all data files.",
       "Please close all data forms before running this procedure.  "});
  s.widgets = {{.name = "lblWorkOrder",
                .make = [](QWidget* page) { return new QLabel(QObject::tr("Work Order Number"), page); }}};
  s.fields = {formbase::FieldSpec("bwonumw", "Change From", formbase::upper().picker(kPickHint)).width(kNumberWidth),
              formbase::FieldSpec("ewonumw", "To", formbase::upper().picker(kPickHint)).width(kNumberWidth)};
  // Each variable starts as 16 blanks, the width of its box, so a number from an earlier run is
  // not offered again.
  s.variables = {{"bwonumw", xbase::Value::character(std::string(kNumberWidth, ' '))},
                 {"ewonumw", xbase::Value::character(std::string(kNumberWidth, ' '))}};
  s.popups = true;
  s.dispatcher = "kbrfpop";
  return s;
}

}  // namespace

ChgwonumDialog::ChgwonumDialog(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent) {}

void ChgwonumDialog::continueStep() {
  // A context without variables of its own falls back to the global set.
  formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  auto text = [&](const char* name) {
    auto v = vars.get(name);
    return v ? v->text : std::string();
  };
  // Each Continue overwrites changed_, so it tells of the latest run only.
  changed_ = calllog::chgwonum(context().dataFolder, text("bwonumw"), text("ewonumw"), io());
  formbase::showStoredRecords();  // an open form shows the new numbers
}

void chgwonum(const formbase::FormContext& context, QWidget* parent) {
  ChgwonumDialog form(context, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace calllog
