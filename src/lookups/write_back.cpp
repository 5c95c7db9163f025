// The one write-back engine (see write_back.h).
#include "lookups/write_back.h"

#include "formbase/core/binding.h"
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace lookups {
namespace {

using xbase::FieldType;
using xbase::ValueKind;

// No conversion is tried: a value whose kind does not fit is refused, and Null fits no field type.
// A DateTime field also takes a plain date, but a Date field does not take a DateTime; memo fields
// take only text.
bool kindFits(FieldType type, ValueKind kind) {
  switch (type) {
    case FieldType::Character: return kind == ValueKind::Character;
    case FieldType::Numeric:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::Currency:
    case FieldType::Double: return kind == ValueKind::Numeric;
    case FieldType::Date: return kind == ValueKind::Date;
    case FieldType::DateTime: return kind == ValueKind::DateTime || kind == ValueKind::Date;
    case FieldType::Logical: return kind == ValueKind::Logical;
    default: return xbase::isMemoType(type) && kind == ValueKind::Character;
  }
}

formbase::DataSource source(const LookupContext& ctx) { return formbase::DataSource{ctx.form.session, &ctx.vars()}; }

std::optional<xbase::Value> currentValue(const LookupContext& ctx, std::string_view binding) {
  return source(ctx).read(formbase::Binding::parse(binding));
}

// Decides one companion copy by its mark, looking at the row's value (WhenSet), the target's
// present content (WhenEmpty) or the owner (UnlessVarno).
bool copyAllowed(const Copy& c, const xbase::Value& from, const LookupContext& ctx, const std::string& target) {
  switch (c.mark) {
    case Mark::Always: return true;
    case Mark::WhenSet: return !isBlankValue(from);
    case Mark::WhenEmpty: {
      auto now = currentValue(ctx, target);
      // A target that cannot be read gives no value and counts as not empty, so the copy is
      // refused.
      return now && isBlankValue(*now);
    }
    case Mark::UnlessVarno: return !ownerIsVarno(ctx);
  }
  return false;
}

}  // namespace

bool isBlankValue(const xbase::Value& v) {
  switch (v.kind) {
    case ValueKind::Character: return v.text.find_first_not_of(' ') == std::string::npos;
    // Zero and negative numbers are both blank: 0 and -5 are, 0.01 is not.
    case ValueKind::Numeric: return !(v.number > 0);
    case ValueKind::Date:
    case ValueKind::DateTime: return v.date.empty();
    // A logical false is blank, so a WhenSet copy does not carry it over.
    case ValueKind::Logical: return !v.logical;
    case ValueKind::Null: return true;
  }
  return true;
}

// Compares the first five characters, case included; a shorter name does not match and does not
// throw.
bool ownerIsVarno(const LookupContext& ctx) { return ctx.form.company.compare(0, 5, "Varno") == 0; }

bool writeField(const LookupContext& ctx, std::string_view binding, const xbase::Value& v) {
  const formbase::Binding b = formbase::Binding::parse(binding);
  const formbase::DataSource ds = source(ctx);
  xbase::Cursor* c = ds.cursor(b);
  const xbase::FieldDef* f = ds.field(b);
  // The null checks must come first, since the rest reads through both pointers. At eof there is
  // no record to replace, and a misfit kind is turned away before the cursor sees it.
  if (!c || !f || c->eof() || !kindFits(f->type, v.kind)) return false;
  try {
    if (v.kind == ValueKind::Character)
      c->replaceText(f->name, v.text);  // cut or padded to the field
    else
      c->replace(f->name, v);
    return true;
  } catch (const xbase::XbaseError&) {
    return false;  // a number too wide for the field, a record that cannot be changed
  }
}

bool storeVariable(const LookupContext& ctx, std::string_view name, const xbase::Value& v) {
  name = trimmedName(name);
  // A refused value leaves the variable as it was; in particular a Null from the row does not
  // clear it.
  if (name.empty() || name.find('.') != std::string_view::npos || v.isNull()) return false;
  return ctx.vars().set(name, v);
}

namespace {

// A field of the chosen row (empty: the key), or "alias.field" of a related table: blank where
// the relation found no record (the blank record at eof) or the table is absent.
xbase::Value rowValue(const PickerDef& def, const xbase::Cursor& row, const std::string& field) {
  // With key "cd", an empty name reads the row's cd, while "x.y" reads field y of the record that
  // relation x stands on.
  const size_t dot = field.find('.');
  if (dot == std::string::npos) return row.get(field.empty() ? def.key : field);
  const auto* rel = dynamic_cast<const xbase::Cursor*>(row.related(field.substr(0, dot)));
  return rel ? rel->get(field.substr(dot + 1)) : xbase::Value::character("");
}

}  // namespace

// Works from the row and the binding name alone, so it can run without the key rules. A row at eof
// or bof holds no record, and then nothing is copied.
void applyCompanions(const PickerDef& def, const xbase::Cursor& row, LookupContext& ctx, std::string_view binding) {
  if (row.eof() || row.bof()) return;
  binding = trimmedName(binding);
  auto value = [&](const std::string& field) { return rowValue(def, row, field); };
  // the first case that holds acts alone
  const std::string alias(binding.substr(0, binding.find('.')));
  // Order in the list decides: once a case holds, later ones are not tried, even if all its copies
  // are skipped.
  for (const CompanionCase& cc : def.companions) {
    bool hit = false;
    for (const NameTest& k : cc.keywords) hit = hit || k.matches(binding);
    for (const std::string& n : cc.names) hit = hit || exact(n).matches(binding);
    if (!hit) continue;
    for (const Copy& c : cc.copies) {
      // The condition is a field of the chosen row, and a blank one skips this copy only, not the
      // rest of the case.
      if (!c.when.empty() && isBlankValue(value(c.when))) continue;
      // A fixed text takes precedence over the source field.
      const xbase::Value from = c.text.empty() ? value(c.source) : xbase::Value::character(c.text);
      // Copies into variables go by the bare target name and do not consult the mark.
      if (cc.intoVariables) {
        storeVariable(ctx, c.target, from);
        continue;
      }
      // The alias comes from the binding, so one case can serve several tables: a pick for
      // "rm3time.eq1" with target "eq1cost" writes "rm3time.eq1cost".
      const std::string target = alias + "." + c.target;
      if (copyAllowed(c, from, ctx, target)) writeField(ctx, target, from);
    }
    break;
  }
}

// The steps run in order on the same row, so a companion copy aimed at the bound field replaces
// what the key rule put there. Every hook whose test matches runs, unlike the rules and cases,
// where one acts alone.
void applyPick(const PickerDef& def, const xbase::Cursor& row, LookupContext& ctx, std::string_view binding) {
  if (row.eof() || row.bof()) return;
  binding = trimmedName(binding);
  auto value = [&](const std::string& field) { return rowValue(def, row, field); };

  // 1. the key rules, the first that holds acting alone; else the fallback
  const KeyRule* rule = nullptr;
  // A longer prefix must stand before a shorter one it contains: the work-code rules list "bopno6"
  // ahead of "bopno", or the shorter rule would take the longer name and fill the wrong partner.
  for (const KeyRule& r : def.rules)
    if (r.test.matches(binding)) {
      rule = &r;
      break;
    }
  // A matching rule shuts out the fallback even when its target is None and it only makes fixed
  // stores.
  if (rule) {
    if (rule->target == Target::Variable) storeVariable(ctx, binding, value(rule->source));
    if (rule->target == Target::Field) writeField(ctx, binding, value(rule->source));
    // These run whether or not the store above succeeded, since its answer is not looked at.
    for (const FixedStore& s : rule->fixed) storeVariable(ctx, s.variable, value(s.source));
  } else if (def.fallbackReplace) {
    writeField(ctx, binding, value(def.key));
  }

  // 2. the companion case of the binding name
  applyCompanions(def, row, ctx, binding);

  // 3. what only code can say
  for (const PickHook& h : def.hooks)
    if (h.test.matches(binding)) h.run(PickScope{row, ctx, binding});
}

}  // namespace lookups
