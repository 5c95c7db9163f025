// `kvform`: the base of the one-table entry forms. Built from a FormSpec: the heading label
// `Label1`, the declared boxes and page widgets (on the pages of `kvframe1` when the FormSpec
// has pages), the record bar (or the form's own button row) and the re-layout object
// `Resizable2`; key preview on, with F10 as F5 and F11 as F6 (the FormCore).
//
// The form is always in one Mode; enter(Mode) switches the bar's flags, its buttons, the
// navigation, the boxes and the page captions in one call.
//
// A form subclass gives its FormSpec in declaration() (with the dispatchers its pop-up keys run
// and the hooks of the bar's steps and its pages), `positioncursor` and, where a Part asks for
// more than a dispatcher, its own dispatchPopup; it may replace what the bar's buttons do
// (cmdAddClick, cmdEditClick, cmdBrowseClick, navigate) and use the bar's steps (add, save, edit,
// revert, browsePattern) and operations itself. load() asks for the declaration once the object
// and its members exist, so its lambdas may capture `this`. A form declared as plain data may
// hand its FormSpec to the constructor instead.
//
//   class TownForm : public formbase::KvForm {
//    public:
//     explicit TownForm(formbase::FormContext c) : KvForm(std::move(c)) {}
//    protected:
//     formbase::FormSpec declaration() override;  // ... s.dispatcher = "poptown";
//   };
//   auto* f = new TownForm(context);  if (!f->load()) delete f;
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QWidget>

#include "formbase/field_panel.h"
#include "formbase/core/form_context.h"
#include "formbase/form_core.h"
#include "formbase/form_declaration.h"
#include "formbase/key_preview.h"
#include "formbase/record_bar.h"
#include "formbase/record_bar_host.h"

class QLabel;
class QTabWidget;
class QVBoxLayout;

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase

namespace formbase {

class Resizable;
class KeyPreview;
class Variables;

enum class Mode { View, Add, Edit };

class KvForm : public QWidget, public RecordBarClient, public RecordBarHost {
  Q_OBJECT
 public:
  explicit KvForm(FormContext context, QWidget* parent = nullptr);
  KvForm(FormSpec spec, FormContext context, QWidget* parent = nullptr);
  ~KvForm() override;

  // The form's load and initialisation: locates and opens its tables (the data folder + each
  // file name), builds the boxes and the record bar, and stands in view mode on the first record
  // of the main table. False (the user told why) when the main table could not be opened.
  virtual bool load();
  // Loads the form and shows it as a modal window on top of the others until it closes (a
  // dialog's button or the window's control); false when it could not be loaded.
  bool runModal();

  QLabel* Label1 = nullptr;
  Resizable* Resizable2 = nullptr;
  RecordBar* bar() const { return bar_; }  // null when the form has no record bar
  QTabWidget* pageFrame() const { return frame_; }  // `kvframe1`; null on a one-page form
  int pageCount() const;
  // Pages count from 1; 0: the form has no page frame.
  QString pageCaption(int page) const;
  void setPageCaption(int page, const QString& caption);
  int activePage() const;
  void showPage(int page);
  // The page that holds `w`; 0 when none does.
  int pageOf(const QWidget* w) const;
  FieldPanel& fields() { return core_->fields(); }
  const FieldPanel& fields() const { return core_->fields(); }
  xbase::DataSession& session() { return core_->session(); }
  Variables& variables() { return core_->variables(); }
  // How the form speaks to the user (its context's io, else through its window).
  app_core::UserIo& io() { return core_->io(); }
  // A record dialog's answer to its caller, the variable `keepedit`: End Edit/SAVE keeps the edit
  // (the caller commits), REVERT and the close box do not.
  void setKeepedit(bool keep);
  bool keepedit();
  xbase::Cursor* mainTable() const;
  // A related table of the form by alias. One that could not be opened when the form loaded
  // (missing, damaged, unreadable) leaves the form working without it: null then, after telling
  // the user which table cannot be used and why.
  xbase::Cursor* relatedTable(std::string_view alias);
  bool tableUsable(std::string_view alias) const;  // false for such a table; tells nobody
  const FormSpec& spec() const { return spec_; }
  const FormContext& context() const { return context_; }

  // --- the record bar's buttons (forms may replace them) ---
  void cmdAddClick() override;     // view mode: Add; edit mode: Save
  void cmdEditClick() override;    // view mode: Edit; edit mode: Revert
  void cmdBrowseClick() override;  // the browse pattern over openBrowse()
  bool navigate(std::string_view direction) override;  // the bar's navigate, then a refresh

  // --- the bar's steps ---
  bool add();     // false when AddRec refused; the form stays in view mode
  bool save();    // false when the commit failed; the form stays in edit mode with its buffer
  bool edit();    // false when there is no record to edit or the table does not write back
  void revert();
  void browsePattern();

  // Switches the form into `mode`: the bar's flags and buttons, the navigation, then a refresh.
  void enter(Mode mode);
  Mode mode() const { return mode_; }
  bool editing() const { return mode_ != Mode::View; }

  // Shows the buffered values in every box and sets the boxes and page captions for the mode.
  virtual void refreshForm();
  // Reads the main table's current record again as it lies on disk, so that what another
  // workstation or a batch job of this one has saved shows, unless the form holds changes to the
  // table; then refreshes. False when the record is gone (deleted elsewhere), after saying so.
  bool showStoredRecord();
  // Pickers fill fields only in add or edit mode: while Browse is enabled the keys do nothing.
  bool popupKeysAllowed() const;

  // --- RecordBarHost: the Go menu ---
  bool canGo(GoDirection direction) const override;
  void go(GoDirection direction) override;

 protected:
  // The form's declaration, asked for once by load(); the base gives the FormSpec handed to the
  // constructor.
  virtual FormSpec declaration() { return spec_; }
  // What a base adds to every declaration of its forms (a page frame, its own buttons).
  virtual void completeDeclaration(FormSpec&) {}

  // Called when the form enters add or edit mode. The base puts the focus on the first box.
  virtual void positioncursor();
  // The form's dispatcher: the binding name of the focused box. The base runs the FormSpec's
  // dispatcher for the key; without one it says "Popup selection is not available for this field".
  virtual void dispatchPopup(const std::string& binding, PopupKey key);
  // The form's key handling, before the focused control. The base takes the pop-up keys.
  virtual bool keyPress(QKeyEvent* e);
  // F5 (F10, a right click) and F6 (F11): the view-mode gate, the text-box test, the binding
  // name into `popfield1`, the dispatcher, the refresh.
  virtual void popupKey(PopupKey key);
  // The form's browse; true when the user chose (the main table then stands where the browse
  // left it), false when it was left with Esc. The base shows the base browse.
  virtual bool openBrowse();
  // On the record Add appended, before add mode: false abandons the Add, and the record is
  // dropped unsaved (the form has told the user why).
  virtual bool prepareNewRecord() { return true; }

  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  void declare();
  void named();
  void pageTurned(int index);
  bool openTables();
  void build();
  void buildPage(int page, QWidget* container);
  void buildButtons(QVBoxLayout* box);

  FormSpec spec_;
  FormContext context_;
  std::map<std::string, std::string, std::less<>> unusable_;  // alias: why it cannot be used
  std::unique_ptr<FormCore> core_;
  RecordBar* bar_ = nullptr;
  QTabWidget* frame_ = nullptr;
  Mode mode_ = Mode::View;
  int shownPage_ = 0;
  bool declared_ = false;
  bool built_ = false;
};

// After a batch job of this workstation has written the tables: every open entry form in view
// mode shows its record as stored now.
void showStoredRecords();

}  // namespace formbase
