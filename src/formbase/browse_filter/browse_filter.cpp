/*
 * Builds a selection dialog from a spec, orders and filters one table by the answers, and shows
 * the result in a grid window. The dialog's boxes are bound to named variables, and the ordering
 * and filtering steps read the answers back from those variables, not from the controls. load()
 * has to succeed first, because later steps fetch the table from the session by its alias. With
 * `ownTable` the form stays open and reacts to the window's closing itself; otherwise a browse
 * button closes the form, and runBrowseFilter waits for the window and turns its closing key into
 * the result.
 */
#include "formbase/browse_filter/browse_filter.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QTableView>

#include "data/kept_filter.h"
#include "formbase/core/browse_conditions.h"
#include "formbase/core/variables.h"
#include "app_core/repair_advice.h"
#include "formbase/form_io.h"
#include "formbase/program_dialog.h"
#include "formbase/window_size.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace formbase {
namespace {

// Reads of the dialog's answers go through this choice, so a context without variables of its own
// reads the global ones.
const Variables& variablesOf(const FormContext& c) { return c.variables ? *c.variables : Variables::global(); }

// An empty name and an unset variable both give an empty string. Trailing blanks go, so a padded
// "Yes " still equals "Yes" in editable().
std::string textOf(const Variables& vars, const std::string& name) {
  auto v = name.empty() ? std::nullopt : vars.get(name);
  return v ? xbase::rtrim(v->text) : std::string();
}

// The two boxes of a range: the caption, the From box, and the To box in the column beside it.
// Text boxes take capitals, those of a range compared as stored too (the log number); a number's
// boxes are as wide as the range says.
std::pair<FieldSpec, FieldSpec> boxesOf(const Range& r, const BrowseFilterSpec& f) {
  Entry e = r.kind == RangeKind::Text && r.mask.empty() ? upper().picker(r.hint, r.rightClick) : r.entry();
  // A number range uses `width`, and a range that is not text gets 0. A text range prefers a
  // positive `boxWidth`: 12 beside a `width` of 8 gives 12, while 0 falls back to 8.
  int width = r.kind == RangeKind::Number ? r.width : !r.isText() ? 0 : r.boxWidth > 0 ? r.boxWidth : r.width;
  std::pair boxes{FieldSpec(r.fromVar, r.caption, e).width(width), FieldSpec(r.toVar, {}, e).width(width).nextCell()};
  // Hints are matched by variable name, so the From and To box of one range can differ. Where a
  // name is listed twice the later hint stays.
  for (FieldSpec* box : {&boxes.first, &boxes.second})
    for (const auto& [binding, hint] : f.hints)
      if (binding == box->binding) box->entry.hint = hint;
  return boxes;
}

// A row per range; a range without a caption (the work code's number part) follows the one
// before it on each side.
void addRangeBoxes(DialogSpec& s, const BrowseFilterSpec& f) {
  const std::vector<Range>& ranges = f.ranges;
  for (size_t i = 0; i < ranges.size();) {
    // One group is [i, end). Captions "A", "", "B" give [0,2) and [2,3). Starting at i + 1 puts
    // the first range in a group even when it has no caption, and keeps the loop advancing.
    size_t end = i + 1;
    while (end < ranges.size() && ranges[end].caption.empty()) ++end;
    // The sides are gathered apart so that a group's From boxes all precede its To boxes in the
    // field list: from0, from1, to0, to1. Placement on the same line depends on that sequence.
    FieldTable froms, tos;
    for (size_t j = i; j < end; ++j) {
      for (auto& v : ranges[j].variables()) s.variables.push_back(std::move(v));
      auto [from, to] = boxesOf(ranges[j], f);
      if (j > i) from.place = to.place = Place::SameLine;
      froms.push_back(std::move(from));
      tos.push_back(std::move(to));
    }
    if (i == 0) {  // the captions and the two columns of boxes under their headings
      froms[0].labelHeading = f.includeHeading;
      froms[0].heading = f.fromHeading;
      tos[0].heading = f.toHeading;
    }
    for (FieldTable* side : {&froms, &tos})
      for (FieldSpec& box : *side) s.fields.push_back(std::move(box));
    i = end;
  }
}

void addSortList(DialogSpec& s, const BrowseFilterSpec& f, const FormContext& context) {
  std::vector<std::string> labels;
  for (const data::SortOrder& o : f.orders) labels.push_back(o.label);
  std::string shown = f.defaultOrder;
  if (f.keptOrder) {
    std::string kept;
    try {
      kept = f.keptOrder(context);
    } catch (const xbase::XbaseError&) {  // none readable: the default
    }
    // Takes the list's own spelling instead of the kept text, because setOrder() later compares
    // labels exactly. A kept label that matches nothing leaves the default.
    for (const data::SortOrder& o : f.orders)
      if (xbase::textEquals(o.label, kept)) shown = o.label;
  }
  s.variables.emplace_back(f.orderVar, xbase::Value::character(shown));
  FieldSpec box(f.orderVar, "Sort Order", list(labels));
  // The handler holds copies of the function and the context, so it needs neither of this
  // function's arguments to last.
  if (f.keepOrder)
    box = std::move(box).confirm([keep = f.keepOrder, context](BoundControl& b) {
      try {
        keep(context, b.text().toStdString());
      } catch (const xbase::XbaseError&) {  // another workstation holds the record: the next choice keeps it
      }
    });
  s.fields.push_back(std::move(box));
}

// Runs while the base class is still being constructed, so it works from its arguments and cannot
// use the form's members.
DialogSpec dialogSpec(const BrowseFilterSpec& f, const FormContext& context) {
  DialogSpec s = programDialog(f.name, f.caption, f.heading);
  s.outputs.continueText = f.browseText;
  s.outputs.exitText = "&Exit";
  s.popups = true;  // the range boxes' pickers
  s.dispatcher = f.dispatcher;
  s.textBoxTest = f.textBoxTest;
  addRangeBoxes(s, f);
  if (!f.orderVar.empty()) addSortList(s, f, context);
  if (!f.editVar.empty()) {
    s.variables.emplace_back(f.editVar, xbase::Value::character("No"));
    s.fields.push_back(FieldSpec(f.editVar, "Allow Editing in Browse Window?", list({"Yes", "No"})));
  }
  return s;
}

}  // namespace

// The base is built from `spec` before the spec is moved into `filter_`. `kept_` may refer to
// `*ownKept_`, so `ownKept_` must stay declared ahead of it.
BrowseFilterForm::BrowseFilterForm(BrowseFilterSpec spec, FormContext context, data::KeptFilter* kept,
                                   QWidget* parent)
    : RptForm(dialogSpec(spec, context), context, parent),
      filter_(std::move(spec)),
      ownKept_(kept ? nullptr : std::make_unique<data::KeptFilter>()),
      kept_(kept ? *kept : *ownKept_) {
  // A dialog with its own table stays open beside its window and must not block input to it.
  setModal(!filter_.ownTable);
}

BrowseFilterForm::~BrowseFilterForm() = default;

// Each activation maximizes the dialog while the marker exists, else brings it back to normal size.
DialogSpec BrowseFilterForm::declaration() {
  DialogSpec s = RptForm::declaration();
  if (filter_.maximizeByMarker)
    s.activated = [this] {
      if (!maximizedByMarker(context().programFolder))
        backToNormalSize(this);
      else if (!isMaximized())
        openMaximized(this);
    };
  return s;
}

// Relies on load() having opened or found the table under this alias.
xbase::Cursor& BrowseFilterForm::table() { return session()->cursor(filter_.table); }

bool BrowseFilterForm::editable() const {
  if (filter_.editVar.empty()) return filter_.alwaysEditable;
  return textOf(variablesOf(context()), filter_.editVar) == "Yes";
}

std::string BrowseFilterForm::sortLabel() const { return textOf(variablesOf(context()), filter_.orderVar); }

bool BrowseFilterForm::openTable() {
  try {
    xbase::OpenOptions o;
    // Table buffering holds changes back until editChosenRecord() commits or reverts them.
    o.buffering = xbase::Buffering::Table;
    auto& t = session()->open(data::joinPath(context().dataFolder, data::table(filter_.table).fileName()),
                              filter_.table, o);
    // The order comes before first(), since it decides which record is first.
    t.setOrder(filter_.openOrder);
    t.first();
  } catch (const xbase::XbaseError& e) {
    formbase::FormIo(this).message(QString::fromStdString(app_core::engineErrorText(e)), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
    return false;
  }
  return true;
}

bool BrowseFilterForm::load() {
  if (filter_.ownTable) {
    if (!openTable()) return false;
  } else if (!context().session || !session()->find(filter_.table)) {
    formbase::FormIo(this).message(QString::fromStdString(filter_.notOpen), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
    return false;
  } else {
    session()->select(filter_.table);
  }
  if (!RptForm::load()) return false;
  if (!filter_.previousAndClear) return true;
  // The other two browse buttons sit beside "Browse/New Filter" and "Exit".
  addContinueButton("cmdPrevious", QStringLiteral("Browse/Previous Filter"), [this] { browsed(); });
  addContinueButton("cmdClear", QStringLiteral("Browse/Clear Filter"), [this] {
    // The filter goes before first(), so the cursor lands on the first record of the whole table.
    // The order is left alone.
    kept_.clear(table());
    table().first();
    browsed();
  });
  return true;
}

// Translates the chosen label into a tag. A label the list lacks gives `unlistedOrder`, and a tag
// the table does not have, compared without regard to case, is replaced by the empty order instead
// of being passed on.
void BrowseFilterForm::setOrder() {
  std::string label = sortLabel();
  std::string tag = filter_.unlistedOrder;
  for (const data::SortOrder& o : filter_.orders)
    if (o.label == label) tag = o.tag;
  bool known = false;
  for (const auto& t : table().tags()) known = known || xbase::equalsNoCase(t.name, tag);
  table().setOrder(known ? tag : "");
}

void BrowseFilterForm::continueStep() {
  xbase::Cursor& t = table();
  if (filter_.ownTable) {
    if (window_) {  // a new Browse replaces the window without choosing from it
      // Disconnected first, because closing an unfinished window reports Ctrl+W, and
      // windowClosed() would then open the edit dialog.
      window_->disconnect(this);
      window_->close();
    }
    // Follows the close, which still writes a cell being typed into the buffer; reverting earlier
    // would let that change survive.
    t.revert();
  }
  kept_.clear(t);
  setOrder();
  const Variables& vars = variablesOf(context());
  // The every-range filter goes straight onto the table, while the other is set through `kept_`,
  // so its conditions stay with the table's owner. With `newFilter` false neither runs and the
  // table stays unfiltered.
  if (filter_.filterFrom == FilterFrom::EveryRange)
    t.setFilter(allRanges(filter_.ranges, vars));
  else if (filter_.newFilter)
    kept_.set(t, newFilterConditions(filter_.always, filter_.ranges, vars));
  t.first();
  browsed();
}

void BrowseFilterForm::browsed() {
  browse_ = true;
  if (filter_.showsWindow) {
    // The window gets no parent when `showWindow_` places it. Over a caller's table the dialog
    // closes below, so its parent is used: a child of the dialog would be destroyed with it.
    QWidget* over = showWindow_ ? nullptr : filter_.ownTable ? static_cast<QWidget*>(this) : parentWidget();
    BrowseWindow* w = browseWindowOf(*this, over);
    w->setF1(f1_);
    if (filter_.ownTable) connect(w, &BrowseWindow::closedWith, this, &BrowseFilterForm::windowClosed);
    window_ = w;
    if (showWindow_)
      showWindow_(w);
    else
      w->show();
    w->grid()->setFocus();
  }
  if (!filter_.ownTable) done(QDialog::Accepted);
}

// An edit follows only a Ctrl+W close, with an edit dialog set and a record to edit. The window's
// own close control also reports Ctrl+W.
void BrowseFilterForm::windowClosed(ClosingKey key) {
  if (key != ClosingKey::CtrlW || !editDialog_ || table().eof()) return;
  // The dialog comes once the window has gone: the grid does not stay behind it.
  QMetaObject::invokeMethod(this, [this] { editChosenRecord(); }, Qt::QueuedConnection);
}

void BrowseFilterForm::editChosenRecord() {
  xbase::Cursor& t = table();
  // Tested again because this call was queued, and the cursor may have moved since.
  if (t.eof()) return;
  bool keepedit = editDialog_(t);
  bringToFront(this);
  if (!keepedit) {
    t.revert();
    return;
  }
  try {
    t.commit();
  } catch (const xbase::XbaseError&) {
    // Drops the refused change so that it does not wait in the buffer for a later commit.
    t.revert();
    formbase::FormIo(this).message(QString::fromStdString(filter_.editRefused), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
  }
}

void BrowseFilterForm::keyPressEvent(QKeyEvent* e) {
  // Noted before the base class acts on the key, since that may close the dialog; runBrowseFilter
  // reads the flag afterwards.
  if (e->key() == Qt::Key_Escape) leftWithEsc_ = true;
  RptForm::keyPressEvent(e);
}

// A failed save is reported but does not stop the closing, and the table is selected again either
// way.
void BrowseFilterForm::closing() {
  if (filter_.ownTable) return;  // its filter goes with it
  try {
    kept_.save(context().programFolder, filter_.table, table());
  } catch (const xbase::XbaseError& e) {
    formbase::FormIo(this).message(QString::fromStdString(app_core::engineErrorText(e)), QStringLiteral(" "),
                                   app_core::Icon::Exclamation);
  }
  session()->select(filter_.table);
}

// The caller shows the window, which deletes itself on closing. It keeps a pointer to the table's
// cursor, so the cursor must outlive it. The editing choice is read once here; changing it in the
// dialog later does not affect a window already made.
BrowseWindow* browseWindowOf(BrowseFilterForm& form, QWidget* parent) {
  const BrowseFilterSpec& f = form.filterSpec();
  bool editable = form.editable();
  std::string layout = editable && !f.editLayout.empty() ? f.editLayout : f.layout;
  std::vector<BrowseColumn> columns = f.columns;
  // `fieldHeading` applies only to this generated list; columns given in the spec keep their own
  // headings.
  if (columns.empty()) {
    columns = everyField(form.table());
    if (f.fieldHeading)
      for (BrowseColumn& c : columns) c.heading = f.fieldHeading(c.field);
  }
  auto* w = new BrowseWindow(form.table(), std::move(columns), QString::fromStdString(f.windowTitle), layout, parent);
  if (form.context().io) setFormIo(w, form.context().io);  // the run's io outlives the dialog
  w->setObjectName(QString::fromStdString(f.name) + QStringLiteral("Browse"));
  w->setEditable(editable);
  w->allowAdding(f.adding);
  w->allowDeleting(f.deleting);
  return w;
}

bool runBrowseFilter(const BrowseFilterSpec& spec, const FormContext& context, data::KeptFilter& kept,
                     QWidget* parent, const std::function<void(QWidget*)>& show,
                     std::function<void(xbase::Cursor&)> f1) {
  // Declared outside the block because the window outlives the form. The pointer turns null once
  // the window is deleted.
  QPointer<BrowseWindow> window;
  {
    BrowseFilterForm form(spec, context, &kept, parent);
    // A failed load gives the same false as Esc.
    if (!form.load()) return false;
    form.setShowWindow(show);
    form.setF1(std::move(f1));
    form.exec();
    // Must precede the next test, which would return true for Esc as it does for Exit.
    if (spec.escapeGoesBack && form.leftWithEsc()) return false;
    if (!form.browseChosen()) return true;  // Exit counts as a choice
    if (!spec.showsWindow) {
      // Made while the form still exists, since its settings and table are read from it.
      BrowseWindow* w = browseWindowOf(form, parent);
      w->setWindowModality(Qt::ApplicationModal);
      if (parent) w->move(parent->mapToGlobal(QPoint(0, 0)));  // over the entry form, in the main window
      return w->runUntilClosed() != ClosingKey::Esc;
    }
    window = form.browseWindow();
  }
  if (!window) return true;
  // The window the dialog showed is not modal: the caller's step waits here until it closes.
  ClosingKey key = window->closingKey();
  // Deletion after closing is deferred, so the window may be closed yet still exist. Its key is
  // then already set, and waiting for another signal would never end.
  if (key == ClosingKey::None) {
    QEventLoop wait;
    QObject::connect(window, &BrowseWindow::closedWith, &wait, [&](ClosingKey k) {
      key = k;
      wait.quit();
    });
    // A window destroyed without closing sends no key. This ends the wait, and the key left at
    // None counts as a choice.
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return key != ClosingKey::Esc;
}

}  // namespace formbase
