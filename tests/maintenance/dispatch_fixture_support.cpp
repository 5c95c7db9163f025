/*
 * Resolves a binding name to its target without opening a picker, or sends it through the real
 * dispatch with one scripted answer queued, so a test can check the routing apart from what a pick
 * writes.
 */
#include "dispatch_fixture.h"

#include <gtest/gtest.h>

#include "data/catalogue.h"
#include "maintenance/registrations.h"
#include "maintenance/road_maintenance_dispatcher.h"
#include "xbase/field.h"

namespace mtt {

void DispatchFolder::present(const std::string& name) {
  th::makeTable(data::joinPath(folder.str(), name + ".dbf"), {xbase::FieldDef::character("code", 10)}, {});
}

std::string DispatchFolder::reaches(const lookups::Dispatcher& d, const std::string& binding) {
  const lookups::DispatchCase* c = lookups::findCase(d, binding);
  if (!c) return lookups::kNotAvailable;
  const lookups::DispatchAction a = lookups::actionOf(*c, ctx);
  if (!a.message.empty()) return a.message;
  // The order matters: a case's own message wins, then an absent guard table, and the picker or
  // program is reported last.
  if (!a.guardTable.empty() && !ctx.tableExists(a.guardTable)) return a.guardMessage;
  return a.program.empty() ? a.picker : a.program;
}

void DispatchFolder::kbrmpop(const std::string& binding, lkt::PickerAction action) {
  host.actions.push_back(std::move(action));
  lookups::dispatch(maintenance::kbrmpop(), binding, ctx);
  // Drops an answer that no picker took, so it cannot reach the next one shown.
  host.actions.clear();
}

PickerFolder::PickerFolder() { maintenance::registerAll(registry); }

}  // namespace mtt
