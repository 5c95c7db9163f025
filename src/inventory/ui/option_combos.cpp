/*
 * Fills combo boxes from option tables open in the form's data session and writes the chosen value
 * to the bound field. enter() selects the option table, filters it to the box of the bound field
 * and rebuilds the list with requery(); leave() runs the leave check, clears the filter and
 * selects the record table again. The table's filter and position and the session's selected table
 * are shared with the rest of the form, which is why entering and leaving must pair up.
 * AccountCombo adds completion while typing and a leave check that can extend the table.
 */
#include "inventory/ui/option_combos.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include "formbase/form_messages.h"
#include "inventory/option_boxes.h"
#include "inventory/type_ahead.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/predicate.h"

namespace inventory {
namespace {

std::string trimmed(const std::string& s) {
  const size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// Table text is in code page 1252. Text passes through here on its way to the widgets and through
// toTable() on its way back, so comparisons and writes use the table's encoding.
QString fromTable(const std::string& s) { return QString::fromStdString(xbase::cp1252ToUtf8(s)); }
std::string toTable(const QString& s) { return xbase::utf8ToCp1252(s.toStdString()); }

// A numeric column (a box or a code kept as a number) lists as its digits.
std::string cellText(xbase::Cursor& c, const std::string& field) {
  const xbase::Value v = c.get(field);
  return v.kind == xbase::ValueKind::Numeric ? xbase::numberText(v.number) : v.text;
}

// Kinds made here filter on the column box; the township, which has no box, builds its kind
// directly.
OptionCombo::Kind optionKind(const char* optionAlias, const char* recordAlias, std::vector<std::string> columns,
                             std::function<std::optional<int>(std::string_view)> boxOf) {
  return {optionAlias, recordAlias, std::move(columns), "box", std::move(boxOf)};
}

OptionCombo::Kind crashReportKind() {
  return optionKind("oh1opt", "oh1", {"option", "desc"},
                    [](std::string_view b) { return boxOfField(OptionRecord::CrashReport, b); });
}

}  // namespace

OptionCombo::OptionCombo(Kind kind, formbase::DataSource data, std::string binding, QWidget* parent)
    : QComboBox(parent), kind_(std::move(kind)), data_(data), binding_(std::move(binding)) {
  // The activated signal comes from a user's choice and not from setCurrentIndex(), so rebuilding
  // the list in requery() writes nothing to the record. The item's data is stored, which is the
  // first column alone, not the whole label.
  connect(this, qOverload<int>(&QComboBox::activated), this,
          [this](int i) { store(toTable(itemData(i).toString())); });
}

void OptionCombo::setBinding(std::string binding) { binding_ = std::move(binding); }

// Null when there is no session or the option table is not open in it; callers then leave the list
// as it is.
xbase::Cursor* OptionCombo::options() const {
  return data_.session ? data_.session->find(kind_.optionAlias) : nullptr;
}

void OptionCombo::focusInEvent(QFocusEvent* e) {
  enter();
  QComboBox::focusInEvent(e);
}

void OptionCombo::focusOutEvent(QFocusEvent* e) {
  // The list popping up takes the focus from the box without leaving the control.
  if (e->reason() != Qt::PopupFocusReason) leave();
  QComboBox::focusOutEvent(e);
}

void OptionCombo::enter() {
  xbase::Cursor* c = options();
  if (!c) return;
  data_.session->select(kind_.optionAlias);
  // Worked out again on each entry, because setBinding() may have changed the field since the last
  // one.
  box_ = kind_.boxOf ? kind_.boxOf(binding_) : std::nullopt;
  // A name no box row names leaves the table unfiltered: every option is offered.
  if (box_) c->setFilter(xbase::Predicate::compare(kind_.boxField, xbase::CompareOp::Eq, xbase::Value::numeric(*box_)));
  requery();
}

void OptionCombo::leave() {
  // Runs while the filter is still set, because the check may call requery(), which must list only
  // the options of the box.
  checkOnLeave();
  xbase::Cursor* c = options();
  // A kind without a box never set a filter, so one that its table already had is left alone.
  if (c && !kind_.boxField.empty()) c->clearFilter();
  if (data_.session && data_.session->find(kind_.recordAlias)) data_.session->select(kind_.recordAlias);
}

void OptionCombo::requery() {
  xbase::Cursor* c = options();
  if (!c) return;
  // Kept before the list is cleared, so that an editable box can get its text back at the end when
  // the bound value has no row.
  const QString shown = currentText();
  clear();
  for (bool ok = c->first(); ok && !c->eof(); ok = c->skip(1)) {
    QStringList cells;
    for (const std::string& f : kind_.columns) cells << fromTable(trimmed(cellText(*c, f)));
    // The label joins the cells with two blanks and the first cell becomes the data: the cells 2
    // and Minor give the label "2  Minor" and the data 2.
    addItem(cells.join(QStringLiteral("  ")), cells.value(0));
  }
  c->first();  // the list starts at the table's first record
  const auto bound = data_.read(formbase::Binding::parse(binding_));
  const QString value = bound ? fromTable(trimmed(bound->text)) : QString();
  // A value that no row holds gives -1, which leaves nothing selected.
  const int at = findData(value);
  setCurrentIndex(at);
  if (isEditable()) setEditText(at >= 0 ? value : shown);
}

// A refused write ends in a message here and is not passed on, so callers cannot tell it from a
// successful one.
void OptionCombo::store(const std::string& value) {
  try {
    data_.write(formbase::Binding::parse(binding_), xbase::Value::character(value));
  } catch (const xbase::XbaseError& e) {
    formbase::showTransient(formbase::engineErrorText(e));
  }
}

OptionCombo* makeOptions(formbase::DataSource data, std::string binding, QWidget* parent) {
  return new OptionCombo(crashReportKind(), data, std::move(binding), parent);
}

// Same table and columns as makeOptions(); only the way from the binding name to a box differs.
OptionCombo* makeSqlOpt(formbase::DataSource data, std::string binding, QWidget* parent) {
  return new OptionCombo(optionKind("oh1opt", "oh1", {"option", "desc"}, crashReportBoxByKeyword), data,
                         std::move(binding), parent);
}

OptionCombo* makeCulvertOptions(formbase::DataSource data, std::string binding, QWidget* parent) {
  return new OptionCombo(optionKind("copts", "culvert", {"option", "desc", "desc2"},
                                    [](std::string_view b) { return boxOfField(OptionRecord::Culvert, b); }),
                         data, std::move(binding), parent);
}

OptionCombo* makeAnswerOptions(formbase::DataSource data, std::string binding, QWidget* parent) {
  return new OptionCombo(optionKind("cr86opts", "cr86", {"option", "desc", "desc2"},
                                    [](std::string_view b) { return boxOfField(OptionRecord::Answers, b); }),
                         data, std::move(binding), parent);
}

OptionCombo* makeTownship(formbase::DataSource data, std::string binding, QWidget* parent) {
  // Every township in the table's current order; no box.
  return new OptionCombo({"town", "oh1", {"unit", "tname"}, "", {}}, data, std::move(binding), parent);
}

AccountCombo::AccountCombo(formbase::DataSource data, std::string binding, QWidget* parent)
    : OptionCombo(crashReportKind(), data, std::move(binding), parent) {}

void AccountCombo::keyPressEvent(QKeyEvent* e) {
  const QString t = e->text();
  const bool printable = t.size() == 1 && t[0].unicode() >= 32 && t[0].unicode() <= 126;
  if (printable && !isEditable()) {
    // The typed text must be able to stand: the list becomes an editable drop-down.
    const QString shown = currentText();
    setEditable(true);
    lineEdit()->setText(shown);
    // Puts the key in front of the old text, so that typing starts afresh. With 12 shown and 3
    // typed, the box holds 312 with the insertion point at 1, and completeTyped() takes just 3 as
    // the typed text.
    lineEdit()->setCursorPosition(0);
  }
  // The base class must insert the key first, since typed() expects the text with the key in it
  // and the insertion point after it.
  QComboBox::keyPressEvent(e);
  if (printable) typed(char(t[0].unicode()));
}

void AccountCombo::typed(char key) {
  QLineEdit* edit = lineEdit();
  if (!edit) return;
  std::vector<std::string> values;
  for (int i = 0; i < count(); ++i) values.push_back(toTable(itemData(i).toString()));
  // If 1 is typed and the first match is 105, the result is the text 105, cursor 1 and two
  // selected characters; the selection then runs from 3 back to 1.
  const TypeAhead t = completeTyped(values, toTable(edit->text()), edit->cursorPosition(), key);
  // Without a match the text stays as typed and the three last-value fields keep what they had.
  if (!t.completed) return;
  edit->setText(fromTable(t.text));
  // Selected backwards, so the insertion point stays after the typed text.
  edit->setSelection(t.cursor + t.selected, -t.selected);
  lastdisplayvalue = edit->text();
  lastselstart = t.cursor;
  lastsellength = t.selected;
}

// Returns true when the value is blank, found or added, and also when there is no table or field
// to check against; false when the user declines or the adding fails.
bool AccountCombo::checkOnLeave() {
  const std::string shown = trimmed(toTable(currentText()));
  if (shown.empty()) return true;
  // The default oh1opt.option splits into the table oh1opt and the field option. A source without
  // a dot leaves the field empty, and the check passes.
  const size_t dot = listSource_.find('.');
  const std::string table = listSource_.substr(0, dot), field = dot == std::string::npos ? "" : listSource_.substr(dot + 1);
  xbase::Cursor* c = data().session ? data().session->find(table) : nullptr;
  if (!c || field.empty()) return true;
  data().session->select(table);
  for (bool ok = c->first(); ok && !c->eof(); ok = c->skip(1))
    if (trimmed(cellText(*c, field)) == shown) {
      // The match is made on trimmed text in exact case, unlike the completion, which ignores
      // case.
      store(shown);
      return true;
    }
  const bool add = formbase::askYesNo(this,
                                      QStringLiteral("This value was not found in the table,\n"
                                                     "Do you want to save it in the table?"),
                                      QString(), formbase::MessageIcon::Question);
  if (!add) {
    // Declining empties both the box and the bound field.
    setEditText(QString());
    store({});
    return false;
  }
  // The one value is added through a cursor of its own and committed at once: whatever else the
  // form holds pending stays pending.
  try {
    std::unique_ptr<xbase::Cursor> own = xbase::Cursor::open(c->path(), table + "_add");
    own->appendBlank();
    own->replace(field, xbase::Value::character(shown));
    own->commit();
    own->close();
  } catch (const xbase::XbaseError& e) {
    // Leaves before store(), so the record does not take a value that could not be added.
    formbase::messageBox(this, formbase::engineErrorText(e));
    return false;
  }
  // Must precede requery(), which reads the bound value back to decide what to show.
  store(shown);
  requery();
  return true;
}

}  // namespace inventory
