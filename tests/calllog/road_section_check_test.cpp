// `roadlen`: a known section fills the log, a missing one is added through the dialog's answer
// and stored on its own, once, even when another workstation stores the same code meanwhile.
#include "calllog/road_section_check.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/calllog_fixture.h"
#include "xbase/data_session.h"
#include "xbase/lock_scheme.h"

using namespace calllogtest;
using calllog::RoadCheck;
using xbase::Value;

namespace {

struct RoadFolder : LogFolder {
  std::unique_ptr<xbase::Cursor> zlog, rdmast;
  explicit RoadFolder(const th::Row& call) {
    make("rdmast", {{{{"route", S("CR5")}, {"loccode", S("CR5    001")}, {"roadname", S("COUNTY ROAD 5")},
                      {"fromloc", S("MAIN ST")}, {"toloc", S("ELM ST")}, {"twp", S("GRN")}, {"width", N(66)},
                      {"recnum", N(12)}}}});
    make("zlog", {{call}});
    zlog = open("zlog");
    rdmast = open("rdmast", "loccode");
  }
  // Reads the open cursor, so values that are not yet committed are included.
  std::string log(const char* field) const { return xbase::rtrim(zlog->text(field).bytes); }
  // Goes by the table's path and not through the rdmast cursor, which makes it usable after that
  // cursor has been moved away.
  std::vector<std::string> codes() const { return th::column(path("rdmast"), "loccode"); }
};

// A name without Varno in it, so the locations are copied along with the rest.
const char* kCompany = "Greene County Road Department";

// Another process holding the append (header) lock of a table.
std::unique_ptr<th::HeldElsewhere> holdAppendLock(const std::string& dbf) {
  // The lock must come from another process: fcntl locks belong to a process, and one taken here
  // would not stand in the way of this test's own cursor.
  return std::make_unique<th::HeldElsewhere>(std::function<bool()>([dbf] {
    unsigned char h[12] = {};
    int fd = ::open(dbf.c_str(), O_RDWR);
    // Bytes 8-9 and 10-11 of a DBF header hold the header length and the record length, low byte
    // first: 0x28 0x01 reads as 0x0128, or 296. The lock scheme needs both to find its byte.
    if (fd < 0 || ::pread(fd, h, sizeof h, 0) != sizeof h) return false;
    auto scheme = xbase::lockSchemeFor(xbase::TableVariant::Legacy, true, uint16_t(h[8] | h[9] << 8),
                                       uint16_t(h[10] | h[11] << 8));
    struct flock fl{};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(scheme.headerByte());
    fl.l_len = 1;
    // F_SETLK does not wait, so false comes back at once if the byte is taken. The descriptor
    // stays open, because closing it would drop the lock.
    return ::fcntl(fd, F_SETLK, &fl) == 0;
  }));
}

}  // namespace

TEST(RoadSectionCheck, AKnownSectionFillsTheLogUnlessItsRouteIsThere) {
  struct Case {
    const char* what;
    th::Row call;
    const char* company;
    RoadCheck outcome;
    const char* location;
  };
  const Case cases[] = {
      {"blank route: everything comes", {{"loccode", S("CR5    001")}}, kCompany, RoadCheck::Copied, "MAIN ST"},
      {"another route: everything comes", {{"loccode", S("CR5    001")}, {"route", S("SR7")}, {"location", S("HERE")}},
       kCompany, RoadCheck::Copied, "MAIN ST"},
      {"same route copies nothing", {{"loccode", S("CR5    001")}, {"route", S("CR5")}, {"location", S("HERE")}}, kCompany,
       RoadCheck::Unchanged, "HERE"},
      {"Varno keeps the locations", {{"loccode", S("CR5    001")}, {"location", S("HERE")}}, "Varno Township",
       RoadCheck::Copied, "HERE"},
      {"VARNO in other case copies them", {{"loccode", S("CR5    001")}, {"location", S("HERE")}}, "VARNO Township",
       RoadCheck::Copied, "MAIN ST"},
      {"blank code: no lookup, no question", {{"route", S("SR7")}}, kCompany, RoadCheck::BlankCode, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RoadFolder f(c.call);
    // No dialog is passed, since none of these cases may get as far as the question.
    EXPECT_EQ(calllog::roadlen(*f.zlog, *f.rdmast, c.company, f.io, nullptr), c.outcome);
    EXPECT_TRUE(f.io.all.empty());
    EXPECT_EQ(f.log("location"), c.location);
    if (c.outcome == RoadCheck::Copied) {
      EXPECT_EQ(f.log("route"), "CR5");
      EXPECT_EQ(f.log("rdname"), "COUNTY ROAD 5");
      EXPECT_EQ(f.log("twp"), "GRN");
      // The two locations are kept or copied together: where HERE stays, toloc stays blank too and
      // does not take ELM ST from the road master.
      EXPECT_EQ(f.log("toloc"), std::string(c.location) == "HERE" ? "" : "ELM ST");
      EXPECT_EQ(calllog::roadWidthText(*f.rdmast), "Road Width-ROW      66.00");
    }
  }
}

TEST(RoadSectionCheck, AMissingSectionDeclinedAddsNothing) {
  RoadFolder f({{"loccode", S("TR12   004")}, {"rdname", S("NEW RD")}});
  f.io.keys = {"N"};
  bool opened = false;
  // The dialog would answer true, so a call made by mistake would both set the flag and save a
  // section.
  EXPECT_EQ(calllog::roadlen(*f.zlog, *f.rdmast, kCompany, f.io, [&] { return opened = true; }), RoadCheck::Declined);
  EXPECT_FALSE(opened);
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"Road Section not found - Press Y to ADD"});
  EXPECT_EQ(f.codes().size(), 1u);
  EXPECT_EQ(f.log("route"), "");
  // After the failed lookup the width reads zero and not the 66.00 of the only section in the
  // table.
  EXPECT_EQ(calllog::roadWidthText(*f.rdmast), "Road Width-ROW       0.00");
}

TEST(RoadSectionCheck, SavedInTheDialogTheSectionIsStoredOnItsOwnAndCopied) {
  RoadFolder f({{"loccode", S("TR12   004")}, {"rdname", S("NEW RD")}, {"location", S("TYPED")}});
  // The lower-case letter counts as a yes as well.
  f.io.keys = {"y"};
  auto outcome = calllog::roadlen(*f.zlog, *f.rdmast, kCompany, f.io, [&] {
    // The dialog opens on the appended row as the check filled it; the user completes it.
    EXPECT_EQ(xbase::rtrim(f.rdmast->text("route").bytes), "TR12");
    // The appended row starts from the log: the route is the front part of the code, TR12 out of
    // "TR12   004", and the road name is the one typed in the log.
    EXPECT_EQ(xbase::rtrim(f.rdmast->text("roadname").bytes), "NEW RD");
    EXPECT_EQ(f.rdmast->number("recnum"), 0);
    f.rdmast->replace("roadname", S("TOWNSHIP ROAD 12"));
    f.rdmast->replace("fromloc", S("CREEK"));
    f.rdmast->replace("twp", S("XEN"));
    f.rdmast->replace("width", N(40));
    return true;
  });
  EXPECT_EQ(outcome, RoadCheck::Added);
  EXPECT_TRUE(f.io.saw("Road Section was added to Road Master File"));
  EXPECT_EQ(f.codes(), (std::vector<std::string>{"CR5    001", "TR12   004"}));
  // The new section keeps record number 0: saving does not give it the next one after 12.
  EXPECT_EQ(th::column(f.path("rdmast"), "recnum"), (std::vector<std::string>{"12", "0"}));
  EXPECT_EQ(f.log("rdname"), "TOWNSHIP ROAD 12");
  EXPECT_EQ(f.log("location"), "CREEK");  // whatever the log held
  EXPECT_EQ(f.log("twp"), "XEN");
  EXPECT_EQ(calllog::roadWidthText(*f.rdmast), "Road Width-ROW      40.00");
  // The log record itself was not committed with the section: it can still be reverted.
  ASSERT_TRUE(f.zlog->hasPendingChanges());
  f.zlog->revert();
  EXPECT_EQ(th::column(f.path("zlog"), "rdname"), std::vector<std::string>{"NEW RD"});
  // The section outlives the revert of the log, which shows that the two are committed separately.
  EXPECT_EQ(f.codes().size(), 2u);
}

TEST(RoadSectionCheck, RevertedInTheDialogNoRowIsLeft) {
  RoadFolder f({{"loccode", S("TR12   004")}, {"rdname", S("NEW RD")}});
  f.io.keys = {"Y"};
  xbase::DataSession session;  // as the log form holds its work areas
  // The session takes the cursor over, so f.log(), which reads through f.zlog, must not be used
  // from here on. The reference serves instead.
  xbase::Cursor& zlog = session.adopt(std::move(f.zlog));
  xbase::Cursor& rdmast = session.adopt(std::move(f.rdmast));
  // Selecting the log first gives the later check its meaning: roadlen has to switch to the road
  // master for the dialog and then come back here.
  session.select("zlog");
  auto outcome = calllog::roadlen(session, kCompany, f.io, [&] {
    EXPECT_EQ(session.selected(), &rdmast);
    rdmast.replace("fromloc", S("CREEK"));
    // The dialog has thrown the appended row away itself, so roadlen gets false with nothing left
    // to revert and must cope with that.
    rdmast.revert();  // the dialog's own revert
    return false;
  });
  EXPECT_EQ(outcome, RoadCheck::Reverted);
  EXPECT_EQ(session.selected(), &zlog);
  EXPECT_FALSE(rdmast.hasPendingChanges());
  EXPECT_EQ(f.codes().size(), 1u);
  EXPECT_EQ(xbase::rtrim(zlog.text("route").bytes), "");
  EXPECT_EQ(xbase::rtrim(zlog.text("location").bytes), "");
}

TEST(RoadSectionCheck, ACodeStoredByAnotherWorkstationMeanwhileEndsAsOneRow) {
  RoadFolder f({{"loccode", S("TR12   004")}, {"rdname", S("NEW RD")}});
  f.io.keys = {"Y"};
  std::string rdmastPath = f.path("rdmast");
  auto outcome = calllog::roadlen(*f.zlog, *f.rdmast, kCompany, f.io, [&] {
    // A real second process is needed, because locks held by the same process do not conflict with
    // each other.
    pid_t pid = ::fork();
    if (pid == 0) {  // the other workstation adds the same code while our dialog is open
      // Stays 1 until the last field is written, so an exception anywhere in the block reaches the
      // parent as a failure.
      int status = 1;
      try {
        // A cursor of its own rather than the inherited one. It is destroyed at the end of the try
        // block, before _exit, which runs no destructors and so keeps the child out of the test
        // framework's shutdown.
        auto other = xbase::Cursor::open(rdmastPath, "rdmast");
        other->appendBlank();
        other->replace("route", S("TR12"));
        other->replace("loccode", S("TR12   004"));
        other->replace("roadname", S("THEIR NAME"));
        other->replace("twp", S("BTH"));
        status = 0;
      } catch (...) {
      }
      ::_exit(status);
    }
    // Waiting for the child fixes the order: their row is in the table before this dialog returns
    // and ours is to be saved.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    f.rdmast->replace("roadname", S("OUR NAME"));
    return true;
  });
  EXPECT_EQ(outcome, RoadCheck::StoredMeanwhile);
  // Our appended row must be gone, not stored as a second TR12 section.
  EXPECT_EQ(f.codes(), (std::vector<std::string>{"CR5    001", "TR12   004"}));
  EXPECT_EQ(f.log("rdname"), "THEIR NAME");
  EXPECT_EQ(f.log("twp"), "BTH");
  // The road master cursor ends on their row, so the form shows the same values that went into the
  // log.
  EXPECT_EQ(xbase::rtrim(f.rdmast->text("roadname").bytes), "THEIR NAME");
  EXPECT_TRUE(f.io.saw("Road Section TR12   004 was added by another workstation meanwhile - its stored values are used"));
}

TEST(RoadSectionCheck, AFailedCommitIsReportedAndNothingIsCopied) {
  RoadFolder f({{"loccode", S("TR12   004")}, {"rdname", S("NEW RD")}});
  xbase::OpenOptions quick;
  // A short wait for locks lets the commit fail after a fifth of a second instead of holding up
  // the test.
  quick.lockWait = std::chrono::milliseconds(200);
  f.rdmast = xbase::Cursor::open(f.path("rdmast"), "rdmast", quick);
  // With table buffering the appended row stays in memory until the commit, which is the step
  // meant to fail.
  f.rdmast->setBuffering(xbase::Buffering::Table);
  f.io.keys = {"Y"};
  // Declared outside the dialog so that the lock outlives it and still stands when roadlen
  // commits.
  std::unique_ptr<th::HeldElsewhere> holder;
  auto outcome = calllog::roadlen(*f.zlog, *f.rdmast, kCompany, f.io, [&] {
    // Taken only once the dialog is open, so that the lookup and the append are past and the
    // commit alone meets the lock.
    holder = holdAppendLock(f.path("rdmast"));  // another workstation is appending
    EXPECT_TRUE(holder->opened());
    return true;
  });
  holder.reset();
  EXPECT_EQ(outcome, RoadCheck::CommitFailed);
  ASSERT_FALSE(f.io.waited.empty());
  // rfind with position 0 tests for a beginning. What follows the colon is the reason for the
  // failure and is left open.
  EXPECT_EQ(f.io.waited.back().rfind("Road Section was NOT added to Road Master File: ", 0), 0u) << f.io.waited.back();
  EXPECT_EQ(f.codes().size(), 1u);
  EXPECT_EQ(f.log("route"), "");
  EXPECT_EQ(f.log("rdname"), "NEW RD");
  // The row that could not be stored is dropped from the buffer too; left there, a later commit
  // would store it after all.
  EXPECT_FALSE(f.rdmast->hasPendingChanges());
}
