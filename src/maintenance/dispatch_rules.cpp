/*
 * Turns run variables, settings and the presence of tables into a DispatchAction, which says what
 * a lookup key should open or say. The rules read their settings through runText, so a run
 * variable wins over the settings file. They only choose and return; nothing here opens a picker.
 */
#include "maintenance/dispatch_rules.h"

#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "xbase/value.h"

namespace maintenance {
namespace {

using lookups::DispatchAction;

constexpr const char* kCulvertMissing = "Culvert/Bridge File not found";

// The five strings are, in order, the picker, the launcher, the table it needs, the message when
// that table is missing, and a message said instead of opening anything.
DispatchAction picker(const char* name) { return {name, "", "", "", ""}; }
DispatchAction guarded(const char* name, const char* table, const char* message) {
  return {name, "", table, message, ""};
}
DispatchAction said(const char* message) { return {"", "", "", "", message}; }

bool employeeSelected(const lookups::LookupContext& ctx) { return !runText(ctx, "cfiemp").empty(); }

}  // namespace

std::string runText(const lookups::LookupContext& ctx, std::string_view name) {
  auto v = ctx.vars().get(name);
  if (!v) return xbase::rtrim(ctx.form.settingText(name));  // the settings file's value
  // A variable that exists but isn't text counts as blank; it does not fall back to the setting.
  if (v->kind != xbase::ValueKind::Character) return "";
  return xbase::rtrim(v->text);
}

// The test for a selected employee must come first: rule B would open a picker regardless. Rule C
// makes the same test but doesn't look at the company.
DispatchAction employeeRuleA(const lookups::LookupContext& ctx) {
  if (employeeSelected(ctx)) return said(kEmployeeSelected);
  return employeeRuleB(ctx);
}

DispatchAction employeeRuleB(const lookups::LookupContext& ctx) {
  return picker(xbase::rtrim(ctx.form.company) == kOwnerWithNamePicker ? "getemp2n" : "getemp");
}

DispatchAction employeeRuleC(const lookups::LookupContext& ctx) {
  if (employeeSelected(ctx)) return said(kEmployeeSelected);
  return picker("getemp");
}

DispatchAction equipmentRule(const lookups::LookupContext& ctx) {
  return picker(runText(ctx, "cfeqpp") == kCostTableFile ? "geteqp" : "getveh");
}

DispatchAction materialRule(const lookups::LookupContext& ctx) {
  return picker(runText(ctx, "cfmatp") == kCostTableFile ? "getmat" : "getmatgp");
}

// Reads the same setting as materialRule, so both switch together; only the cost table side
// differs, `getmtab` in place of `getmat`.
DispatchAction costCodeRule(const lookups::LookupContext& ctx) {
  return picker(runText(ctx, "cfmatp") == kCostTableFile ? "getmtab" : "getmatgp");
}

DispatchAction accountRule(const lookups::LookupContext& ctx) {
  if (ctx.tableExists("acctloc")) return {"", "getbuex2", "", "", ""};
  return picker("getbuexp");
}

// The kinds are compared exactly, capitals included. Culverts and bridges share the table
// `culvert` but have different pickers; a blank or unknown kind gives an empty action.
DispatchAction structureRule(const lookups::LookupContext& ctx) {
  const std::string kind = runText(ctx, "which_str");
  if (kind == "Culvert") return guarded("getculv", "culvert", kCulvertMissing);
  if (kind == "Guardrail") return guarded("getguard", "guard", "Guardrail File not found");
  if (kind == "Sign") return guarded("getsignno", "sign", "Sign File not found");
  if (kind == "Bridge") return guarded("getbrdg", "culvert", kCulvertMissing);
  return {};
}

}  // namespace maintenance
