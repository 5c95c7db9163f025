// `rptform`: the dialog base of report and label selections, browse filters, one-record dialogs
// and utility dialogs. Built from a DialogSpec: the heading `Label1`, the declared boxes (bound
// to range variables or to the caller's fields), the output buttons the dialog offers, and the
// PDF file box bound to `pdffilename`, which proposes "pdffiles/<dialog name>.pdf" under the
// current folder. Key preview on (F10 as F5, F11 as F6), without the entry forms' view-mode gate.
//
// Each output button sets `prtwhere` and runs outputStep(): the dialog selects and orders its
// data in selectData(); the base prints it, previews it, makes the PDF (`MakePDF`, `MakeLPDF`)
// or the spreadsheet ("<dialog name>.xlsx" in "pdffiles").
#pragma once
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QDialog>

#include "formbase/field_panel.h"
#include "formbase/core/form_context.h"
#include "formbase/form_core.h"
#include "formbase/form_declaration.h"
#include "formbase/key_preview.h"
#include "xbase/value.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase

namespace report {
class ReportData;
}

namespace formbase {

class Resizable;

struct OutputChoices {
  bool printerScreenExit = true;  // "Printer", "Screen", "Exit"
  bool createFile = false;        // "Create File": the PDF into the PDF file box's path
  bool createXls = false;         // "Create XLS File"
  bool pdfBox = false;            // the PDF file box and "PDF File to be Created"
  bool labels = false;            // the layout is a label layout: MakeLPDF
  bool continueExit = false;      // "Continue" and "Exit" of the utility dialogs: continueStep()
  std::string continueText = "&Continue";  // the two buttons' captions where a dialog names them
  std::string exitText = "E&xit";          // otherwise ("&Browse", "&Exit" of a browse filter)
};

struct DialogSpec {
  std::string name;     // "rptroad": object name, and the name of its PDF and spreadsheet files
  std::string caption;
  std::string heading;  // Label1 ("Print Where?")
  std::vector<std::string> explanation;  // lines below the heading (Label2, Label3, ...)
  FieldTable fields;    // pages are not used
  std::vector<WidgetSlot> widgets;  // widgets among the boxes that are not bound (a PDF view)
  // Variables the dialog declares when it loads and releases when it unloads.
  std::vector<std::pair<std::string, xbase::Value>> variables;
  // Variables a caller sets before opening the dialog (a report selection without a reset of its
  // own): the dialog keeps what they hold and declares only those absent or still without a value
  // (null) with the default given here; it releases all of them when it unloads.
  std::vector<std::pair<std::string, xbase::Value>> callerVariables;
  OutputChoices outputs;
  bool popups = true;       // false: the pop-up keys do nothing
  std::string dispatcher;   // what F5 runs ("poproadr"); empty: "not available" unless overridden
  bool textBoxTest = true;  // the pop-up keys want a text box
  bool normalOnActivate = false;  // report selections: back to normal size when activated
  bool maximizeButton = true;     // false: the title bar offers no maximize button
  std::function<void()> activated;  // the dialog's window became the active one
};

// The report-to-spreadsheet output: given the data's alias (proper case) and the layout's name.
struct XlsOutput {
  std::string alias;
  std::string layout;
};

class RptForm : public QDialog {
  Q_OBJECT
 public:
  // A dialog declared by its own class gives its DialogSpec in declaration(), which load() asks
  // for once the object and its members exist; one declared as plain data hands it over here.
  explicit RptForm(FormContext context, QWidget* parent = nullptr);
  RptForm(DialogSpec spec, FormContext context, QWidget* parent = nullptr);
  ~RptForm() override;  // releases the variables the dialog declared (`pdffilename`)

  // Declares the variables and builds the boxes and buttons. The caller's tables, if any, must be
  // open in the context's session. False (the user told why) when the dialog cannot open.
  virtual bool load();

  QLabel* Label1 = nullptr;
  Resizable* Resizable2 = nullptr;
  std::string prtwhere;
  std::string ReportFileName;
  XlsOutput reportToXls;

  // Runs `ReportFileName` into the PDF file named in the PDF file box; an empty box or a folder
  // that does not exist gives "Please Enter a Valid Name of the PDF to Create" and nothing is
  // written. MakeLPDF does the same for a label layout.
  void MakePDF();
  void MakeLPDF();
  // Writes the data of `reportToXls.layout` into "pdffiles/<dialog name>.xlsx".
  void MakeXls();

  // Every close of the dialog, by a button or the close box, runs closing() once first.
  void done(int result) override;

  QLineEdit* pdfFileBox() const { return pdfBox_; }
  // The file dialog of "PDF File to be Created", given the box's path; empty: the system's.
  // Tests replace it.
  std::function<QString(const QString& current)> choosePdfFile;
  QPushButton* outputButton(const std::string& prtwhereValue) const;
  FieldPanel& fields() { return core_->fields(); }
  // How the form speaks to the user (its context's io, else through its window).
  app_core::UserIo& io() { return core_->io(); }
  xbase::DataSession* session() const { return &core_->session(); }
  const DialogSpec& spec() const { return spec_; }
  const FormContext& context() const { return context_; }
  // Where the box proposes the PDF and the spreadsheet output goes.
  std::string proposedPdfPath() const;
  std::string xlsPath() const;

  // What the last output run said (empty after a success); also shown to the user.
  QString lastOutputMessage() const { return lastMessage_; }

 protected:
  // The dialog's declaration; the base gives the DialogSpec handed to the constructor.
  virtual DialogSpec declaration() { return spec_; }
  // The output step of the button just pressed (`prtwhere` is set).
  virtual void outputStep();
  // "Continue" of a utility dialog, after the boxes were stored.
  virtual void continueStep() {}
  // A further button beside "Continue" and "Exit" (a browse filter's other browse buttons): its
  // step runs after the boxes were stored.
  QPushButton* addContinueButton(const char* name, const QString& text, std::function<void()> step);
  // What the dialog does once as it closes (a browse filter keeps its filter).
  virtual void closing() {}
  // The dialog selects and orders its data; null abandons the output (the dialog told why).
  virtual xbase::Cursor* selectData() { return nullptr; }
  // Asked when selectData() gives null: data that is no cursor of the session (a sorted result
  // in memory, the walk of a work table); null abandons the output.
  virtual report::ReportData* selectResult() { return nullptr; }
  // Called at the end of every output step that selected data, whatever came of the output (a
  // refused PDF name, a failed print): the base no longer holds the data, and the dialog may
  // delete what selectData() or selectResult() made for it (a work table).
  virtual void releaseResult() {}
  // The name of that data for the spreadsheet output.
  virtual std::string resultAlias() { return spec_.name; }
  // The layout of the selection; the base gives ReportFileName.
  virtual std::string layoutName() { return ReportFileName; }
  // The layout is a label layout: its PDF goes through MakeLPDF.
  virtual bool labelLayout() const { return spec_.outputs.labels; }
  // Values the layout reads by name (the selection's bounds for headings).
  virtual std::map<std::string, xbase::Value> reportVariables() { return {}; }
  virtual void dispatchPopup(const std::string& binding, PopupKey key);
  virtual bool keyPress(QKeyEvent* e);
  virtual void popupKey(PopupKey key);
  // The resize handling: the base re-lays the controls; the Print Options dialog does nothing.
  virtual void resizeHandling();

  void resizeEvent(QResizeEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void named();
  void buildButtons();
  void pressed(const std::string& choice);
  void runPdf(bool labels);
  bool report(int output, const std::string& file);  // a report::ReportOutput

  DialogSpec spec_;
  FormContext context_;
  std::unique_ptr<FormCore> core_;
  QLineEdit* pdfBox_ = nullptr;
  std::vector<std::pair<std::string, QPushButton*>> buttons_;
  xbase::Cursor* data_ = nullptr;
  report::ReportData* resultData_ = nullptr;  // selectResult(), when selectData() gave none
  bool selectAny();
  QString lastMessage_;
  bool loaded_ = false;
  bool closed_ = false;
};

// "zname" -> "Zname": the data's alias as the spreadsheet output wants it.
std::string properCase(const std::string& alias);

}  // namespace formbase
