// The browse's commit or revert after the one-record dialog, and a commit another workstation's
// change refuses.
#include "calllog/dialog_answer.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"

using namespace calllogtest;

TEST(DialogAnswer, CommitsOnTrueRevertsOnFalseAndSaysWhenARefusedCommitLostTheEdit) {
  LogFolder f;
  f.make("zlog", {{{{"logno", S("1")}, {"fname", S("ANN")}}}});
  auto log = f.open("zlog");
  log->replace("fname", S("BOB"));
  // The return value tells whether the edit was stored, so a false answer gives false and BOB
  // never reaches the file.
  EXPECT_FALSE(calllog::applyDialogAnswer(*log, false, f.io));
  EXPECT_EQ(th::column(f.path("zlog"), "fname"), std::vector<std::string>{"ANN"});
  log->replace("fname", S("CAL"));
  EXPECT_TRUE(calllog::applyDialogAnswer(*log, true, f.io));
  EXPECT_EQ(th::column(f.path("zlog"), "fname"), std::vector<std::string>{"CAL"});

  // DEE must be pending before the other cursor writes; the commit is refused because the record
  // changed after this edit began.
  log->replace("fname", S("DEE"));
  {
    auto other = xbase::Cursor::open(f.path("zlog"));  // another workstation saves first
    other->first();
    other->replace("fname", S("EVE"));
  }
  // A refused commit returns false just as a revert does; only the message tells them apart.
  EXPECT_FALSE(calllog::applyDialogAnswer(*log, true, f.io));
  EXPECT_EQ(f.io.waited.back(),
            "This call was changed at another workstation while you edited it - your edit was not saved");
  EXPECT_EQ(th::column(f.path("zlog"), "fname"), std::vector<std::string>{"EVE"});
  // The lost edit must leave the buffer too, or a later commit could still carry DEE.
  EXPECT_FALSE(log->hasPendingChanges());
}
