// Reads and writes through binding names (see binding.h).
#include "formbase/core/binding.h"

#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace formbase {

// Trailing blanks go first, so a padded name still matches; leading blanks stay.
Binding Binding::parse(std::string_view binding) {
  while (!binding.empty() && binding.back() == ' ') binding.remove_suffix(1);
  Binding b;
  // The first point splits: "zlog.rdname" gives alias "zlog" and name "rdname". Without a point
  // the alias stays empty, which is what isField() tests.
  auto dot = binding.find('.');
  if (dot == std::string_view::npos) {
    b.name = std::string(binding);
  } else {
    b.alias = std::string(binding.substr(0, dot));
    b.name = std::string(binding.substr(dot + 1));
  }
  return b;
}

// The alias is looked up afresh on each call and no cursor is kept here. A variable or a missing
// session gives null as well.
xbase::Cursor* DataSource::cursor(const Binding& b) const {
  if (!b.isField() || !session) return nullptr;
  return session->find(b.alias);
}

xbase::CodePage DataSource::codePage(const Binding& b) const {
  xbase::Cursor* c = cursor(b);
  return c ? c->codePage() : xbase::CodePage::Cp1252;
}

const xbase::FieldDef* DataSource::field(const Binding& b) const {
  xbase::Cursor* c = cursor(b);
  return c ? c->schema().find(b.name) : nullptr;
}

std::optional<xbase::Value> DataSource::read(const Binding& b) const {
  if (!b.isField()) {
    // Without variables of its own the source falls back to the global ones; write() does the
    // same, so both reach the same store.
    Variables* vars = variables ? variables : &Variables::global();
    return vars->get(b.name);
  }
  xbase::Cursor* c = cursor(b);
  const xbase::FieldDef* f = field(b);
  // An unknown field ends here, before its name reaches get().
  if (!c || !f || c->eof()) return std::nullopt;
  if (xbase::isMemoType(f->type)) return xbase::Value::character(c->memoBytes(*f));
  return c->get(b.name);
}

std::string DataSource::unreadable(const Binding& b) const {
  xbase::Cursor* c = cursor(b);
  const xbase::FieldDef* f = field(b);
  if (!c || !f || c->eof()) return {};
  return xbase::fieldContentFault(*f, c->record());
}

void DataSource::write(const Binding& b, const xbase::Value& v) const {
  if (!b.isField()) {
    Variables* vars = variables ? variables : &Variables::global();
    // A variable must already exist: a false from set() becomes the error.
    if (!vars->set(b.name, v))
      throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Variable " + b.name + " does not exist");
    return;
  }
  xbase::Cursor* c = cursor(b);
  const xbase::FieldDef* f = field(b);
  if (!c || !f) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Field " + b.alias + "." + b.name + " is not open");
  // Where read() answers nullopt at the end of the table, a write throws.
  if (c->eof()) throw xbase::XbaseError(xbase::ErrorCode::Invalid, "There is no current record to change");
  // A memo takes v.text whatever the kind of v; numbers, dates and other kinds go through
  // replace() as values.
  if (xbase::isMemoType(f->type) || (f->type == xbase::FieldType::Character && v.kind == xbase::ValueKind::Character))
    c->replaceText(b.name, v.text);
  else
    c->replace(b.name, v);
}

}  // namespace formbase
