/*
 * Builds a small form around a path box and hands the chosen table to convertToLegacy. load() adds
 * the label, box and buttons to the layout of the base form, and dbf26cnv() creates, loads and
 * shows the form without waiting for it.
 */
#include "data/forms/dbf26cnv_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/table_conversion.h"
#include "formbase/form_widgets.h"
#include "formbase/path_box.h"
#include "formbase/program_dialog.h"

namespace data {
namespace {

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s =
      formbase::programDialog("dbf26cnv", "Change Data File To 2.6 Data File", "Change Data File To 2.6 Data File");
  s.outputs.continueExit = false;  // Confirm and Abort share the row of the table's button
  return s;
}

}  // namespace

Dbf26cnvDialog::Dbf26cnvDialog(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent) {
  setModal(false);
}

// The base load comes first; the fixed insert positions and the cast rely on the form having a
// QVBoxLayout by then.
bool Dbf26cnvDialog::load() {
  if (!RptForm::load()) return false;
  auto* box = static_cast<QVBoxLayout*>(layout());
  auto* label = new QLabel(tr("Select Data File"), this);
  label->setObjectName(QStringLiteral("Label2"));
  path_ = formbase::pathLine(this, "SELFILE1");
  box->insertWidget(1, label);
  box->insertWidget(2, path_);
  box->insertLayout(3, formbase::buttonRow(this, {{"cmdSelect", tr("Select File"), {}, &select_},
                                                  {"cmdConfirm", tr("&Confirm"), [this] { confirm(); }, &confirm_},
                                                  {"cmdAbort", tr("&Abort"), [this] { close(); }, &abort_}}));
  // Wired last because select_ and path_ are set only by the calls above. chooseTable is passed by
  // address, not by value.
  formbase::choosesInto(select_, path_, formbase::tableFileChoice("Select Data File").emptiedOnCancel(), &chooseTable);
  return true;
}

bool Dbf26cnvDialog::confirm() {
  return convertToLegacy(path_->text().toStdString(), {context().dataFolder, context().programFolder}, io());
}

Dbf26cnvDialog* dbf26cnv(const formbase::FormContext& context, QWidget* parent) {
  auto* form = new Dbf26cnvDialog(context, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // A form that failed to load is never shown or closed, so WA_DeleteOnClose would not free it; it
  // is deleted here.
  if (!form->load()) {
    delete form;
    return nullptr;
  }
  form->show();
  return form;
}

}  // namespace data
