// `poppaytp`: binding name to the picker, launcher or message, with and without the tables it tests.
#include "maintenance/work_code_dispatcher.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"
#include "lookups/lookup_context.h"

namespace {

// The tests give binding names to the dispatcher returned by maintenance::poppaytp() and compare
// what comes back, which is either a program's name or a message text. Folder ties the fixture's
// reaches() to that dispatcher, so a row needs just the binding. Tables are made known with
// present() and settings with set(), and both stay in force for the Folder's life, so the order of
// calls decides the result. The last test calls lookups::dispatch() itself, because it checks the
// message, the host and the selected work area.
struct Folder : mtt::DispatchFolder {
  std::string reaches(const std::string& binding) { return DispatchFolder::reaches(maintenance::poppaytp(), binding); }
};

struct Case {
  const char* binding;
  const char* without;  // the guarding table missing
  const char* with;     // present
};

TEST(Poppaytp, EachNameWithAndWithoutItsTable) {
  const struct {
    const char* table;
    Case c;
  } cases[] = {
      {"paytab", {"moptab.paytype", "Payroll data is not in this folder", "getpaytp"}},
      {"acctloc", {"moptab.regact", "getbuexp", "getbuex2"}},
      {"acctloc", {"moptab.otact", "getbuexp", "getbuex2"}},
      {"acctloc", {"hvtfmast.regact", "getbuexp", "getbuex2"}},
      {"acctloc", {"hvtfmast.otact", "getbuexp", "getbuex2"}},
      {"paymastv", {"hvtfmast.emp01", "Payroll data is not in this folder", "getemppm"}},
      {"paymastv", {"hvtfmast.name01", "Payroll data is not in this folder", "getempnm"}},
      {"rinvloc", {"hvtfmast.location", "Inventory Locations File not found", "getinvl"}},
      {"rm3crew", {"hvtfmast.crew", "Crew Table File not found", "getcrew"}},
      {"paytab", {"hvtfmast.paytype", "getpaytp", "getpaytp"}},  // the crew member's is not guarded
  };
  for (const auto& [table, c] : cases) {
    // Each row needs its own Folder: acctloc stands in four rows, and once present() had named it,
    // the next row's check without the table would reach getbuex2 instead of getbuexp.
    Folder f;
    EXPECT_EQ(f.reaches(c.binding), c.without) << c.binding;
    f.present(table);
    EXPECT_EQ(f.reaches(c.binding), c.with) << c.binding;
  }
}

TEST(Poppaytp, UnguardedNamesAndTheRefusal) {
  const struct {
    const char* binding;
    const char* reached;
  } cases[] = {
      {"hvtfmast.snroute", "getsnrte"},  {"hvtfmast.opno", "getopno"},     {"hvtfmast.workcode", "getopcod"},
      {"moptab.custom2", "getbucd2"},    {"moptab.custom", "getbucds"},    {"moptab.opno", lookups::kNotAvailable},
      {"moptab.custom3", lookups::kNotAvailable}, {"rm3det.emp1", lookups::kNotAvailable},
  };
  Folder f;
  for (const auto& c : cases) EXPECT_EQ(f.reaches(c.binding), c.reached) << c.binding;
}

TEST(Poppaytp, EquipmentAndMaterialUnderBothSettings) {
  Folder f;
  f.set("cfeqpp", "Vehicle Master File");
  f.set("cfmatp", "KZP Master File");
  EXPECT_EQ(f.reaches("hvtfmast.vehicle"), "getveh");
  EXPECT_EQ(f.reaches("hvtfmast.spreader"), "getveh");
  EXPECT_EQ(f.reaches("hvtfmast.material"), "getmatgp");
  // The two trailing blanks are deliberate: "Cost Table File  " must choose geteqp just as the
  // unpadded text below chooses getmat, so the setting has to be compared without its padding.
  f.set("cfeqpp", "Cost Table File  ");
  f.set("cfmatp", "Cost Table File");
  EXPECT_EQ(f.reaches("hvtfmast.vehicle"), "geteqp");
  EXPECT_EQ(f.reaches("hvtfmast.spreader"), "geteqp");
  EXPECT_EQ(f.reaches("hvtfmast.material"), "getmat");
}

TEST(Poppaytp, AGuardSaysItsMessageOpensNothingAndKeepsTheWorkArea) {
  Folder f;
  std::vector<std::string> ran;
  f.registry.put("getbuex2", lookups::LookupProgram{[&](lookups::LookupContext&, const std::string& b) { ran.push_back(b); }});
  f.caller("moptab");
  f.caller("hvtfmast");
  lookups::dispatch(maintenance::poppaytp(), "moptab.paytype", f.ctx);
  EXPECT_TRUE(f.host.shown.empty());
  EXPECT_EQ(f.io.shown, std::vector<std::string>{"Payroll data is not in this folder"});
  f.present("acctloc");
  lookups::dispatch(maintenance::poppaytp(), "moptab.regact", f.ctx);
  EXPECT_EQ(ran, std::vector<std::string>{"moptab.regact"});
  EXPECT_EQ(f.session.selected()->alias(), "hvtfmast");
}

}  // namespace
