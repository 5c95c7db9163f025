/*
 * Supplies pick hooks that recompute a line's fuel amount, and the names of the time line's
 * material slots. The hooks for the work-sheet line and the time line share one function, which
 * finds its line from the binding picked into.
 */
#include "maintenance/fuel_cost.h"

#include "formbase/core/binding.h"
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/write_back.h"

namespace maintenance {

// Slot 2 gives `RM3time.mat2` and `rm3time.mat2`.
std::vector<std::string> timeMaterialSlot(int n) {
  const std::string d = std::to_string(n);
  return {"RM3time.mat" + d, "rm3time.mat" + d};
}

namespace {

void fuelAmount(const lookups::PickScope& s) {
  const std::string binding(lookups::trimmedName(s.binding));
  // The part before the dot names the line, so `rm3det.fuelpart` leads to `rm3det.fuelqty`,
  // `rm3det.fuelunit` and `rm3det.fuel`.
  const std::string alias = binding.substr(0, binding.find('.'));
  const formbase::DataSource ds{s.ctx.form.session, &s.ctx.vars()};
  auto qty = ds.read(formbase::Binding::parse(alias + ".fuelqty"));
  auto unit = ds.read(formbase::Binding::parse(alias + ".fuelunit"));
  // Both values must exist and be numeric, or the amount stays as it was. A quantity of 12.5 at
  // 3.20 gives 40.
  if (!qty || !unit || qty->kind != xbase::ValueKind::Numeric || unit->kind != xbase::ValueKind::Numeric) return;
  lookups::writeField(s.ctx, alias + ".fuel", xbase::Value::numeric(qty->number * unit->number));
}

}  // namespace

std::vector<lookups::PickHook> lineFuelAmount() {
  std::vector<lookups::PickHook> h;
  for (const std::string& n : kLineFuelPart) h.push_back({lookups::exact(n), fuelAmount});
  return h;
}

std::vector<lookups::PickHook> lineAndTimeFuelAmount() {
  std::vector<lookups::PickHook> h = lineFuelAmount();
  for (const std::string& n : kTimeFuelPart) h.push_back({lookups::exact(n), fuelAmount});
  return h;
}

}  // namespace maintenance
