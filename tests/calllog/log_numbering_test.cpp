// The format-preserving increment and the log and work-order counters built on it.
#include "calllog/log_numbering.h"

#include <gtest/gtest.h>

#include <set>

#include "support/calllog_fixture.h"
#include "support/child_processes.h"
#include "data/text_counter.h"

using namespace calllogtest;
using data::CounterOutcome;

namespace {

// An outcome other than Given goes with an empty next value, so a caller has to look at the
// outcome before using the text.
struct IncrementCase {
  std::string counter;
  CounterOutcome outcome;
  std::string next;
};

}  // namespace

TEST(TextCounter, IncrementKeepsTheCounterFormat) {
  // Leading zeros and blanks decide the format: "  0099" becomes "  0100", while "  99" gives up
  // one blank and becomes " 100", which keeps its right edge. In "12-345" the number read is 12,
  // and 13 is then padded to the six characters of the old text.
  const IncrementCase cases[] = {
      {"0099", CounterOutcome::Given, "0100"},
      {"  0099", CounterOutcome::Given, "  0100"},
      {"0999", CounterOutcome::Given, "1000"},
      {"  0999", CounterOutcome::Given, "  1000"},
      {"  99", CounterOutcome::Given, " 100"},
      {"000009", CounterOutcome::Given, "000010"},
      {"       123", CounterOutcome::Given, "       124"},
      {"       999", CounterOutcome::Given, "      1000"},
      {"12-345", CounterOutcome::Given, "000013"},
      {"99", CounterOutcome::Given, "100"},             // grows into the field's width
      {"0099      ", CounterOutcome::Given, "0100"},    // trailing blanks do not count
      {"9999999999", CounterOutcome::NoRoom, ""},       // eleven digits never fit ten
      {"", CounterOutcome::NoNumber, ""},
      {"          ", CounterOutcome::NoNumber, ""},
      {"0000", CounterOutcome::NoNumber, ""},
      {"A123", CounterOutcome::NoNumber, ""},
      {"-5", CounterOutcome::NoNumber, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("counter '" + c.counter + "'");
    data::NextCounterValue r = data::incrementCounterText(c.counter, 10);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.value, c.next);
  }
  // A sixteen-digit work-order counter grows beyond what a 64-bit number would hold.
  EXPECT_EQ(data::incrementCounterText("999999999999999", 16).value, "1000000000000000");
  // The width passed in sets the limit, not the length of the text: 99 grows to 100 in a field of
  // ten but has no room in one of two.
  EXPECT_EQ(data::incrementCounterText("99", 2).outcome, CounterOutcome::NoRoom);
}

// Each call takes a further number, even for a record that already has one, so the second call
// replaces 0100 with 0101 and moves the counter on again.
TEST(LogNumbering, LognoassGivesThePaddedNextNumberAndAdvancesTheCounter) {
  LogFolder f;
  f.counter("0099");
  f.make("zlog", {{{{"logno", S("")}}}});
  auto zlog = f.open("zlog");
  ASSERT_TRUE(calllog::lognoass(*zlog, f.data(), f.io));
  EXPECT_EQ(zlog->text("logno").bytes, padded("0100", 10));
  EXPECT_EQ(f.counterValue(), padded("0100", 10));
  ASSERT_TRUE(calllog::lognoass(*zlog, f.data(), f.io));
  EXPECT_EQ(zlog->text("logno").bytes, padded("0101", 10));
  EXPECT_TRUE(f.io.all.empty());
}

TEST(LogNumbering, ABlankOrZeroCounterGivesNothingSilently) {
  for (const char* counter : {"0", ""}) {
    LogFolder f;
    f.counter(counter);
    f.make("zlog", {{{{"logno", S("KEPT")}}}});
    auto zlog = f.open("zlog");
    EXPECT_FALSE(calllog::lognoass(*zlog, f.data(), f.io));
    // A failed call must leave the record's own number in place, so a clerk can go on numbering by
    // hand.
    EXPECT_EQ(xbase::rtrim(zlog->text("logno").bytes), "KEPT");
    EXPECT_EQ(f.counterValue(), padded(counter, 10));
    EXPECT_TRUE(f.io.all.empty());
  }
}

TEST(LogNumbering, ACounterWithoutRoomTellsTheClerkAndStaysAsItWas) {
  LogFolder f;
  f.counter("9999999999");
  f.make("zlog", {{{{"logno", S("")}}}});
  auto zlog = f.open("zlog");
  EXPECT_FALSE(calllog::lognoass(*zlog, f.data(), f.io));
  EXPECT_EQ(zlog->text("logno").bytes, padded("", 10));
  // Ten digits fill the field, so there is no padding to add to the expected value here.
  EXPECT_EQ(f.counterValue(), "9999999999");
  ASSERT_EQ(f.io.waited.size(), 1u);
  EXPECT_EQ(f.io.waited[0],
            "The Last Log Number 9999999999 in znumber.dbf has no room for a next number in 10 characters - Check System "
            "Variables");
}

TEST(LogNumbering, WonumassGivesAFurtherNumberEachTime) {
  LogFolder f;
  // The second argument sets the work-order counter. Its fourteen characters keep their leading
  // zeros through two steps, from ...99 to ...101, and the field pads them to sixteen.
  f.counter("1", "00000000000099");
  f.make("zlog", {{{{"wonumber", S("OLD")}}}});
  auto zlog = f.open("zlog");
  ASSERT_TRUE(calllog::wonumass(*zlog, f.data(), f.io));
  ASSERT_TRUE(calllog::wonumass(*zlog, f.data(), f.io));
  EXPECT_EQ(zlog->text("wonumber").bytes, padded("00000000000101", 16));
  EXPECT_EQ(xbase::rtrim(f.counterValue("lstwonum")), "00000000000101");
  // A counter that does not begin with a digit after its blanks gives nothing: the record keeps its number.
  f.counter("1", "   WO-0009");
  // "WO-0009" ends in digits but starts with a letter, so nothing is taken from its tail.
  EXPECT_FALSE(calllog::wonumass(*zlog, f.data(), f.io));
  EXPECT_EQ(zlog->text("wonumber").bytes, padded("00000000000101", 16));
}

TEST(LogNumbering, ACounterLockedElsewhereGivesNothingAfterTheBoundedWait) {
  LogFolder f;
  f.counter("0099");
  std::string counter = f.path("znumber");
  // The counter's record is locked from another process, so that the call under test has to wait
  // for a real foreign lock.
  th::HeldElsewhere holder(th::HeldElsewhere::lockingFirstRecord(counter));
  ASSERT_TRUE(holder.opened());
  f.make("zlog", {{{{"logno", S("")}}}});
  auto zlog = f.open("zlog");
  EXPECT_FALSE(calllog::lognoass(*zlog, f.data(), f.io));
  // The wait ends in a single message, and the counter checked below has not moved.
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"The counter logno of znumber is locked by another workstation"});
  EXPECT_EQ(f.counterValue(), padded("0099", 10));
}

// The counter helper is not called in this test, so the folder has no znumber. The call reports
// that and returns false.
TEST(LogNumbering, AMissingCounterTableIsReported) {
  LogFolder f;
  f.make("zlog", {{{{"logno", S("")}}}});
  auto zlog = f.open("zlog");
  EXPECT_FALSE(calllog::lognoass(*zlog, f.data(), f.io));
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"Counter File znumber.dbf not found"});
}

TEST(LogNumbering, TwoProcessesNumberingAtOnceNeverShareANumber) {
  LogFolder f;
  f.counter("000001");
  constexpr int kEach = 300;
  testing_io::ScriptedIo io;  // each child has its own copy
  bool clean = false;
  // Two child processes draw numbers from the same counter side by side. A number lost to a failed
  // call would show in the clean flag or in the count.
  std::vector<std::string> got = testsupport::resultsFromChildren(
      2, kEach, 6,
      [&](std::string& out) {
        auto n = calllog::nextLogNumber(f.data(), io);
        if (!n) return false;
        out = *n;
        return true;
      },
      &clean);
  EXPECT_TRUE(clean);
  std::set<std::string> distinct(got.begin(), got.end());
  EXPECT_EQ(got.size(), size_t(2 * kEach));
  EXPECT_EQ(distinct.size(), got.size());
  // Starting from 000001, 600 numbers should run from 000002 to 000601. With 600 distinct values
  // between those ends there are neither repeats nor gaps. The set sorts as text, which matches
  // numeric order because the zeros keep the lengths equal.
  EXPECT_EQ(*distinct.begin(), "000002");
  EXPECT_EQ(*distinct.rbegin(), "000601");
  EXPECT_EQ(xbase::rtrim(f.counterValue()), "000601");
}
