/*
 * Asks for FROM and TO values and a sort order for one table, sets them as filter and order on the
 * table's cursor, and then opens a browse window on it. dialogSpec() turns the browse's
 * description into fields and variables, and those variables carry the answers to setOrder(),
 * editable() and the filter conditions. runBrowseFilter() drives the sequence: load() has to
 * succeed before the dialog runs, and the window is built from the form afterwards. Filter and
 * order belong to the cursor, not to the form, so the browse window sees them too.
 */
#include "masters/browse_filter.h"

#include <QEvent>

#include "calllog/saved_filter_row.h"
#include "formbase/form_messages.h"
#include "formbase/core/variables.h"
#include "formbase/window_size.h"
#include "masters/browse_conditions.h"
#include "masters/filter_in_force.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace masters {
namespace {

formbase::DialogSpec dialogSpec(const BrowseFilterSpec& f) {
  formbase::DialogSpec s;
  s.name = f.name;
  s.caption = f.caption;
  s.heading = "Browse Form Selection Screen";
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.outputs.continueText = "Browse/New Filter";
  s.outputs.exitText = "&Exit";
  s.dispatcher = f.dispatcher;
  s.textBoxTest = f.textBoxTest;
  s.normalOnActivate = f.maximizeByMarker;
  for (const formbase::Range& r : f.ranges) {
    for (auto& v : r.variables()) s.variables.push_back(std::move(v));
    formbase::FieldTable boxes = r.boxes();
    // Compares addresses, so r must stay a reference; a copy would never match. The test sits
    // inside the loop, so a browse without ranges does not reach front().
    if (&r == &f.ranges.front()) {  // the captions and the two columns of boxes under their headings
      boxes[0].labelHeading = "Include";
      boxes[0].heading = "FROM";
      boxes[1].heading = "TO";
    }
    // Each box is copied, so that its label and hint can be changed before it moves into the
    // dialog. A label "Employee:" ends as "Employee".
    for (formbase::FieldSpec box : boxes) {
      if (!box.label.empty() && box.label.back() == ':') box.label.pop_back();  // the captions stand alone
      for (const auto& [binding, hint] : f.hints)
        if (binding == box.binding) box.entry.hint = hint;
      s.fields.push_back(std::move(box));
    }
  }
  // The variable holds the label, not the tag, and setOrder() later looks the label up again.
  // defaultOrder therefore has to be spelled like one of the labels.
  if (!f.orderVar.empty()) {
    std::vector<std::string> labels;
    for (const SortChoice& o : f.orders) labels.push_back(o.label);
    s.variables.emplace_back(f.orderVar, xbase::Value::character(f.defaultOrder));
    s.fields.push_back(formbase::FieldSpec(f.orderVar, "Sort Order", formbase::list(labels)));
  }
  // The answer starts at "No", so the browse is read-only until the user picks "Yes".
  if (!f.editVar.empty()) {
    s.variables.emplace_back(f.editVar, xbase::Value::character("No"));
    s.fields.push_back(formbase::FieldSpec(f.editVar, "Allow Editing in Browse Window?", formbase::list({"Yes", "No"})));
  }
  return s;
}

// An empty name and an unset variable both give an empty text. Trailing blanks are cut so that the
// result can be compared with a label or with "Yes".
std::string textOf(const formbase::Variables& vars, const std::string& name) {
  auto v = name.empty() ? std::nullopt : vars.get(name);
  return v ? xbase::rtrim(v->text) : std::string();
}

}  // namespace

// The base class is initialized before filter_, so dialogSpec() reads spec while it is still whole
// and only then is it moved.
BrowseFilterForm::BrowseFilterForm(BrowseFilterSpec spec, formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(spec), std::move(context), parent), filter_(std::move(spec)) {
  setModal(true);
}

xbase::Cursor& BrowseFilterForm::table() { return session()->cursor(filter_.table); }

// alwaysEditable counts only when the browse has no question about editing; otherwise the answer
// alone decides.
bool BrowseFilterForm::editable() const {
  if (filter_.editVar.empty()) return filter_.alwaysEditable;
  const formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  return textOf(vars, filter_.editVar) == "Yes";
}

// Returns false, after a message, when there is no session or the table is not open in it. The
// table is selected before the base class loads, and the extra buttons are added only once that
// has succeeded.
bool BrowseFilterForm::load() {
  if (!context().session || !session()->find(filter_.table)) {
    formbase::messageBox(this, QStringLiteral("The table to browse is not open."), QStringLiteral(" "),
                         formbase::MessageIcon::Exclamation);
    return false;
  }
  session()->select(filter_.table);
  if (!RptForm::load()) return false;
  // The other two browse buttons sit beside "Browse/New Filter" and "Exit".
  auto browseAfter = [this](std::function<void()> step) {
    return [this, step = std::move(step)] {
      step();
      browse_ = true;
      done(QDialog::Accepted);
    };
  };
  // The step is empty, so the filter and order already on the cursor stay as they are.
  addContinueButton("cmdPrevious", QStringLiteral("Browse/Previous Filter"), browseAfter([] {}));
  // Drops the filter and goes to the first record, but leaves the order alone, since setOrder() is
  // not called here.
  addContinueButton("cmdClear", QStringLiteral("Browse/Clear Filter"), browseAfter([this] {
                      setFilterInForce(table(), {});
                      table().first();
                    }));
  return true;
}

// Finds the tag that belongs to the chosen label and asks for it only if the table has such a tag,
// ignoring case. "Last Name" in the zname browse gives clname; if that tag is not there, the empty
// name is passed.
void BrowseFilterForm::setOrder() {
  const formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
  std::string label = textOf(vars, filter_.orderVar);
  std::string tag;
  for (const SortChoice& o : filter_.orders)
    if (o.label == label) tag = o.tag;
  bool known = false;
  for (const auto& t : table().tags()) known = known || xbase::equalsNoCase(t.name, tag);
  table().setOrder(known ? tag : "");
}

// The old filter goes first, so a browse with newFilter off ends with no filter at all. The move
// to the first record comes last, so that it follows the new order and conditions.
void BrowseFilterForm::continueStep() {
  xbase::Cursor& t = table();
  setFilterInForce(t, {});
  setOrder();
  if (filter_.newFilter) {
    const formbase::Variables& vars = context().variables ? *context().variables : formbase::Variables::global();
    setFilterInForce(t, newFilterConditions(filter_.always, filter_.ranges, vars));
  }
  t.first();
  browse_ = true;
  done(QDialog::Accepted);
}

// A failed write is reported and goes no further, so the table is selected again in either case.
void BrowseFilterForm::closing() {
  try {
    calllog::writeSavedFilter(context().programFolder, filter_.table, {filterInForce(table()), table().order()});
  } catch (const xbase::XbaseError& e) {
    formbase::messageBox(this, formbase::engineErrorText(e), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
  }
  session()->select(filter_.table);
}

// When the marker asks for a maximized window, activation goes straight to QDialog and RptForm's
// own handling is skipped. The isMaximized() test keeps a later activation from maximizing again.
void BrowseFilterForm::changeEvent(QEvent* e) {
  if (filter_.maximizeByMarker && e->type() == QEvent::ActivationChange && isActiveWindow() &&
      formbase::maximizedByMarker(context().programFolder)) {
    QDialog::changeEvent(e);
    if (!isMaximized()) formbase::openMaximized(this);
    return;
  }
  RptForm::changeEvent(e);
}

// The editing layout is used only when editing is on and the browse names one: the road browse
// gets rdmast after "Yes" and rdmastne after "No". A browse without columns of its own shows every
// field of the table.
formbase::BrowseWindow* browseWindowOf(BrowseFilterForm& form, QWidget* parent) {
  const BrowseFilterSpec& f = form.filterSpec();
  bool editable = form.editable();
  std::string layout = editable && !f.editLayout.empty() ? f.editLayout : f.layout;
  auto columns = f.columns.empty() ? formbase::everyField(form.table()) : f.columns;
  auto* w = new formbase::BrowseWindow(form.table(), std::move(columns), QString(), layout, parent);
  w->setObjectName(QString::fromStdString(f.name) + QStringLiteral("Browse"));
  w->setEditable(editable);
  w->allowAdding(f.adding);
  w->allowDeleting(f.deleting);
  return w;
}

// False means that the dialog could not load or that the browse window was closed with Esc.
// Leaving the dialog without choosing a browse button returns true.
bool runBrowseFilter(const BrowseFilterSpec& spec, const formbase::FormContext& context, QWidget* parent) {
  BrowseFilterForm form(spec, context, parent);
  if (!form.load()) return false;
  form.exec();
  if (!form.browseChosen()) return true;
  formbase::BrowseWindow* w = browseWindowOf(form, parent);
  w->setWindowModality(Qt::ApplicationModal);
  if (parent) w->move(parent->mapToGlobal(QPoint(0, 0)));  // over the entry form, in the main window
  return w->runUntilClosed() != formbase::ClosingKey::Esc;
}

}  // namespace masters
