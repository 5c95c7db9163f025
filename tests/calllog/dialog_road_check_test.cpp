// The dialog's road section check: only a changed code runs it, and the section's locations
// arrive joined in `location` while `toloc` keeps what it held.
#include "calllog/dialog_road_check.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"

using namespace calllogtest;
using calllog::RoadCheck;

namespace {

// One road section and one call that already carries its code. OLD and KEEP are markers: OLD shows
// whether the section was copied, KEEP that `toloc` was left alone.
struct DialogRoads : LogFolder {
  // Members are destroyed before the base, so both cursors close before the folder goes.
  std::unique_ptr<xbase::Cursor> zlog, rdmast;
  DialogRoads(const char* from, const char* to) {
    make("rdmast", {{{{"route", S("CR5")}, {"loccode", S("CR5    001")}, {"roadname", S("COUNTY ROAD 5")},
                      {"fromloc", S(from)}, {"toloc", S(to)}, {"twp", S("GRN")}}}});
    make("zlog", {{{{"loccode", S("CR5    001")}, {"route", S("OLD")}, {"toloc", S("KEEP")}}}});
    zlog = open("zlog");
    rdmast = open("rdmast");
  }
  std::string log(const char* field) const { return xbase::rtrim(zlog->text(field).bytes); }
};

}  // namespace

TEST(DialogRoadCheck, JoinsTheLocationsAndRunsOnlyForAChangedCode) {
  struct Case {
    const char* from;
    const char* to;
    const char* company;
    const char* location;
  };
  // The locations are joined with "-", even when both are blank. A first location of 30 characters
  // fills the field, so "-END" is lost. For Varno Township `location` stays blank, though route
  // and township are still copied.
  for (const Case& c : {Case{"MAIN ST", "ELM ST", "Greene County", "MAIN ST-ELM ST"}, Case{"", "", "Greene County", "-"},
                        Case{"A LONG BEGINNING LOCATION NAME", "END", "Greene County", "A LONG BEGINNING LOCATION NAME"},
                        Case{"MAIN ST", "ELM ST", "Varno Township", ""}}) {
    DialogRoads f(c.from, c.to);
    // The blank third argument differs from the call's code, so the check runs.
    EXPECT_EQ(calllog::dialogRoadlen(*f.zlog, *f.rdmast, " ", c.company, f.io, {}), RoadCheck::Copied);
    EXPECT_EQ(f.log("location"), c.location) << c.from;
    EXPECT_EQ(f.log("toloc"), "KEEP");
    EXPECT_EQ(f.log("route"), "CR5");
    EXPECT_EQ(f.log("twp"), "GRN");
  }
  DialogRoads f("MAIN ST", "ELM ST");
  // Here the earlier code equals the call's, so nothing may be written, not even as a pending
  // change.
  EXPECT_EQ(calllog::dialogRoadlen(*f.zlog, *f.rdmast, "CR5    001", "Greene County", f.io, {}), RoadCheck::Unchanged);
  EXPECT_EQ(f.log("route"), "OLD");
  EXPECT_FALSE(f.zlog->hasPendingChanges());
}
