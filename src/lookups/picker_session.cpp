// The open picker and the way pickers are opened (see picker_session.h).
#include "lookups/picker_session.h"

#include "data/catalogue.h"
#include "lookups/date_picker.h"
#include "lookups/lookup_context.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace lookups {

PickerSession::PickerSession(const PickerDef& def, LookupContext& ctx, std::string binding)
    : def_(def), ctx_(ctx), binding_(std::move(binding)) {}

PickerSession::~PickerSession() {
  if (cursor_) cursor_->close();
  for (auto& r : related_) r->close();
}

bool PickerSession::open() {
  if (!ctx_.tableExists(def_.table)) {
    ctx_.show(missingTableMessage(def_.table));
    return false;
  }
  try {
    xbase::OpenOptions o;
    o.readOnly = true;
    cursor_ = xbase::Cursor::open(ctx_.tablePath(def_.table), def_.alias, o);
    cursor_->setOrder(def_.tag);
    for (const Relation& r : def_.related) {
      if (!ctx_.tableExists(r.table)) continue;  // its fields read as blank
      related_.push_back(xbase::Cursor::open(ctx_.tablePath(r.table), r.alias, o));
      related_.back()->setOrder(r.tag);
      cursor_->setRelation(related_.back().get(), r.key);
    }
    if (def_.filter)
      if (auto p = def_.filter(ctx_, cursor_->schema())) cursor_->setFilter(*p);
    cursor_->first();
    return true;
  } catch (const xbase::XbaseError&) {
    cursor_.reset();
    related_.clear();
    ctx_.show(missingTableMessage(def_.table));
    return false;
  }
}

std::string PickerSession::columnText(size_t column) const {
  const Column& c = def_.columns.at(column);
  if (cursor_->eof()) return {};
  if (c.text) return c.text(*cursor_);
  const xbase::FieldDef* f = cursor_->schema().find(c.field);
  if (!f) return {};
  if (f->type == xbase::FieldType::Character) return cursor_->text(c.field);
  const xbase::Value v = cursor_->get(c.field);
  switch (v.kind) {
    case xbase::ValueKind::Numeric: return xbase::formatNumber(v.number, f->length, f->decimals);
    case xbase::ValueKind::Date: {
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
  if (!b.twin.empty()) return b.twin;
  cursor_->setOrder(b.tag);
  cursor_->first();
  return std::nullopt;
}

void PickerSession::refilter(size_t button) {
  const FilterButton& b = def_.filterButtons.at(button);
  cursor_->clearFilter();
  if (b.filter)
    if (auto p = b.filter(ctx_, cursor_->schema())) cursor_->setFilter(*p);
  cursor_->first();
}

bool PickerSession::pick() {
  if (!hasRow()) return false;
  applyPick(def_, *cursor_, ctx_, binding_);
  return true;
}

void openPicker(std::string name, const std::string& binding, LookupContext& ctx) {
  if (isDatePicker(name)) {
    openDatePicker(name, ctx);
    return;
  }
  for (;;) {
    const PickerDef* def = findPicker(name);
    if (!def || !ctx.host) {
      ctx.message(kFeatureNotAvailable);
      return;
    }
    PickerSession s(*def, ctx, binding);
    if (!s.open()) return;
    const PickerResult r = ctx.host->run(s);
    if (r.kind == PickerResult::Kind::Twin) {
      name = r.twin;  // this one closes as the loop goes round
      continue;
    }
    if (r.kind == PickerResult::Kind::Picked) s.pick();
    return;
  }
}

}  // namespace lookups
