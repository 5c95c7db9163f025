/*
 * Builds the table that decides which picker or program answers for a bound field on the sign
 * forms. It only describes: each case pairs a name test with the text name of its target, so a
 * target renamed in its registration must be renamed here too. Cases run from exact names to
 * looser keywords, with the shared road cases placed between the local ones.
 */
#include "inventory/sign_form_dispatcher.h"

#include "inventory/inventory_numbering.h"
#include "lookups/lookup_context.h"

namespace inventory {
namespace {

using lookups::at;
using lookups::begins;
using lookups::DispatchCase;
using lookups::exact;
using lookups::pick;
using lookups::program;
using lookups::NameTest;

// The work-order picker opens only where the project table lies in the data folder.
DispatchCase workOrders(NameTest t) {
  // Two exact names and the "project" keyword all go through this helper, so they keep the same
  // table condition and the same message.
  return lookups::guarded(std::move(t), "getwork", "project", "Orvane Work Order File not found");
}

}  // namespace

// Keep exact names ahead of keywords, since a keyword may also fit a name that has its own case.
// Among the exact names only "sign2.sign_no" runs a program, which numbers the record; the others
// open a list. Legend, mutcd2 and mutcd3 all open `getsleg`, whose companion cases then tell the
// three fields apart by their binding.
lookups::Dispatcher kbrbpop3() {
  return {"kbrbpop3",
          lookups::joined({{
              pick(exact("sign2.unit"), "gettwp"),
              pick(exact("sign2.road_name"), "getroad"),
              pick(exact("sign2.route_no"), "getroute"),
              pick(exact("sign2.inter_road"), "getroad"),
              pick(exact("sign2.inter_rout"), "getroute"),
              pick(exact("sign2.legend"), "getsleg"),
              pick(exact("sign2.fromloc"), "getrdblc"),
              pick(exact("sign2.type"), "getstype"),
              pick(exact("sign2.mattype"), "getsmatt"),
              pick(exact("sign2.back_color"), "getcolor"),
              pick(exact("sign2.leg_color"), "getcolor"),
              pick(exact("sign2.owner"), "getmntre"),
              pick(exact("sign2.support"), "getsuptp"),
              pick(exact("sign2.manuf"), "getmanuf"),
              pick(exact("sign2.sign_class"), "getsclas"),
              program(exact("sign2.sign_no"), "signass2"),
              pick(exact("sign2.subdiv"), "getsubd"),
              pick(exact("sign2.loccode"), "getrdsec"),
              pick(exact("sign2.mutcd2"), "getsleg"),
              pick(exact("sign2.mutcd3"), "getsleg"),
              pick(exact("sign2.tourrt"), "getroute"),
              pick(exact("sign2.beginpt"), "getrdblc"),
              pick(exact("rsal.tagnum"), "getmatgp"),
              pick(exact("rsal.maint_id"), "getmaint"),
              pick(exact("signmat.tagnum"), "getmatgp"),
              pick(exact("signmat.maint_id"), "getmaint"),
              pick(exact("insp2.inspector"), "getemp"),
              pick(exact("maint2.employee"), "getemp"),
              pick(exact("maint2.sign_id"), "getsignid"),
              pick(exact("insp2.sign_id"), "getsignid"),
              pick(exact("signmat.sign_id"), "getsignid"),
              workOrders(exact("maint2.project")),
              workOrders(exact("insp2.project")),
          },
          // keywords, after every exact name
          lookups::roadKeywordCases(),
          {pick(begins("locc"), "getrdsec")},
          lookups::roadRangeCases(),
          {
              pick(begins("emp"), "getemp"),
              pick(at(3, "subdiv"), "getsubd"),
              pick(at(3, "rout"), "getroute"),
              pick(at(3, "road"), "getroad"),
              pick(at(3, "unit"), "gettwp"),
              workOrders(begins("project")),
          }})};
}

}  // namespace inventory
