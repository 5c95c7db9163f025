/*
 * Builds a form around one path box, whose text is all that passes from choosing a table to
 * exporting it. load() creates the box and the buttons, the select button puts a chosen file into
 * the box, and Continue hands whatever the box then holds to exportTableFile. The box and button
 * pointers are null until load() has run, so it must succeed before the form is shown or
 * continueExport() is called.
 */
#include "data/forms/tblexcel_dialog.h"

#include <QEvent>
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
#include "formbase/path_box.h"
#include "formbase/program_dialog.h"
#include "platform/viewer.h"
#include "xbase/codepage.h"
#include "xbase/error.h"

namespace data {
namespace {

formbase::DialogSpec dialogSpec() {
  formbase::DialogSpec s = formbase::programDialog("tblexcel", "TBLEXCEL", "Export a Table to Excel");
  s.outputs.continueExit = false;  // Continue and Exit share the row of the table's button
  return s;
}

// Selects the whole text whenever the box takes the focus.
class SelectAllOnFocus : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* e) override {
    // The selection waits for the event loop, because a mouse press that brings the focus is
    // handled after this event and would set the caret and undo it. Returning false lets the box
    // handle the event as usual.
    if (e->type() == QEvent::FocusIn)
      if (auto* box = qobject_cast<QLineEdit*>(o)) QTimer::singleShot(0, box, [box] { box->selectAll(); });
    return false;
  }
};

}  // namespace

TblexcelDialog::TblexcelDialog(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(), std::move(context), parent) {
  openWorkbook = [](const std::string& p) {
    const QString path = QString::fromStdString(p);
    const QString why = platform::openInViewer(path);
    return why.isEmpty() ? std::string() : platform::fileNotShown(path, why).toStdString();
  };
}

bool TblexcelDialog::load() {
  if (!RptForm::load()) return false;
  auto* box = static_cast<QVBoxLayout*>(layout());
  path_ = formbase::pathLine(this, "FILENAME1");
  path_->installEventFilter(new SelectAllOnFocus(path_));
  // A failure to read the remembered path costs only the prefilled text; the form still opens.
  try {
    path_->setText(QString::fromStdString(rememberedExportPath({context().dataFolder, context().programFolder})));
  } catch (const xbase::XbaseError& e) {
    io().message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
  }
  box->insertWidget(1, path_);
  box->insertLayout(2, formbase::buttonRow(this, {{"cmdSelect", tr("&Select Table to Export"), {}, &select_},
                                                  {"cmdContinue", tr("Continue"), [this] { continueExport(); }, &continue_},
                                                  {"cmdExit", tr("Exit"), [this] { reject(); }, &exit_}}));
  // Comes after the button row, which fills select_.
  formbase::choosesInto(select_, path_, formbase::tableFileChoice("Select Table to Export").emptiedOnCancel(), &chooseTable);
  return true;
}

void TblexcelDialog::continueExport() {
  ExportOptions options;
  options.openWorkbook = openWorkbook;
  std::string path = path_->text().toStdString();
  lastWorkbook_ = exportTableFile(path, {context().dataFolder, context().programFolder}, io(), options);
}

void tblexcel(const formbase::FormContext& context, QWidget* parent) {
  TblexcelDialog form(context, parent);
  if (!form.load()) return;
  form.exec();
}

}  // namespace data
