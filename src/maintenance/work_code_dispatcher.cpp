// Whole names only; unlike `kbrmpop`, the work code's pay type, the accounts, the payroll employees
// and the crew are guarded here.
#include "maintenance/work_code_dispatcher.h"

#include "maintenance/dispatch_rules.h"

namespace maintenance {
namespace {

using lookups::DispatchCase;
using lookups::exact;
using Rule = lookups::DispatchAction (*)(const lookups::LookupContext&);

// Used for two tables: paymastv behind the two employee pickers and paytab behind the work code's
// pay type.
constexpr const char* kNoPayroll = "Payroll data is not in this folder";

DispatchCase pick(const char* name, const char* picker, const char* table = "", const char* message = "") {
  return lookups::guarded(exact(name), picker, table, message);
}
// The rule returns the action from the lookup's context, so neither picker nor table is given
// here.
DispatchCase ruled(const char* name, Rule rule) { return {exact(name), "", "", "", "", rule}; }

// Each name appears once and each test is exact, so the order of these rows has no effect.
// hvtfmast.paytype and moptab.paytype open the same picker, but only the second names a table to
// look for.
std::vector<DispatchCase> build() {
  return {
      pick("hvtfmast.paytype", "getpaytp"),
      ruled("hvtfmast.regact", accountRule),
      ruled("hvtfmast.otact", accountRule),
      pick("hvtfmast.emp01", "getemppm", "paymastv", kNoPayroll),
      pick("hvtfmast.name01", "getempnm", "paymastv", kNoPayroll),
      ruled("hvtfmast.vehicle", equipmentRule),
      ruled("hvtfmast.spreader", equipmentRule),
      ruled("hvtfmast.material", materialRule),
      pick("hvtfmast.location", "getinvl", "rinvloc", "Inventory Locations File not found"),
      pick("hvtfmast.snroute", "getsnrte"),
      pick("hvtfmast.opno", "getopno"),
      pick("hvtfmast.workcode", "getopcod"),
      pick("hvtfmast.crew", "getcrew", "rm3crew", "Crew Table File not found"),
      pick("moptab.paytype", "getpaytp", "paytab", kNoPayroll),
      ruled("moptab.regact", accountRule),
      ruled("moptab.otact", accountRule),
      pick("moptab.custom2", "getbucd2"),
      pick("moptab.custom", "getbucds"),
  };
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid for
// callers.
const lookups::Dispatcher& poppaytp() {
  static const lookups::Dispatcher d{"poppaytp", build()};
  return d;
}

}  // namespace maintenance
