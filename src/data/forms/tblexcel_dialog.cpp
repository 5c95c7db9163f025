#include "data/forms/tblexcel_dialog.h"

#include <QEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "data/table_export.h"
#include "formbase/form_widgets.h"
#include "platform/viewer.h"
#include "xbase/codepage.h"
#include "xbase/error.h"

namespace data {
namespace {

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s;
  s.name = "tblexcel";
  s.caption = "TBLEXCEL";
  s.heading = "Export a Table to Excel";
  s.outputs.printerScreenExit = false;
  s.popups = false;
  return s;
}

// Selects the whole text whenever the box takes the focus.
class SelectAllOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
  }
};

}  // namespace

TblexcelDialog::TblexcelDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent), io_(io) {
  chooseTable = [this] {
    return QFileDialog::getOpenFileName(this, tr("Select Table to Export"), path_ ? path_->text() : QString(),
                                        tr("Tables (*.dbf *.DBF)"));
  };
  openWorkbook = [](const std::string& p) {
    const QString path = QString::fromStdString(p);
    const QString why = platform::openInViewer(path);
    return why.isEmpty() ? std::string() : platform::fileNotShown(path, why).toStdString();
  };
}

bool TblexcelDialog::load() {
  if (!RptForm::load()) return false;
  auto* box = static_cast<QVBoxLayout*>(layout());
  path_ = new QLineEdit(this);
  path_->setObjectName(QStringLiteral("FILENAME1"));
  path_->setMinimumWidth(fontMetrics().averageCharWidth() * 60);
  path_->installEventFilter(new SelectAllOnFocus(path_));
  try {
    path_->setText(QString::fromStdString(rememberedExportPath({context().dataFolder, context().programFolder})));
  } catch (const xbase::XbaseError& e) {
    io_.message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
  }
  box->insertWidget(1, path_);

  auto* row = new QHBoxLayout;
  select_ = formbase::rowButton(this, row, "cmdSelect", tr("&Select Table to Export"));
  continue_ = formbase::rowButton(this, row, "cmdContinue", tr("Continue"));
  exit_ = formbase::rowButton(this, row, "cmdExit", tr("Exit"));
  row->addStretch(1);
  box->insertLayout(2, row);
  connect(select_, &QPushButton::clicked, this, [this] { path_->setText(chooseTable ? chooseTable() : QString()); });
  connect(continue_, &QPushButton::clicked, this, [this] { continueExport(); });
  connect(exit_, &QPushButton::clicked, this, [this] { reject(); });
  return true;
}

void TblexcelDialog::continueExport() {
  ExportOptions options;
  options.openWorkbook = openWorkbook;
  std::string path = path_->text().toStdString();
  lastWorkbook_ = exportTableFile(path, {context().dataFolder, context().programFolder}, io_, options);
}

void tblexcel(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent) {
  TblexcelDialog form(context, io, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace data
