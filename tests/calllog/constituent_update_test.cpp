// `updatemail`: which constituent a saved call updates or adds, and what it writes.
#include "calllog/constituent_update.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "xbase/data_session.h"

using namespace calllogtest;
using calllog::ConstituentKey;

namespace {

// One call and what `updatemail` must report and write for it. `call` becomes the only zlog
// record, `key` is the lookup that decides the outcome, and `added` says whether a new constituent
// is appended.
struct UpdateCase {
  const char* what;
  th::Row call;
  ConstituentKey key;
  bool added;
  const char* updatedJob;  // the `job` of the constituent written; "" when one was added or none
};

// Constituents known to every case, each told apart by its `job`.
const std::vector<th::RowSpec> kKnown = {
    {{{"job", S("WORK1")}, {"wphone", S("555-111-2222")}, {"unit", S("GRN")}, {"comments", S("keep")}}},
    {{{"job", S("WORK2")}, {"wphone", S("555-111-2222")}}},
    {{{"job", S("HOME")}, {"hphone", S("555-333-4444")}}},
    {{{"job", S("NAME")}, {"lname", S("DOE")}, {"fname", S("JANE")}}},
    {{{"job", S("COMPANY")}, {"supnam", S("ACME PAVING")}}},
};

}  // namespace

// None of the known constituents starts with an `mcode`, so a "C" there afterwards marks exactly
// the record that was written. That lets one loop check both that the right record was touched and
// that the others were left alone.
TEST(ConstituentUpdate, TheKeyOrderAndWhatIsWritten) {
  // The keys are tried as work phone, home phone, name, company, and the first usable one decides
  // even when it finds nobody: 555-999-0000 adds a constituent although the home phone and the
  // name would both match. "555-111-    " is not usable, so that call falls through to the home
  // phone. 555-111-2222 belongs to both WORK1 and WORK2, and only WORK1 may be written.
  const UpdateCase cases[] = {
      {"work phone wins", {{"phone", S("555-111-2222")}, {"phone2", S("555-333-4444")}, {"lname", S("DOE")}, {"fname", S("JANE")}},
       ConstituentKey::WorkPhone, false, "WORK1"},
      {"an unknown work phone adds, whatever else matches",
       {{"phone", S("555-999-0000")}, {"phone2", S("555-333-4444")}, {"lname", S("DOE")}, {"fname", S("JANE")}},
       ConstituentKey::WorkPhone, true, ""},
      {"a phone without a name writes nothing", {{"phone", S("555-111-2222")}, {"zip", S("45501")}}, ConstituentKey::None, false, ""},
      {"home phone when the work phone lacks its last four digits",
       {{"phone", S("555-111-    ")}, {"phone2", S("555-333-4444")}, {"cname", S("ACME PAVING")}}, ConstituentKey::HomePhone, false, "HOME"},
      {"names with a zip", {{"lname", S("DOE")}, {"fname", S("JANE")}, {"zip", S("45501")}}, ConstituentKey::Name, false, "NAME"},
      {"names without a zip write nothing", {{"lname", S("DOE")}, {"fname", S("JANE")}}, ConstituentKey::None, false, ""},
      {"a first name alone is a name key", {{"fname", S("JANE")}, {"zip", S("45501")}}, ConstituentKey::Name, true, ""},
      {"the company with a zip", {{"cname", S("ACME PAVING")}, {"zip", S("45501")}}, ConstituentKey::Company, false, "COMPANY"},
      {"a company prefix is no match", {{"cname", S("ACME")}, {"zip", S("45501")}}, ConstituentKey::Company, true, ""},
      {"no name at all writes nothing", {{"zip", S("45501")}}, ConstituentKey::None, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, because a constituent added or changed by one case could
    // otherwise match in the next.
    LogFolder f;
    f.make("zname", kKnown);
    f.make("zlog", {{c.call}});
    auto zlog = f.open("zlog");
    auto zname = f.open("zname");
    auto r = calllog::updatemail(*zlog, *zname);
    EXPECT_EQ(r.key, c.key);
    EXPECT_EQ(r.added, c.added);
    // The columns below are read from the file by path, so the update has to be committed first.
    zname->commit();
    auto jobs = th::column(f.path("zname"), "job");
    auto codes = th::column(f.path("zname"), "mcode");
    // Five constituents are known, so an adding case must leave six and any other case five.
    EXPECT_EQ(jobs.size(), kKnown.size() + (c.added ? 1 : 0));
    for (size_t i = 0; i < jobs.size(); ++i) {
      // An added constituent is the last record, index 5. When nothing is written `updatedJob` is
      // "", which equals none of the known jobs, so each code must then be blank.
      bool written = (c.added && i == kKnown.size()) || jobs[i] == c.updatedJob;
      EXPECT_EQ(codes[i], written ? "C" : "") << jobs[i];
    }
  }
}

TEST(ConstituentUpdate, BlanksOverwriteAndTheEmailIsCut) {
  LogFolder f;
  f.make("zname", kKnown);
  std::string email45 = "a.very.long.address.of.a.caller@example.com12";
  f.make("zlog", {{{{"phone", S("555-111-2222")}, {"lname", S("ROE")}, {"vendorno", N(1234567)}, {"email", S(email45)},
                    {"city", S("DAYTON")}}}});
  xbase::DataSession session;
  // This overload is handed only the session, so both tables must be open in it, and zlog must
  // stand on the saved call, before `updatemail` runs.
  auto& zlog = session.open(f.path("zlog"), "zlog");
  zlog.first();
  auto* zname = &session.open(f.path("zname"), "zname");
  // Table buffering keeps the replaced values pending in `zname`: the checks below read them
  // through the cursor while the file still holds the old record.
  zname->setBuffering(xbase::Buffering::Table);
  calllog::updatemail(session);
  // The update must leave zlog selected and no order set on zname. The cursor also stays on the
  // constituent written, so the field checks need no search.
  EXPECT_EQ(session.selected()->alias(), "zlog");
  EXPECT_EQ(zname->order(), "");
  EXPECT_EQ(xbase::rtrim(zname->text("job").bytes), "WORK1");
  EXPECT_EQ(xbase::rtrim(zname->text("lname").bytes), "ROE");
  EXPECT_EQ(xbase::rtrim(zname->text("fname").bytes), "");      // blank in the call, blank now
  EXPECT_EQ(xbase::rtrim(zname->text("hphone").bytes), "");
  // The address has 45 characters and the first 30 are kept, ending in "calle". It fills the
  // field, so no trimming is needed.
  EXPECT_EQ(zname->text("email").bytes, email45.substr(0, 30));
  EXPECT_EQ(zname->number("vendorno"), 1234567);
  EXPECT_EQ(xbase::rtrim(zname->text("city").bytes), "DAYTON");
  EXPECT_EQ(zname->text("unit").bytes, "GRN");                  // not a field of the update
  EXPECT_EQ(xbase::rtrim(zname->text("comments").bytes), "keep");
  zname->revert();  // the update waits in the form's buffer: a reverted Save leaves the file
  // Record 0 is WORK1, whose `lname` was blank from the start; "ROE" existed only in the buffer.
  EXPECT_EQ(th::column(f.path("zname"), "lname")[0], "");
}
