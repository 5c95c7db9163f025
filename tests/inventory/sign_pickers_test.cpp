// The sign pickers on a fixture sign table: who is listed, and for each binding name the fields
// and variables a pick writes.
#include <algorithm>

#include <gtest/gtest.h>

#include "pick_cases.h"
#include "inventory/registrations.h"
#include "lookups/dispatch.h"

namespace {

using lkt::N;
using lkt::pickWhere;
using lkt::S;

// The IDs as the counter gives them: right-aligned in 20.
const std::string kId7 = std::string(19, ' ') + "7";
const std::string kId8 = std::string(19, ' ') + "8";

// Two signs can be listed here, and two are there to be left out: S-OLD has activity Y and S-NOID
// has a blank sign_id. Both of those share ADAMS ROAD with S-100, so nothing but those fields
// keeps them off a list. The tests build a new fixture for each picker or case, so one pick's
// writes cannot reach the next.
struct SignFixture : lkt::LookupFixture {
  SignFixture() {
    inventory::registerAll(registry);
    table("sign", {
                      {{{"sign_id", S("                   7")}, {"sign_no", S("S-100")}, {"legend", S("R1-1")},
                        {"route_no", S("CR 12")}, {"road_name", S("ADAMS ROAD")}, {"log_point", N(2.5)},
                        {"loccode", S("CR-0012-001")}, {"fromloc", S("AT MILL CREEK")}, {"unit", S("BRN")}}},
                      // a sign with no route and log point 0: the caller keeps its own
                      {{{"sign_id", S("                   8")}, {"sign_no", S("S-200")}, {"legend", S("W3-1")},
                        {"road_name", S("BIRCH LANE")}, {"unit", S("CLY")}}},
                      {{{"sign_id", S("                   9")}, {"sign_no", S("S-OLD")}, {"activity", S("Y")},
                        {"road_name", S("ADAMS ROAD")}}},
                      {{{"sign_id", S("")}, {"sign_no", S("S-NOID")}, {"road_name", S("ADAMS ROAD")}}},
                  });
  }
};

TEST(SignPickers, AHistorySignAndABlankIdSignAreListedByNoTwin) {
  for (const char* picker : {"getsignid", "getsignrd", "getsignrt", "getsignno", "getsignmu"}) {
    SignFixture f;
    std::vector<std::string> got;
    // The callback copies the rows while the picker is open, then cancels, so this test looks at
    // the list alone and picks nothing.
    f.pick(picker, "zlog.sign_no", [&](lookups::PickerSession& p) {
      got = lkt::listed(p, "sign_no");
      return lookups::PickerResult::cancelled();
    });
    // Sorting takes the picker's own order out of the comparison; order is the next test's
    // subject.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"S-100", "S-200"})) << picker;
  }
}

// By road name ADAMS comes before BIRCH, so S-100 leads. By route the order turns round: S-200 has
// no route_no, and a blank sorts ahead of "CR 12".
TEST(SignPickers, EachTwinListsInItsOwnOrder) {
  struct Case {
    const char* picker;
    std::vector<std::string> order;
  };
  for (const Case& c : {Case{"getsignid", {"S-100", "S-200"}}, Case{"getsignrd", {"S-100", "S-200"}},
                        Case{"getsignrt", {"S-200", "S-100"}}, Case{"getsignmu", {"S-100", "S-200"}}}) {
    SignFixture f;
    std::vector<std::string> got;
    f.pick(c.picker, "zlog.sign_no", [&](lookups::PickerSession& p) {
      // Left unsorted on purpose, since the sequence is what is compared.
      got = lkt::listed(p, "sign_no");
      return lookups::PickerResult::cancelled();
    });
    EXPECT_EQ(got, c.order) << c.picker;
  }
}

TEST(SignPickers, BindingNameToFieldsAndVariablesWritten) {
  // The fields other than sign_no start with an old value, so a field the pick left alone can be
  // told from one it wrote. With blanks here, the "TR 5" and 1.25 that S-200 must leave would
  // prove nothing.
  const lkt::Row logRow = {{"sign_no", S("")},       {"route", S("TR 5")},    {"rdname", S("OLD ROAD")},
                           {"log_point", N(1.25)},   {"loccode", S("OLD")},   {"location", S("OLD PLACE")},
                           {"twp", S("OLD")}};
  // A case reads: picker, binding name, the sign_no of the row to pick, then the values expected
  // afterwards. The binding name decides what is written: from the same S-100 row, xsignno5
  // receives the padded ID, xxsignno5 the sign number and legend5 the legend.
  const std::vector<invt::PickCase> cases = {
      // the ID, not the number, and the sign's location
      {"getsignid", "zlog.sign_no", "S-100",
       {{"zlog.sign_no", kId7}, {"zlog.route", "CR 12"}, {"zlog.rdname", "ADAMS ROAD"}, {"zlog.log_point", "2.5"},
        {"zlog.loccode", "CR-0012-001"}, {"zlog.location", "AT MILL CREEK"}, {"zlog.twp", "BRN"}}},
      // a blank route and a log point of 0 leave the log's
      {"getsignid", "zlog.sign_no", "S-200",
       {{"zlog.sign_no", kId8}, {"zlog.route", "TR 5"}, {"zlog.rdname", "BIRCH LANE"}, {"zlog.log_point", "1.25"},
        {"zlog.loccode", "OLD"}, {"zlog.location", "OLD PLACE"}, {"zlog.twp", "CLY"}}},
      // the twin by road name writes the ID alone
      {"getsignrd", "zlog.sign_no", "S-100",
       {{"zlog.sign_no", kId7}, {"zlog.route", "TR 5"}, {"zlog.rdname", "OLD ROAD"}, {"zlog.log_point", "1.25"},
        {"zlog.twp", "OLD"}}},
      {"getsignmu", "zlog.sign_no", "S-100", {{"zlog.sign_no", kId7}, {"zlog.route", "CR 12"}}},
      {"getsignno", "zlog.sign_no", "S-100", {{"zlog.sign_no", kId7}, {"zlog.route", "TR 5"}}},
      {"getsignid", "xsignno5", "S-100", {{"xsignno5", kId7}}},
      {"getsignid", "xxsignno5", "S-100", {{"xxsignno5", "S-100"}}},
      {"getsignid", "legend5", "S-100", {{"legend5", "R1-1"}}},
      {"getsignid", "bstru3", "S-100", {{"bstru3", "S-100"}}},
      {"getsignid", "signmat.sign_id", "S-100", {{"signmat.sign_id", kId7}}},
  };
  // The setup lambda opens the log with its old values, opens signmat with none, and declares the
  // plain variables that the later cases bind to. A new variable among the cases has to be added
  // to this list too.
  invt::expectPicks<SignFixture>(cases, "sign_no", [&](SignFixture& f) {
    f.caller("zlog", logRow);
    f.caller("signmat");
    for (const char* v : {"xsignno5", "xxsignno5", "legend5", "bstru3"}) f.declare(v);
  });
}

TEST(SignPickers, TheLogsSignRowOpensGetsignidAfterItsFileGuard) {
  SignFixture f;
  f.caller("zlog");
  // Goes in through the log's key program instead of opening the picker directly, so the route
  // from the binding name to getsignid is tested as well.
  f.run("kbrfpop", "zlog.sign_no", pickWhere("sign_no", "S-100"));
  // Stops the test here if no window was shown, because the next line indexes the first one.
  ASSERT_EQ(f.host.shown.size(), 1u);
  EXPECT_EQ(f.host.shown[0].picker, "getsignid");
  EXPECT_EQ(f.text("zlog.sign_no"), kId7);
  // An empty message list shows that the guard let the pick through without a word.
  EXPECT_TRUE(f.io.messages.empty());
}

TEST(SignPickers, ATwinButtonOpensTheTwinUnderTheSameBindingName) {
  SignFixture f;
  f.caller("zlog", {{"route", S("TR 5")}});
  // The scripted actions are used up one per window, in order: the first answers getsignid by
  // pressing its twin button, the second answers getsignrd by picking the row. Both must be queued
  // before dispatch, which runs the whole exchange.
  f.host.actions.push_back(lkt::pressButton(0));  // "Road Name"
  f.host.actions.push_back(pickWhere("sign_no", "S-100"));
  lookups::dispatch("kbrfpop", "zlog.sign_no", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getsignrd");
  EXPECT_EQ(f.host.shown[1].binding, "zlog.sign_no");
  EXPECT_EQ(f.text("zlog.sign_no"), kId7);
  EXPECT_EQ(f.text("zlog.route"), "TR 5");  // the twin's own cases: the ID alone
}

}  // namespace
