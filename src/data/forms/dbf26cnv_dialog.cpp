#include "data/forms/dbf26cnv_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/table_conversion.h"
#include "formbase/form_widgets.h"

namespace data {
namespace {

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s;
  s.name = "dbf26cnv";
  s.caption = "Change Data File To 2.6 Data File";
  s.heading = "Change Data File To 2.6 Data File";
  s.outputs.printerScreenExit = false;
  s.popups = false;
  return s;
}

}  // namespace

Dbf26cnvDialog::Dbf26cnvDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent), io_(io) {
  setModal(false);
  chooseTable = [this] {
    return QFileDialog::getOpenFileName(this, tr("Select Data File"), path_ ? path_->text() : QString(),
                                        tr("Tables (*.dbf *.DBF)"));
  };
}

bool Dbf26cnvDialog::load() {
  if (!RptForm::load()) return false;
  auto* box = static_cast<QVBoxLayout*>(layout());
  auto* label = new QLabel(tr("Select Data File"), this);
  label->setObjectName(QStringLiteral("Label2"));
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("SELFILE1"));
  path_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
  box->insertWidget(1, label);
  box->insertWidget(2, path_);
  auto* row = new QHBoxLayout;
  select_ = formbase::rowButton(this, row, "cmdSelect", tr("Select File"));
  confirm_ = formbase::rowButton(this, row, "cmdConfirm", tr("&Confirm"));
  abort_ = formbase::rowButton(this, row, "cmdAbort", tr("&Abort"));
  row->addStretch(1);
  box->insertLayout(3, row);
  connect(select_, &QPushButton::clicked, this, [this] { path_->setText(chooseTable ? chooseTable() : QString()); });
  connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
  connect(abort_, &QPushButton::clicked, this, [this] { close(); });
  return true;
}

bool Dbf26cnvDialog::confirm() {
  return convertToLegacy(path_->text().toStdString(), {context().dataFolder, context().programFolder}, io_);
}

Dbf26cnvDialog* dbf26cnv(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  auto* form = new Dbf26cnvDialog(context, io, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (!form->load()) {
    delete form;
    return nullptr;
  }
  form->show();
  return form;
}

}  // namespace data
