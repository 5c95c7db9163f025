// The open picker and the way pickers are opened (see picker_session.h).
#include "lookups/picker_session.h"
#include "app_core/repair_advice.h"

#include "app_core/unusable_table.h"
#include "data/catalogue.h"
#include "lookups/date_picker.h"
#include "lookups/lookup_context.h"
#include "lookups/record_forms.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/table_files.h"

namespace lookups {

// Runs one picker from opening to write-back. openPicker finds the definition, opens a session
// over its own cursor, lets the host show it and then writes the picked row back, or goes round
// again for a twin. The session's methods share that one cursor, so order, filter and current row
// carry over from one call to the next. open must succeed before the list is read. While a record
// form runs, ownership of the cursor passes to the caller's data session and comes back
// afterwards.
PickerSession::PickerSession(const PickerDef& def, LookupContext& ctx, std::string binding)
    : def_(def), ctx_(ctx), binding_(std::move(binding)) {}

PickerSession::~PickerSession() {
  // The lookup cursor closes before the related ones because its relations point at them.
  if (owned_) owned_->close();
  for (auto& r : related_) r->close();
}

// The picker's cursor among the caller's tables, selected, for as long as it lives; then back with
// the picker and the caller's selection as it was. Without a session, or with the alias taken
// there by a caller's own work area, the cursor stays the picker's (`ok` false).
class PickerSession::Lent {
 public:
  explicit Lent(PickerSession& s) : s_(s) {
    xbase::DataSession* session = s.ctx_.form.session;
    if (!session || !s.owned_ || session->has(s.def_.alias)) return;
    // The selection is remembered by alias and checked again on return, since the form may have
    // closed that work area meanwhile.
    if (xbase::Cursor* sel = session->selected()) selected_ = sel->alias();
    // Only ownership moves: cursor_ is left as it is, so the session relies on release handing
    // back the same object that adopt took.
    session->adopt(std::move(s.owned_));
    ok = true;
  }
  ~Lent() {
    if (!ok) return;
    xbase::DataSession& session = *s_.ctx_.form.session;
    s_.owned_ = session.release(s_.def_.alias);
    if (!selected_.empty() && session.has(selected_)) session.select(selected_);
  }
  bool ok = false;

 private:
  PickerSession& s_;
  std::string selected_;
};

bool PickerSession::open() {
  if (def_.openTable) {
    owned_ = def_.openTable(ctx_);
    cursor_ = owned_.get();
    // An openTable function has already told the user why it failed, so no message is added here.
    if (!cursor_) return false;
  } else if (!ctx_.tableExists(def_.table)) {
    ctx_.show(missingTableMessage(def_.table));
    return false;
  }
  try {
    if (!cursor_) {
      xbase::OpenOptions o;
      o.readOnly = !def_.add && def_.recordForm.empty();  // a picker that edits its table writes it
      owned_ = xbase::Cursor::open(ctx_.tablePath(def_.table), def_.alias, o);
      cursor_ = owned_.get();
      // Applies only to a table opened here; openTable hands over a cursor already in its order.
      cursor_->setOrder(def_.tag);
    }
    for (const Relation& r : def_.related) {
      if (!ctx_.tableExists(r.table)) continue;  // its fields read as blank
      xbase::OpenOptions ro;
      ro.readOnly = true;
      related_.push_back(xbase::Cursor::open(ctx_.tablePath(r.table), r.alias, ro));
      // The relation finds its record by this tag, matching it against the listed row's r.key.
      related_.back()->setOrder(r.tag);
      cursor_->setRelation(related_.back().get(), r.key);
    }
    // A filter function may answer nullopt, which leaves the list unfiltered.
    if (def_.filter)
      if (auto p = def_.filter(ctx_, cursor_->schema())) cursor_->setFilter(*p);
    cursor_->first();
    return true;
  } catch (const xbase::XbaseError& e) {
    // The lookup cursor goes first, while the related cursors it follows still exist.
    owned_.reset();
    cursor_ = nullptr;
    related_.clear();
    // The table can vanish between the check above and the opening. NotFound while it is still
    // there takes the other branch.
    if (e.code() == xbase::ErrorCode::NotFound && !ctx_.tableExists(def_.table))
      ctx_.show(missingTableMessage(def_.table));
    else
      ctx_.message(app_core::unusableTableText(
          xbase::fileNameOf(ctx_.tablePath(def_.table)), e.what(),
          e.code() == xbase::ErrorCode::Corrupt || e.code() == xbase::ErrorCode::Io));
    return false;
  }
}

std::string PickerSession::columnText(size_t column) const {
  const Column& c = def_.columns.at(column);
  if (cursor_->eof()) return {};
  // A composed column is handled before the schema search, as its field is only a name and need
  // not exist in the table.
  if (c.text) return c.text(*cursor_);
  const xbase::FieldDef* f = cursor_->schema().find(c.field);
  if (!f) return {};
  if (f->type == xbase::FieldType::Character) return cursor_->text(c.field).bytes;
  const xbase::Value v = cursor_->get(c.field);
  switch (v.kind) {
    case xbase::ValueKind::Numeric: return xbase::formatNumber(v.number, f->length, f->decimals);
    case xbase::ValueKind::Date: {
      // The blank date is ten characters wide, the same as a filled one: 7 March 2024 gives
      // "03/07/2024".
      if (v.date.empty()) return "  /  /    ";
      int y, m, d;
      v.date.toYmd(y, m, d);
      char buf[16];
      std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", m, d, y);
      return buf;
    }
    case xbase::ValueKind::Logical: return v.logical ? "T" : "F";
    default: return v.text;
  }
}

bool PickerSession::hasRow() const { return cursor_ && !cursor_->eof() && !cursor_->bof(); }

std::optional<std::string> PickerSession::press(size_t button) {
  const SortButton& b = def_.buttons.at(button);
  // A twin button leaves this cursor alone; the name travels back through the host's result to
  // openPicker.
  if (!b.twin.empty()) return b.twin;
  cursor_->setOrder(b.tag);
  cursor_->first();
  return std::nullopt;
}

void PickerSession::refilter(size_t button) {
  const FilterButton& b = def_.filterButtons.at(button);
  // Cleared first, so a button without a filter, or one answering nullopt, shows the list
  // unfiltered.
  cursor_->clearFilter();
  if (b.filter)
    if (auto p = b.filter(ctx_, cursor_->schema())) cursor_->setFilter(*p);
  cursor_->first();
}

bool PickerSession::pick() {
  if (!hasRow()) return false;
  // Writes from the row the cursor stands on, so nothing may move it between the user's choice and
  // this call.
  applyPick(def_, *cursor_, ctx_, binding_);
  return true;
}

void PickerSession::activated() {
  if (!def_.filterOnActivate || !cursor_) return;
  cursor_->clearFilter();
  if (def_.filter)
    if (auto p = def_.filter(ctx_, cursor_->schema())) cursor_->setFilter(*p);
  cursor_->first();
}

void PickerSession::runRecordForm() {
  const RecordForm* form = def_.recordForm.empty() ? nullptr : findRecordForm(ctx_, def_.recordForm);
  if (!form) return;
  // Must outlive the form call; its destructor then returns the cursor to the session before edit
  // or add uses it again.
  Lent lent(*this);
  if (lent.ok) form->open(ctx_, def_.alias);
}

bool PickerSession::edit() {
  if (def_.recordForm.empty() || !hasRow()) return false;
  const uint32_t at = cursor_->recno();
  runRecordForm();
  // The form never moves the record; the list stands on it again (a filter may hide it now).
  if (!cursor_->gotoRecord(at)) cursor_->first();
  return true;
}

bool PickerSession::add() {
  if (!def_.add || !cursor_) return false;
  const AddButton& a = *def_.add;
  std::optional<xbase::Value> key;
  // Reserving comes before appending, so a refused key leaves no blank record behind. Without a
  // reserveKey function the key field stays blank.
  if (a.reserveKey && !(key = a.reserveKey(ctx_))) return false;
  try {
    cursor_->appendBlank();  // unbuffered: in the table at once, whatever the form does later
    if (key && key->kind == xbase::ValueKind::Character)
      cursor_->replaceText(def_.key, key->text);
    else if (key)
      cursor_->replace(def_.key, *key);
    if (a.fill) a.fill(AddScope{*cursor_, ctx_, binding_});
  } catch (const xbase::XbaseError& e) {
    ctx_.message(app_core::engineErrorText(e));
    return false;
  }
  runRecordForm();
  const std::string_view name = trimmedName(binding_);
  for (const std::string& n : a.writeBack)
    if (name == n && !cursor_->eof()) {
      // The key is read after the form has closed, so a change made to it there is what reaches
      // the bound field.
      writeField(ctx_, name, cursor_->get(def_.key));
      break;
    }
  return true;
}

void openPicker(std::string name, const std::string& binding, LookupContext& ctx) {
  // Date pickers take another path, which is not given the binding name.
  if (isDatePicker(name)) {
    openDatePicker(name, ctx);
    return;
  }
  for (;;) {
    const PickerDef* def = findPicker(ctx, name);
    if (!def || !ctx.host) {
      ctx.message(kFeatureNotAvailable);
      return;
    }
    // Built anew in each round, so a twin starts with its own cursor, order and filter but the
    // same binding.
    PickerSession s(*def, ctx, binding);
    if (!s.open()) return;
    const PickerResult r = ctx.host->run(s);
    if (r.kind == PickerResult::Kind::Twin) {
      name = r.twin;  // this one closes as the loop goes round
      continue;
    }
    // The write-back needs the session still open on the chosen row; a cancelled picker writes
    // nothing.
    if (r.kind == PickerResult::Kind::Picked) s.pick();
    return;  // Added: the add button has written back already
  }
}

}  // namespace lookups
