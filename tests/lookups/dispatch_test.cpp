// The dispatchers: each row reached by a binding name of its own, in table order, and the traps
// where order, position or letter case decide.
#include <gtest/gtest.h>

#include <cctype>

#include "support/lookup_fixture.h"
#include "lookups/dispatch.h"

namespace {

using lkt::LookupFixture;

// Runs dispatchers with binding names and checks which picker opens or which message is said. The
// two Case arrays feed one parameterised test, whose fixture shares a folder of empty tables
// between cases but gives each case its own LookupFixture, so the windows and messages recorded
// belong to that case alone. The plain tests after them build their own fixture to cover missing
// tables, file names in capitals, a row that runs a program, and the selected work area.
constexpr const char* kFallback = "Popup selection is not available for this field";
// Differs from the fallback in that the binding is known, but what its row needs is not there yet.
// zlog.wonumber says this until a program is registered for it, as a later test does.
constexpr const char* kLater = "Feature not available.";

// One row of the tables below. The text in expect also selects the check: a value starting with
// "get" is a picker name, anything else a message.
struct Case {
  const char* dispatcher;
  const char* binding;
  const char* expect;  // the picker shown, or the message said
};

// Every lookup table present: each case shows which picker its row opens.
class DispatchTest : public ::testing::TestWithParam<Case> {
 protected:
  // googletest calls this once for each instantiation and not for each case, so the tables are
  // made twice in a full run: for Kbrfpop and for MasterAndReport.
  static void SetUpTestSuite() {
    tables = new LookupFixture;
    // The tables have no rows, as it is enough here that they exist. culvert, sign and guard must
    // be in the list, otherwise their rows would stop at a "File not found" message instead of
    // reaching kLater.
    for (const char* t : {"rdmast", "zname", "moptab", "town", "zdept", "zprior", "zuser", "zlog", "mail", "rdclass",
                          "rdtype", "culvert", "sign", "guard"})
      tables->table(t);
  }
  // The pointer is cleared because the second instantiation goes through SetUpTestSuite again.
  static void TearDownTestSuite() {
    delete tables;
    tables = nullptr;
  }
  // f has a folder of its own without these tables, so it is pointed at the shared one before a
  // dispatcher runs.
  void SetUp() override { f.ctx.form.dataFolder = tables->folder.str(); }
  static LookupFixture* tables;
  // New for every case, which is why the test can expect exactly one window or an empty message
  // list.
  LookupFixture f;
};
LookupFixture* DispatchTest::tables = nullptr;

TEST_P(DispatchTest, OpensTheRowsPickerOrSaysWhy) {
  const Case& c = GetParam();
  f.run(c.dispatcher, c.binding);
  // rfind with position 0 can match only at the start, so this is a prefix test: "getroad" takes
  // the first branch, "Feature not available." the second.
  if (std::string(c.expect).rfind("get", 0) == 0) {
    // Must stop the test when nothing was shown, since shown[0] is read next.
    ASSERT_EQ(f.host.shown.size(), 1u) << c.binding;
    EXPECT_EQ(f.host.shown[0].picker, c.expect) << c.binding;
    // The host receives the binding as it was passed. For "zlog.rdname   " the trailing blanks are
    // still there, although they were ignored in finding the row.
    EXPECT_EQ(f.host.shown[0].binding, c.binding);
    EXPECT_TRUE(f.io.all.empty());
  } else {
    EXPECT_TRUE(f.host.shown.empty()) << c.binding;
    // On failure the last message is printed, or "nothing", which tells a wrong message from a
    // silent dispatcher.
    EXPECT_TRUE(f.io.saw(c.expect)) << c.binding << " said " << (f.io.all.empty() ? "nothing" : f.io.all.back());
  }
}

// googletest accepts only letters, digits and underscores in these names and wants them unique.
// The index takes care of the second: "zlog.rdname" at index 1 becomes 1_kbrfpop_zlog_rdname, and
// bindings that differ only in punctuation still get different names.
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
  std::string n = std::to_string(info.index) + "_" + info.param.dispatcher + "_";
  // The cast matters because isalnum is undefined for a negative char.
  for (char ch : std::string(info.param.binding)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return n;
}

// Fields are given with their table, as in "zlog.twp", while variables are known by a keyword at a
// fixed place, counted from 1. "mtwp5" has "twp" at 2 and opens gettwp; "mcftwp" has it at 4 and
// falls through. Letter case counts as well, so ZLOG.RDNAME is not found. Inserting a row shifts
// the index in the names of the cases after it.
const Case kLogDispatcher[] = {
    {"kbrfpop", "zlog.twp", "gettwp"},        {"kbrfpop", "zlog.rdname", "getroad"},
    {"kbrfpop", "zlog.route", "getroute"},    {"kbrfpop", "zlog.dept", "getzdept"},
    {"kbrfpop", "zlog.loccode", "getrdsec"},  {"kbrfpop", "zlog.location", "getrdblc"},
    {"kbrfpop", "zlog.toloc", "getrdelc"},    {"kbrfpop", "zlog.culv_no", kLater},
    {"kbrfpop", "zlog.sign_no", kLater},      {"kbrfpop", "zlog.guard_no", kLater},
    {"kbrfpop", "zlog.bridge", kLater},       {"kbrfpop", "zlog.priority", "getprior"},
    {"kbrfpop", "zlog.wonumber", kLater},     {"kbrfpop", "zlog.opno", "getopno"},
    {"kbrfpop", "zlog.opcode", "getopcod"},   {"kbrfpop", "zlog.opdesc", "getopdsc"},
    {"kbrfpop", "zlog.takeby", "getzuser"},   {"kbrfpop", "zlog.who", "getzuser"},
    {"kbrfpop", "zlog.lname", "getzlnam"},    {"kbrfpop", "zlog.phone", "getzphon"},
    {"kbrfpop", "zlog.phone2", "getzphnh"},   {"kbrfpop", "zlog.cname", "getzvend"},
    {"kbrfpop", "zlog.vendorno", "getzvndn"}, {"kbrfpop", "zname.unit", "gettwp"},
    {"kbrfpop", "zlog.city", "getcity"},      {"kbrfpop", "zname.city", "getcity"},
    {"kbrfpop", "unitb2", "gettwp"},          {"kbrfpop", "routeb2", "getroute"},
    {"kbrfpop", "roadnameb2", "getroad"},     {"kbrfpop", "broadname", "getroad"},
    {"kbrfpop", "loccodb2", "getrdsec"},      {"kbrfpop", "mroute5", "getroute"},
    {"kbrfpop", "erdname9", "getroad"},       {"kbrfpop", "mtwp5", "gettwp"},
    {"kbrfpop", "bunit", "gettwp"},           {"kbrfpop", "mopno5", "getopno"},
    {"kbrfpop", "mopcode9", "getopcod"},      {"kbrfpop", "mwho5", "getzuser"},
    {"kbrfpop", "etakeby9", "getzuser"},      {"kbrfpop", "mdept5", "getzdept"},
    {"kbrfpop", "mlname5", "getzlnam"},       {"kbrfpop", "ecname9", "getzvend"},
    {"kbrfpop", "bsupnam", "getzvend"},       {"kbrfpop", "mhome5", "getzphnh"},
    {"kbrfpop", "mwonum9", "getzlogm"},       {"kbrfpop", "bwonumw", "getzlogm"},
    {"kbrfpop", "bproject", "getzlogm"},      {"kbrfpop", "mlogno9", "getzlgm2"},
    {"kbrfpop", "ephone5", "getzphon"},       {"kbrfpop", "mpriority9", "getprior"},
    {"kbrfpop", "zprior.assignment", "getprior"}, {"kbrfpop", "mdate5", "getzlogb"},
    {"kbrfpop", "mcfuser", "getzuser"},
    // traps and the fallback
    {"kbrfpop", "mdate9", kFallback},   // the keyword carries the 5
    {"kbrfpop", "mdatec5", kFallback},  // "datec" is not "date5"
    {"kbrfpop", "mcftwp", kFallback},   // "twp" at 4, not at 2
    {"kbrfpop", "ZLOG.RDNAME", kFallback},
    {"kbrfpop", "zlog.logno", kFallback},
    {"kbrfpop", "zuser.id", kFallback},
    {"kbrfpop", "mrdna", kFallback},    // too short to hold "rdnam" at 2
    {"kbrfpop", "zlog.rdname   ", "getroad"},  // trailing blanks do not count
};
// The prefix and caseName together make the full name, for example
// Kbrfpop/DispatchTest.OpensTheRowsPickerOrSaysWhy/0_kbrfpop_zlog_twp, which can be used to run
// one case.
INSTANTIATE_TEST_SUITE_P(Kbrfpop, DispatchTest, ::testing::ValuesIn(kLogDispatcher), caseName);

// A binding has a meaning only within its dispatcher: "bunit" opens gettwp from poptown but says
// kLater from poptownr, and "rdmast.class" opens getclass from poproad but not from poproad2. Near
// matches are kept together on purpose: "srouteb2" contains "routeb2", yet must open getsnrte and
// not getroute.
const Case kMasterDispatchers[] = {
    {"poproad", "rdmast.twp", "gettwp"},         {"poproad", "rdmast.snroute", "getsnrte"},
    {"poproad", "rdmast.route", "getroute"},     {"poproad", "rdmast.roadname", "getroad"},
    {"poproad", "rdmast.loccode", "getrdsec"},   {"poproad", "rdmast.subdiv", "getsubd"},
    {"poproad", "rdmast.inspector", kLater},     {"poproad", "rdmast.class", "getclass"},
    {"poproad", "rdmast.type", "gettype"},       {"poproad", "rdhist.inspector", kLater},
    {"poproad", "rdhist.project", kLater},       {"poproad", "rdmast.fromloc", kFallback},
    {"poproad", "rdhist.date", kFallback},       {"poproad2", "rdmast.class", kLater},
    {"poproad2", "rdmast.type", kFallback},
    {"poproadr", "srouteb2", "getsnrte"},        {"poproadr", "bsnroute7", "getsnrte"},
    {"poproadr", "unitb2", "gettwp"},            {"poproadr", "routeb2", "getroute"},
    {"poproadr", "roadnameb2", "getroad"},       {"poproadr", "broute7", "getroute"},
    {"poproadr", "brdname7", "getroad"},         {"poproadr", "btwp7", "gettwp"},
    {"poproadr", "loccode2", "getrdsec"},        {"poproadr", "bloc7", "getrdsec"},
    {"poproadr", "typeb2", "gettype"},           {"poproadr", "classb2", "getclass"},
    {"poproadr", "condb2", kFallback},
    {"poptown", "town.city", "getcity"},         {"poptown", "unitb3", "gettwp"},
    {"poptown", "bunit", "gettwp"},              {"poptown", "town.unit", kFallback},
    {"poptownr", "unitb", kLater},               {"poptownr", "bunit", kLater},
    {"poptownr", "btname", kLater},              {"poptownr", "townr.city", kFallback},
    {"zdeptpop", "inv.dept", "getzdept"},        {"zdeptpop", "zdept.deptabr", "getzdept"},
    {"zdeptpop", "zdept.department", "getzdept"}, {"zdeptpop", "zlog.dept", kFallback},
    {"znamepop", "zname.twp", "gettwp"},         {"znamepop", "zname.lname", "getzlnam"},
    {"znamepop", "zname.wphone", "getzphon"},    {"znamepop", "zname.hphone", "getzphnh"},
    {"znamepop", "zname.supnam", "getzvend"},    {"znamepop", "zname.vendorno", "getzvndn"},
    {"znamepop", "zname.unit", "gettwp"},        {"znamepop", "zname.city", "getcity"},
    {"znamepop", "zname.emp", "getzemp"},        {"znamepop", "blname", "getzlnam"},
    {"znamepop", "bsupname", "getzvend"},        {"znamepop", "bsupnum", "getzvndn"},
    {"znamepop", "bvend1", "getzvndn"},          {"znamepop", "bhome", "getzphnh"},
    {"znamepop", "ephone", "getzphon"},          {"znamepop", "bemp14", "getzemp"},
    {"znamepop", "zname.fname", kFallback},      {"znamepop", "bmcode", kFallback},
    {"znamepop", "bven14", kFallback},
    {"mailrpop", "mail.twp", "gettwp"},          {"mailrpop", "btwp", "gettwp"},
    {"mailrpop", "mail.city", kFallback},
    {"popmop2", "moptab.custom2", kLater},       {"popmop2", "moptab.custom", kLater},
    {"popmop2", "moptab.opno", kFallback},
};
INSTANTIATE_TEST_SUITE_P(MasterAndReport, DispatchTest, ::testing::ValuesIn(kMasterDispatchers), caseName);

// The family's tables are tested for before their pickers; the log's city has no such test.
TEST(DispatchGuards, MissingFamilyTablesAreNamedAndNoPickerOpens) {
  const Case cases[] = {
      {"kbrfpop", "zlog.culv_no", "Culvert/Bridge File not found"},
      {"kbrfpop", "zlog.bridge", "Culvert/Bridge File not found"},
      {"kbrfpop", "zlog.sign_no", "Sign File not found"},
      {"kbrfpop", "zlog.guard_no", "Guardrail File not found"},
      {"znamepop", "zname.city", "Mail Routes File not found"},
      {"kbrfpop", "zname.city", "Mail Routes File not found"},  // no guard: the picker itself says it
  };
  for (const Case& c : cases) {
    // Made inside the loop, so each case starts with a folder without lookup tables and an empty
    // message list.
    LookupFixture f;
    f.run(c.dispatcher, c.binding);
    EXPECT_TRUE(f.host.shown.empty()) << c.binding;
    // Exactly one message: a row that stops for a missing table must not go on to say kLater or
    // the fallback as well.
    ASSERT_EQ(f.io.shown.size(), 1u) << c.binding;
    EXPECT_EQ(f.io.shown[0], c.expect);
  }
}

TEST(DispatchGuards, FamilyTablesWrittenInCapitalsCount) {
  LookupFixture f;
  // With the file present under a capital name the row gets past its table check and ends at
  // kLater, the same answer as in the parameterised cases.
  f.folder.touch("CULVERT.DBF");
  f.run("kbrfpop", "zlog.culv_no");
  EXPECT_TRUE(f.io.saw(kLater));
  EXPECT_FALSE(f.io.saw("Culvert/Bridge File not found"));
}

TEST(DispatchPrograms, TheWorkOrderBoxRunsItsNumberProgram) {
  LookupFixture f;
  std::vector<std::string> ran;
  // The program is found in the registry under the name wonumass and is given the binding. The
  // lambda holds ran by reference, so ran has to outlive the runs below.
  f.registry.put("wonumass", lookups::LookupProgram{[&](lookups::LookupContext&, const std::string& b) { ran.push_back(b); }});
  // Run twice to show that the program is called each time; the second call adds a second entry to
  // ran.
  f.run("kbrfpop", "zlog.wonumber");
  f.run("kbrfpop", "zlog.wonumber");
  EXPECT_EQ(ran, (std::vector<std::string>{"zlog.wonumber", "zlog.wonumber"}));
  EXPECT_TRUE(f.host.shown.empty());
}

TEST(DispatchSelection, TheCallersSelectedWorkAreaIsSelectedAgain) {
  LookupFixture f;
  f.table("rdmast", {{{{"roadname", lkt::S("ADAMS ROAD")}}}});
  f.caller("zlog");
  f.caller("zprior");
  // zprior was opened last, so zlog is selected explicitly. The picker's function then moves to
  // zprior, and only a dispatcher that restores the selection can bring zlog back.
  f.session.select("zlog");
  f.run("kbrfpop", "zlog.rdname", [&](lookups::PickerSession&) {
    f.session.select("zprior");  // whatever the picker's window does meanwhile
    return lookups::PickerResult::picked();
  });
  ASSERT_NE(f.session.selected(), nullptr);
  EXPECT_EQ(f.session.selected()->alias(), "zlog");
  // No row matches this binding, and that path must leave the selection alone too.
  f.run("kbrfpop", "nothing");
  EXPECT_EQ(f.session.selected()->alias(), "zlog");
}

}  // namespace
