// `brszlog` (see brszlog.h).
#include "calllog/browse/brszlog.h"

#include <QPushButton>
#include <QTableView>

#include "calllog/kept_sort_order.h"
#include "calllog/log_browse_columns.h"
#include "calllog/log_browse_ranges.h"
#include "calllog/log_filter_browse.h"
#include "data/catalogue.h"
#include "formbase/form_messages.h"
#include "formbase/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace calllog {
namespace {

// The dialog's list writes the chosen label to this variable, and sortLabel() reads it back when
// the browse starts.
constexpr const char* kSortVariable = "csortby9";
constexpr const char* kPickerHint = "Press F10 or RIGHT MOUSE CLICK to select";

// The boxes of the ranges, in logRanges()'s order: label and characters shown.
struct RangeBox {
  // An empty label marks a range that continues on the line of the one before it.
  const char* label;
  int width;
};
// dialogSpec() looks boxes up by a range's position without a bounds check, so a range added to
// logRanges() needs its box at the same place here.
constexpr RangeBox kBoxes[] = {
    {"Route", 7},      {"Road Name", 32}, {"Township", 3},    {"Completed", 0},  {"Date Taken", 0},
    {"Date Due", 0},   {"W.O. #", 16},    {"Last Name", 15},  {"Company", 30},   {"Work Phone", 12},
    {"Home Phone", 12}, {"Work Code", 3}, {"", 8},            {"Priority", 30},  {"Department", 30},
    {"Assign To", 30}, {"Taken By", 30},  {"Log Number", 10},
};

formbase::Entry entryFor(const LogRange& r) {
  using namespace formbase;
  switch (r.kind) {
    case RangeKind::Date: return date();
    case RangeKind::Number: return number("9999.999").picker(kPickerHint);
    case RangeKind::Text:
      // This rfind call tests for a beginning, so every text field whose name starts with "phone"
      // gets the phone mask.
      if (std::string(r.field).rfind("phone", 0) == 0) return mask("999-999-9999").picker(kPickerHint);
      return upper().picker(kPickerHint);
    // Leaves the switch for the return below, which gives the same upper-case entry as other text.
    case RangeKind::UpperText: break;
  }
  return upper().picker(kPickerHint);
}

std::vector<std::string> sortLabels() {
  std::vector<std::string> out;
  for (const auto& o : data::logBrowseSortOrders()) out.push_back(o.label);
  return out;
}

// The list shows the kept label, or "Log Number" when the list does not offer it.
std::string shownLabel(const std::string& kept) {
  // Returns the catalogue's own spelling, not the kept one, so the value is exactly one of the
  // list's entries.
  for (const auto& o : data::logBrowseSortOrders())
    if (xbase::textEquals(o.label, kept)) return o.label;
  return "Log Number";
}

formbase::DialogSpec dialogSpec(const std::string& dataFolder) {
  formbase::DialogSpec s;
  s.name = "brszlog";
  s.caption = "Select Records to Display and Sort Order";
  s.heading = "Callward File Filter";
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.outputs.continueText = "&Browse";
  s.outputs.exitText = "&Exit";
  s.dispatcher = "kbrfpop";
  const auto& ranges = logRanges();
  LogBounds defaults = LogBounds::browseDefaults();
  for (size_t i = 0; i < ranges.size(); ++i) {
    const LogRange& r = ranges[i];
    // Each range becomes two variables holding the default bounds and two fields of the same
    // names, so what the user types ends up where continueStep() looks for it.
    s.variables.emplace_back(r.fromVariable(), defaults.bounds[i].first);
    s.variables.emplace_back(r.toVariable(), defaults.bounds[i].second);
    // The work code's number part follows its first part on the same line.
    bool follows = kBoxes[i].label[0] == '\0';
    s.fields.push_back(formbase::FieldSpec(r.fromVariable(), kBoxes[i].label, entryFor(r), kBoxes[i].width, 1, 0,
                                           follows ? formbase::Place::SameLine : formbase::Place::NewLine));
    s.fields.push_back(formbase::FieldSpec(r.toVariable(), "", entryFor(r), kBoxes[i].width, 1, 0,
                                           formbase::Place::SameLine));
  }
  // If the kept label cannot be read it stays empty, and the dialog still opens with whatever
  // shownLabel() makes of that.
  std::string kept;
  try {
    kept = keptSortLabel(dataFolder);
  } catch (const xbase::XbaseError&) {
  }
  s.variables.emplace_back(kSortVariable, xbase::Value::character(shownLabel(kept)));
  // The choice is stored as soon as it is confirmed, not when Browse is pressed. The handler holds
  // its own copy of dataFolder because it runs after this function has returned.
  s.fields.push_back(
      formbase::FieldSpec(kSortVariable, "Sort Order", formbase::list(sortLabels())).confirm([dataFolder](formbase::BoundControl& b) {
        try {
          keepSortLabel(dataFolder, b.text().toStdString());
        } catch (const xbase::XbaseError&) {  // another workstation holds the record: the next choice keeps it
        }
      }));
  return s;
}

// Every read of the dialog's variables goes through here: the context's own set when it has one,
// the global set otherwise.
formbase::Variables& variablesOf(const formbase::FormContext& c) {
  return c.variables ? *c.variables : formbase::Variables::global();
}

}  // namespace

BrszlogForm::BrszlogForm(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(context.dataFolder), context, parent) {
  // The dialog stays open beside the browse window, which a modal dialog would block.
  setModal(false);
}

bool BrszlogForm::load() {
  try {
    xbase::OpenOptions o;
    // Table buffering holds edits back until commit() or revert(), which continueStep() and
    // windowClosed() rely on.
    o.buffering = xbase::Buffering::Table;
    auto& zlog = session()->open(data::joinPath(context().dataFolder, data::table("zlog").fileName()), "zlog", o);
    zlog.setOrder("date1");
    // Comes after setOrder() so that the cursor stands on the first record of that order.
    zlog.first();
  } catch (const xbase::XbaseError& e) {
    formbase::messageBox(this, QString::fromStdString(e.what()), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return false;
  }
  return RptForm::load();
}

// Works only after load() has opened the table under this alias; the session owns the cursor.
xbase::Cursor& BrszlogForm::log() { return session()->cursor("zlog"); }

std::string BrszlogForm::sortLabel() const {
  auto v = variablesOf(context()).get(kSortVariable);
  // Trailing blanks are dropped before the label is handed on to browseLog().
  return v ? xbase::rtrim(v->text) : std::string();
}

void BrszlogForm::continueStep() {
  // An earlier browse window works on the same cursor, so it is closed before the range and order
  // change.
  if (window_) window_->close();
  LogBounds bounds;
  const auto& ranges = logRanges();
  const auto& vars = variablesOf(context());
  LogBounds defaults = LogBounds::browseDefaults();
  for (size_t i = 0; i < ranges.size(); ++i) {
    auto from = vars.get(ranges[i].fromVariable());
    auto to = vars.get(ranges[i].toVariable());
    // A missing variable falls back to the default for its own side only, so there is always one
    // pair per range, in logRanges()'s order.
    bounds.bounds.emplace_back(from ? *from : defaults.bounds[i].first, to ? *to : defaults.bounds[i].second);
  }
  xbase::Cursor& zlog = log();
  // Drops edits still in the buffer before the new selection is applied.
  zlog.revert();
  browseLog(zlog, bounds, sortLabel());
  // Without a showWindow_ hook this form is the parent and destroys the window with itself; with
  // one, the window is handed over without a parent.
  auto* w = new LogBrowseWindow(zlog, everyField(zlog), QStringLiteral("Callward File"), kLogBrowseLayout,
                                showWindow_ ? nullptr : this);
  w->setF1(f1_);
  connect(w, &LogBrowseWindow::closedWith, this, &BrszlogForm::windowClosed);
  window_ = w;
  if (showWindow_)
    showWindow_(w);
  else
    w->show();
  w->grid()->setFocus();
}

void BrszlogForm::windowClosed(ClosingKey key) {
  xbase::Cursor& zlog = log();
  // Only Ctrl+W on an actual record leads to editing, and only if an edit dialog was supplied.
  if (key != ClosingKey::CtrlW || !editDialog_ || zlog.eof()) return;
  bool keepedit = editDialog_(zlog);
  if (!keepedit) {
    zlog.revert();
    return;
  }
  try {
    zlog.commit();
  } catch (const xbase::XbaseError&) {  // another workstation changed the call meanwhile
    // The refused edit would otherwise stay in the buffer while the message box waits for the
    // user.
    zlog.revert();
    formbase::messageBox(this, QStringLiteral("The call was changed at another workstation; your edit was not saved."),
                         QStringLiteral(" "), formbase::MessageIcon::Exclamation);
  }
}

BrszlogForm* brszlog(const formbase::FormContext& context, QWidget* parent) {
  auto* form = new BrszlogForm(context, parent);
  // The form frees itself when closed, so the caller must not delete the pointer it gets.
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (!form->load()) {
    // A form that failed to load is never shown or closed, so it has to be deleted by hand; the
    // caller gets null after load() has told the user.
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace calllog
