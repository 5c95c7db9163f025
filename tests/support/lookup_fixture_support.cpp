// The lookups' test fixture (see lookup_fixture.h).
#include "support/lookup_fixture.h"

#include <gtest/gtest.h>

#include "data/catalogue_family.h"
#include "formbase/core/binding.h"
#include "lookups/dispatch.h"
#include "lookups/registrations.h"
#include "xbase/cursor.h"

namespace lkt {

// The picker is recorded before the script is consulted, so one that gets the default Esc still
// appears in `shown`.
lookups::PickerResult ScriptedHost::run(lookups::PickerSession& p) {
  shown.push_back({p.def().name, p.binding()});
  if (actions.empty()) return lookups::PickerResult::cancelled();
  // The action leaves the queue before it runs, so if it opens a further picker through this host,
  // that one takes the next action and not this one again.
  PickerAction a = std::move(actions.front());
  actions.pop_front();
  return a(p);
}

// The picker is recorded and kept before `onCalendar` acts on it. A modeless calendar is only
// kept, and the shared pointer in `calendars` lets a test drive it after this call has returned.
void ScriptedHost::showCalendar(std::shared_ptr<lookups::DatePicker> picker) {
  shown.push_back({picker->modeless() ? "getdate2" : "getdate", picker->target()});
  calendars.push_back(picker);
  if (!picker->modeless() && onCalendar) onCalendar(*picker);
}

// The result carries no row: the choice is the record the cursor stands on when this returns, so
// the loop must leave at the match. Only the field's text is trimmed, so a `value` given with
// trailing blanks finds nothing.
PickerAction pickWhere(std::string field, std::string value) {
  return [field, value](lookups::PickerSession& p) {
    xbase::Cursor& c = p.cursor();
    for (c.first(); !c.eof(); c.skip(1))
      if (xbase::rtrim(c.text(field).bytes) == value) return lookups::PickerResult::picked();
    // ADD_FAILURE marks the test as failed but lets it run on, so the lookup still needs an answer
    // and gets Esc.
    ADD_FAILURE() << "no row with " << field << " = " << value << " in " << p.def().name;
    return lookups::PickerResult::cancelled();
  };
}

// Does not move the cursor: the row taken is the one the picker opened on, or the one an earlier
// step left current.
PickerAction pickFirst() {
  return [](lookups::PickerSession&) { return lookups::PickerResult::picked(); };
}

PickerAction escape() {
  return [](lookups::PickerSession&) { return lookups::PickerResult::cancelled(); };
}

PickerAction pressButton(size_t index) {
  return [index](lookups::PickerSession& p) {
    if (auto twin = p.press(index)) return lookups::PickerResult::twinOf(*twin);
    return lookups::PickerResult::cancelled();
  };
}

PickerAction pressAdd() {
  return [](lookups::PickerSession& p) {
    return p.add() ? lookups::PickerResult::added() : lookups::PickerResult::cancelled();
  };
}

PickerAction editClick(std::string field, std::string value, PickerAction then) {
  return [field, value, then](lookups::PickerSession& p) {
    xbase::Cursor& c = p.cursor();
    for (c.first(); !c.eof(); c.skip(1))
      if (xbase::rtrim(c.text(field).bytes) == value) {
        EXPECT_TRUE(p.edit());
        return then(p);
      }
    // Even without the row, `then` runs, so the open picker is still answered by the action the
    // test planned.
    ADD_FAILURE() << "no row with " << field << " = " << value << " in " << p.def().name;
    return then(p);
  };
}

std::vector<std::string> listed(lookups::PickerSession& p, const std::string& field) {
  std::vector<std::string> out;
  xbase::Cursor& c = p.cursor();
  for (c.first(); !c.eof(); c.skip(1)) out.push_back(xbase::rtrim(c.text(field).bytes));
  // The loop ends past the last row; without this step a pick made afterwards would have no
  // current row.
  c.first();
  return out;
}

CursorPlace placeOf(const xbase::Cursor& c) { return {c.recno(), c.order(), c.hasFilter(), c.hasPendingChanges()}; }

void PrintTo(const CursorPlace& p, std::ostream* os) {
  *os << "record " << p.recno << ", order \"" << p.order << "\"" << (p.filtered ? ", filtered" : "")
      << (p.pending ? ", pending" : "");
}

// `ctx` points at this fixture's own members, so a copy of the fixture would still work on the
// first one's session, variables and host.
LookupFixture::LookupFixture() {
  registry = testsupport::registryWith(lookups::registerAll);
  ctx.form.registry = &registry;
  ctx.form.session = &session;
  ctx.form.variables = &vars;
  ctx.form.dataFolder = folder.str();
  ctx.form.company = "DEMO COUNTY ROAD DEPARTMENT";
  ctx.form.curapp = "F";
  ctx.popfield1 = &popfield1;
  ctx.io = &io;
  ctx.host = &host;
}

void LookupFixture::table(const std::string& name, const std::vector<th::RowSpec>& rows) {
  const data::TableDef* def = data::findTable(name);
  if (!def) def = data::findFamilyTable(name);
  // A failed assertion returns from this function only; the code that called it goes on.
  ASSERT_NE(def, nullptr) << name;
  th::makeTable(data::joinPath(folder.str(), def->fileName()), def->fields, rows, data::kTableVariant, def->tags);
}

xbase::Cursor& LookupFixture::caller(const std::string& name, const Row& row, std::string alias) {
  const std::string path = data::joinPath(folder.str(), name + ".dbf");
  // A table the test has already made with rows is kept; an absent one is created empty.
  if (!std::filesystem::exists(path)) table(name);
  xbase::OpenOptions o;
  o.buffering = xbase::Buffering::Row;
  xbase::Cursor& c = session.open(path, alias.empty() ? name : alias, o);
  c.appendBlank();
  for (const auto& [f, v] : row) {
    if (v.kind == xbase::ValueKind::Character)
      c.replaceText(f, v.text);
    else
      c.replace(f, v);
  }
  return c;
}

Value LookupFixture::value(const std::string& binding) {
  auto v = formbase::DataSource{&session, &vars}.read(formbase::Binding::parse(binding));
  return v ? *v : Value::null();
}

std::string LookupFixture::text(const std::string& binding) {
  const Value v = value(binding);
  switch (v.kind) {
    case xbase::ValueKind::Character: return xbase::rtrim(v.text);
    case xbase::ValueKind::Numeric: {
      // to_string writes six decimals, so the zeros are cut and then a bare point: 12.5 goes from
      // "12.500000" to "12.5", and 100 from "100.000000" through "100." to "100".
      std::string s = std::to_string(v.number);
      s.erase(s.find_last_not_of('0') + 1);
      if (!s.empty() && s.back() == '.') s.pop_back();
      return s;
    }
    case xbase::ValueKind::Date: return v.date.empty() ? "" : v.date.dtos();
    default: return "<null>";
  }
}

// The action joins the end of the queue, so those a test queued beforehand answer first. Clearing
// afterwards drops an action no picker took, which would otherwise answer a picker of the next
// run.
void LookupFixture::run(const std::string& dispatcher, const std::string& binding, PickerAction action) {
  host.actions.push_back(std::move(action));
  lookups::dispatch(dispatcher, binding, ctx);
  host.actions.clear();
}

void LookupFixture::pick(const std::string& picker, const std::string& binding, PickerAction action) {
  host.actions.push_back(std::move(action));
  lookups::openPicker(picker, binding, ctx);
  host.actions.clear();
}

}  // namespace lkt
