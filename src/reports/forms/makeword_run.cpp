/*
 * Runs the letter merge as a desktop program by handing makeword its prompts and outputs as
 * functions. runMakewordProgram passes askMergeDate for the day and widgetMergeOutputs for the
 * preview, printer, PDF and document name. The three letter outputs go through lettersTo, which
 * returns an error message, or an empty string after success or a cancelled output. Both prompts
 * are modal dialogs whose dismissal comes back as nullopt, so giving up can be told from an
 * entered value.
 */
#include "reports/forms/makeword_run.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "platform/message_window.h"
#include "platform/widget_user_io.h"
#include "reports/output/letter_output.h"

namespace reports {

MergeDateDialog::MergeDateDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("makeworddate");
  setWindowTitle("Callward Letter");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Write to the callers of the calls completed on:", this));
  // The dialog is the parent of its widgets, so Qt deletes them with it and the raw member
  // pointers need no cleanup.
  date_ = new QDateEdit(QDate::currentDate(), this);
  date_->setObjectName("completed");
  // Changes only what is shown; date() returns the QDate itself, whatever the format.
  date_->setDisplayFormat("MM/dd/yyyy");
  date_->setCalendarPopup(true);
  layout->addWidget(date_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // accept() and reject() end the exec() in askMergeDate, which reads the date only after
  // Accepted.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

QDate MergeDateDialog::date() const { return date_->date(); }

DocumentNameDialog::DocumentNameDialog(const std::string& refused, QWidget* parent) : QDialog(parent) {
  setObjectName("makewordname");
  setWindowTitle("Save the Document");
  auto* layout = new QVBoxLayout(this);
  if (!refused.empty()) {
    auto* existing = new QLabel(this);
    existing->setObjectName("existing");
    existing->setTextFormat(Qt::RichText);
    // The label is rich text for the sake of the red span, so the name is escaped: an ampersand or
    // angle bracket in it shows as typed instead of being read as markup.
    existing->setText("Existing file name: <span style=\"color:red\">" +
                      QString::fromStdString(refused).toHtmlEscaped() + "</span>");
    layout->addWidget(existing);
  }
  layout->addWidget(new QLabel("Enter a name for the Word document.", this));
  entry_ = new QLineEdit(this);
  entry_->setObjectName("docname");
  entry_->setMaxLength(25);
  layout->addWidget(entry_);
  auto* save = new QPushButton("Save", this);
  save->setObjectName("save");
  // As the default button it also answers Enter, so the keyboard goes through save() and its blank
  // check too.
  save->setDefault(true);
  connect(save, &QPushButton::clicked, this, &DocumentNameDialog::save);
  layout->addWidget(save);
}

std::string DocumentNameDialog::name() const { return entry_->text().toStdString(); }

// Stands between the button and accept(), so the dialog is accepted only with a name. Three spaces
// trim to nothing: the message shows, exec() keeps running and the focus returns to the entry.
void DocumentNameDialog::save() {
  if (entry_->text().trimmed().isEmpty()) {
    platform::MessageWindow::instance().show("Enter a name for the Word Document");
    entry_->setFocus();
    return;
  }
  accept();
}

namespace {

std::string lettersTo(const LabelSet& letters, report::ReportOutput output, const std::string& path, QWidget* parent) {
  report::ReportResult r = runLetters(letters, output, path, parent);
  return r.ok || r.cancelled ? std::string() : r.message.toStdString();  // a closed printer dialog is no failure
}

}  // namespace

// The functions keep the plain `parent` pointer, so a parent that is not null must outlive the
// returned MergeOutputs.
MergeOutputs widgetMergeOutputs(QWidget* parent) {
  MergeOutputs out;
  out.preview = [parent](const LabelSet& l) { return lettersTo(l, report::ReportOutput::Screen, {}, parent); };
  out.print = [parent](const LabelSet& l) { return lettersTo(l, report::ReportOutput::Printer, {}, parent); };
  out.savePdf = [parent](const LabelSet& l, const std::string& path) {
    return lettersTo(l, report::ReportOutput::Pdf, path, parent);
  };
  // Each question builds a new dialog, so the entry starts empty even after a refused name.
  out.askName = [parent](const std::string& refused) -> std::optional<std::string> {
    DocumentNameDialog d(refused, parent);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.name();
  };
  return out;
}

std::optional<xbase::Date> askMergeDate(QWidget* parent) {
  MergeDateDialog d(parent);
  if (d.exec() != QDialog::Accepted) return std::nullopt;
  const QDate day = d.date();
  return xbase::Date::fromYmd(day.year(), day.month(), day.day());
}

int runMakewordProgram(const std::string& dataFolder) {
  const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Creates missing parent folders as well, and leaves an existing folder as it is.
  QDir().mkpath(docs);
  platform::WidgetUserIo io(nullptr);
  // With null parents the prompts open as top-level windows of their own.
  makeword(dataFolder, docs.toStdString(), io, [] { return askMergeDate(nullptr); }, widgetMergeOutputs(nullptr));
  return 0;
}

}  // namespace reports
