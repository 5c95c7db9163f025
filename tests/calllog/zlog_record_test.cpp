// The log record's rules: new-record defaults, due date, work-code description, route rule,
// sign identifier, open calls, page marks and the duplicate.
#include "calllog/zlog_record.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/calllog_fixture.h"
#include "xbase/table_files.h"

using namespace calllogtest;
using xbase::Date;
using xbase::Value;

namespace {

// Checks the rules that fill fields of a log record from settings, the counter and the lookup
// tables. Each rule works on the record its zlog cursor stands on, and its result tells whether it
// applied; where it did not, the tests check that the fields kept their values. New records and
// duplicates both draw their number from the counter in the data folder, so a counter without a
// next number stops either of them. Settings and clock are passed in as fixed values, which makes
// the results exact.
const calllog::NewRecordSettings kSettings{"SPRINGFIELD", "OH", "45501", "GRN", "SMITH          ,ANN"};
const calllog::CallClock kClock{Date::fromYmd(2026, 12, 27), "14:05:09"};

}  // namespace

TEST(NewRecord, DefaultsAreSetForABlankNumberTheCounterNumbers) {
  LogFolder f;
  f.counter("0000000041");
  // The blank log number is what marks the record as new; a filled one makes the defaults leave it
  // alone.
  f.make("zlog", {{{{"logno", S("")}}}});
  auto zlog = f.open("zlog");
  EXPECT_EQ(calllog::applyNewRecordDefaults(*zlog, f.data(), kSettings, kClock, f.io), calllog::NewRecordDefaults::Set);
  // The counter holds the last number given, so 41 leads to 42, filled with zeros to the ten
  // characters of the field.
  EXPECT_EQ(xbase::rtrim(zlog->text("logno").bytes), "0000000042");
  EXPECT_EQ(xbase::rtrim(zlog->text("city").bytes), "SPRINGFIELD");
  EXPECT_EQ(zlog->text("state").bytes, "OH");
  EXPECT_EQ(xbase::rtrim(zlog->text("zip").bytes), "45501");
  EXPECT_EQ(zlog->text("twp").bytes, "GRN");
  EXPECT_EQ(xbase::rtrim(zlog->text("takeby").bytes), "SMITH          ,ANN");
  EXPECT_EQ(zlog->date("date"), kClock.today);
  EXPECT_EQ(zlog->date("contact"), kClock.today);
  EXPECT_EQ(zlog->text("time").bytes, "14:05:09");
  EXPECT_TRUE(f.io.all.empty());
}

// A counter that gives no number sets nothing and says why, naming the counter table.
TEST(NewRecord, ACounterGivingNoNumberSetsNothingAndSaysWhy) {
  // A counter of zero or blank has no next number, and 9999999999 + 1 would need eleven characters
  // where the field has ten. A missing table is told apart from these by its own message.
  struct Case {
    const char* counter;  // null: no counter table
    const char* told;
  };
  const Case cases[] = {
      {"0", "The Last Log Number in znumber.dbf gives no next number - Check System Variables"},
      {"", "The Last Log Number in znumber.dbf gives no next number - Check System Variables"},
      {"9999999999",
       "The Last Log Number 9999999999 in znumber.dbf has no room for a next number in 10 characters - Check System "
       "Variables"},
      {nullptr, "Counter File znumber.dbf not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter ? c.counter : "missing");
    LogFolder f;
    if (c.counter) f.counter(c.counter);
    f.make("zlog", {{{{"logno", S("")}}}});
    auto zlog = f.open("zlog");
    EXPECT_EQ(calllog::applyNewRecordDefaults(*zlog, f.data(), kSettings, kClock, f.io),
              calllog::NewRecordDefaults::NoNumber);
    EXPECT_EQ(xbase::rtrim(zlog->text("logno").bytes), "");
    // The city stays blank too: the number is a condition for all the defaults, so no half-filled
    // record is left behind.
    EXPECT_EQ(xbase::rtrim(zlog->text("city").bytes), "");
    EXPECT_EQ(f.io.waited, std::vector<std::string>{std::string(c.told) + " - no call can be saved without a log number"});
  }
}

TEST(NewRecord, ARecordWithANumberKeepsEverything) {
  LogFolder f;
  f.counter("0000000041");
  f.make("zlog", {{{{"logno", S("0000000007")}, {"city", S("DAYTON")}}}});
  auto zlog = f.open("zlog");
  EXPECT_EQ(calllog::applyNewRecordDefaults(*zlog, f.data(), kSettings, kClock, f.io),
            calllog::NewRecordDefaults::LeftAlone);
  EXPECT_EQ(xbase::rtrim(zlog->text("city").bytes), "DAYTON");
  // The counter has not moved, so no number is used up on a record that already has one.
  EXPECT_EQ(xbase::rtrim(f.counterValue()), "0000000041");
  // A setting wider than its field is cut to it.
  calllog::NewRecordSettings wide = kSettings;
  wide.state = "OHIO";
  // Blanking the number makes the record count as new again; otherwise the wide setting would
  // never be applied.
  zlog->replace("logno", Value::character(""));
  calllog::applyNewRecordDefaults(*zlog, f.data(), wide, kClock, f.io);
  EXPECT_EQ(zlog->text("state").bytes, "OH");
}

TEST(NewRecord, TheClockGivesHoursMinutesAndSeconds) {
  auto c = calllog::CallClock::now();
  // Stops the test here if the text is shorter, because the next checks index into it.
  ASSERT_EQ(c.time.size(), 8u);
  EXPECT_EQ(c.time[2], ':');
  EXPECT_EQ(c.time[5], ':');
  EXPECT_FALSE(c.today.empty());
}

TEST(DueDate, FollowsAKnownPriorityNotALaterChangeOfTheCallDate) {
  LogFolder f;
  f.make("zprior", {{{{"assignment", S("URGENT")}, {"overdue_in", N(3)}}}, {{{"assignment", S("LOW")}, {"overdue_in", N(30)}}}});
  f.make("zlog", {{{{"date", Value::ofDate(Date::fromYmd(2026, 12, 30))}, {"priority", S("LOW")}}}});
  auto zlog = f.open("zlog");
  auto zprior = f.open("zprior");
  ASSERT_TRUE(calllog::applyPriorityDueDate(*zlog, *zprior));
  // The due date is the call date plus the priority's days: December 30 plus 30 days is January 29
  // of the next year.
  EXPECT_EQ(zlog->date("datedue"), Date::fromYmd(2027, 1, 29));
  // The call date changes: nothing moves the due date.
  zlog->replace("date", Value::ofDate(Date::fromYmd(2026, 12, 1)));
  EXPECT_EQ(zlog->date("datedue"), Date::fromYmd(2027, 1, 29));
  // A priority the list lacks (or a prefix of one) leaves the due date.
  for (const char* p : {"MEDIUM", "URG"}) {
    zlog->replace("priority", Value::character(p));
    EXPECT_FALSE(calllog::applyPriorityDueDate(*zlog, *zprior));
    EXPECT_EQ(zlog->date("datedue"), Date::fromYmd(2027, 1, 29));
  }
  zlog->replace("priority", Value::character("URGENT"));
  ASSERT_TRUE(calllog::applyPriorityDueDate(*zlog, *zprior));
  // Setting the priority again counts from the call date as it is now: December 1 plus 3 days
  // gives December 4.
  EXPECT_EQ(zlog->date("datedue"), Date::fromYmd(2026, 12, 4));
  EXPECT_EQ(zprior->order(), "");  // the lookup leaves the form's order
}

TEST(WorkCode, TheDescriptionComesFromTheWorkCodeTable) {
  LogFolder f;
  // Both rows share the code PAT and differ only in the number, so the description can be right
  // only if the two are looked up together.
  f.make("moptab", {{{{"opno", S("PAT")}, {"opcode", N(0)}, {"opdesc", S("PATCHING")}}},
                    {{{"opno", S("PAT")}, {"opcode", N(12.5)}, {"opdesc", S("COLD PATCH")}}}});
  f.make("zlog", {{{{"opno", S("PAT")}, {"opcode", N(0)}}}});
  auto zlog = f.open("zlog");
  auto moptab = f.open("moptab");
  EXPECT_FALSE(calllog::applyWorkCodeDescription(*zlog, *moptab, true));  // number box with 0
  // With false, the same 0 is taken as a real code and finds PATCHING.
  EXPECT_TRUE(calllog::applyWorkCodeDescription(*zlog, *moptab, false));
  EXPECT_EQ(xbase::rtrim(zlog->text("opdesc").bytes), "PATCHING");
  zlog->replace("opcode", N(12.5));
  EXPECT_TRUE(calllog::applyWorkCodeDescription(*zlog, *moptab, true));
  EXPECT_EQ(xbase::rtrim(zlog->text("opdesc").bytes), "COLD PATCH");
  zlog->replace("opcode", N(7));
  EXPECT_FALSE(calllog::applyWorkCodeDescription(*zlog, *moptab, true));
  // A code that is not found keeps the former description instead of clearing it.
  EXPECT_EQ(xbase::rtrim(zlog->text("opdesc").bytes), "COLD PATCH");
}

TEST(RouteRule, TheLowestSectionCodeOfTheRouteFillsABlankRoadName) {
  LogFolder f;
  // Section 003 is stored before 001, so a search in record order would give THIRD. CR50 is there
  // to catch a comparison that looks only at the beginning of the route.
  f.make("rdmast", {{{{"route", S("CR5")}, {"loccode", S("CR5    003")}, {"roadname", S("THIRD")}, {"fromloc", S("C")}}},
                    {{{"route", S("CR5")}, {"loccode", S("CR5    001")}, {"roadname", S("FIRST")}, {"fromloc", S("A")},
                      {"toloc", S("B")}}},
                    {{{"route", S("CR50")}, {"loccode", S("CR50   000")}, {"roadname", S("OTHER")}}}});
  // One record for each case, visited in turn by the skips below: all blank, a location typed in,
  // a road name filled, and a route that is only the beginning of one in the master.
  f.make("zlog", {{{{"route", S("CR5")}}}, {{{"route", S("CR5")}, {"location", S("TYPED")}}},
                  {{{"route", S("CR5")}, {"rdname", S("KEPT")}}}, {{{"route", S("CR")}}}});
  auto zlog = f.open("zlog");
  auto rdmast = f.open("rdmast", "loccode");
  // Parks the road master on a row of another route, so that a lookup that failed to restore the
  // position would show.
  rdmast->seek(Value::character("CR50   000"));
  ASSERT_TRUE(calllog::applyRouteRule(*zlog, *rdmast));
  EXPECT_EQ(xbase::rtrim(zlog->text("rdname").bytes), "FIRST");
  EXPECT_EQ(xbase::rtrim(zlog->text("location").bytes), "A");
  EXPECT_EQ(xbase::rtrim(zlog->text("toloc").bytes), "B");
  EXPECT_EQ(rdmast->order(), "loccode");
  EXPECT_EQ(xbase::rtrim(rdmast->text("loccode").bytes), "CR50   000");  // the road master keeps its place
  zlog->skip(1);
  ASSERT_TRUE(calllog::applyRouteRule(*zlog, *rdmast));
  EXPECT_EQ(xbase::rtrim(zlog->text("location").bytes), "TYPED");
  // The location that was typed in protects its partner as well: toloc stays blank and does not
  // take B, which would not belong to TYPED.
  EXPECT_EQ(xbase::rtrim(zlog->text("toloc").bytes), "");
  zlog->skip(1);
  EXPECT_FALSE(calllog::applyRouteRule(*zlog, *rdmast));  // road name filled: no lookup
  zlog->skip(1);
  EXPECT_FALSE(calllog::applyRouteRule(*zlog, *rdmast));  // "CR" is no route of the master
  EXPECT_EQ(xbase::rtrim(zlog->text("rdname").bytes), "");
}

TEST(LogRecord, SignOpenCallsAndPageMarks) {
  LogFolder f;
  f.make("zlog", {{{{"sign_no", S("123")}, {"actions", S("\r\nline")}, {"picfile", S("/p.jpg")}}}});
  auto zlog = f.open("zlog");
  calllog::rightAlignSign(*zlog);
  // The field is 20 characters wide, so three digits are moved behind 17 blanks.
  EXPECT_EQ(zlog->text("sign_no").bytes, std::string(17, ' ') + "123");
  EXPECT_TRUE(calllog::isOpenCall(Date{}));
  // January 1, 2000 still counts as open, just like an empty date; the day after is the first that
  // closes a call.
  EXPECT_TRUE(calllog::isOpenCall(Date::fromYmd(2000, 1, 1)));
  EXPECT_FALSE(calllog::isOpenCall(Date::fromYmd(2000, 1, 2)));
  auto captions = calllog::pageCaptions(*zlog);
  EXPECT_EQ(captions[1], "Response");  // a memo beginning with a line break counts as empty
  EXPECT_EQ(captions[2], "Pictures (DISPLAYED)");
  EXPECT_EQ(captions[3], "GPS");
  zlog->replaceText("actions", "done");
  EXPECT_EQ(calllog::pageCaptions(*zlog)[1], "Response (ENTERED)");
}

TEST(Duplicate, EqualsItsSourceButForItsNumberAndIsRefusedWithoutOne) {
  LogFolder f;
  f.counter("0000000099");
  f.make("zlog", {{{{"logno", S("0000000005")}, {"date", Value::ofDate(Date::fromYmd(2026, 3, 4))},
                    {"wonumber", S("WO-7")}, {"notes", S("a long message")}, {"latitude", N(41.5)},
                    {"gpspic", S("/pics/a.jpg")}, {"vendorno", N(1234567)}}}});
  auto zlog = f.open("zlog");
  ASSERT_TRUE(calllog::duplicateLogRecord(*zlog, f.data(), f.io));
  zlog->commit();
  // A second, separate opening of the table, so the comparison is made on what the commit stored
  // and not on the cursor's buffer.
  auto check = th::openRead(f.path("zlog"));
  ASSERT_EQ(check->recordCount(), 2u);
  // Reads whichever record the cursor stands on, so it has to be moved before each call. The
  // number keeps an empty place in the list, which leaves the other fields lined up.
  auto values = [&] {
    std::vector<std::string> out;  // every field as it reads, the number left out
    for (const auto& fd : check->schema().fields()) {
      Value v = check->get(fd.name);
      std::string name = xbase::lowerAscii(fd.name);
      out.push_back(name == "logno" ? "" : v.kind == xbase::ValueKind::Numeric ? std::to_string(v.number)
                                       : v.kind == xbase::ValueKind::Date      ? v.date.dtos()
                                                                               : check->text(fd.name).bytes);
    }
    return out;
  };
  check->gotoRecord(1);
  auto source = values();
  // Makes sure the memo text is really in the list; if it read as blank in both records, the
  // comparison below would pass without proving anything.
  EXPECT_NE(std::find(source.begin(), source.end(), "a long message"), source.end());
  check->gotoRecord(2);
  EXPECT_EQ(xbase::rtrim(check->text("logno").bytes), "0000000100");
  EXPECT_EQ(values(), source);
  f.counter("0");
  auto again = f.open("zlog");
  EXPECT_FALSE(calllog::duplicateLogRecord(*again, f.data(), f.io));
  // The refusal leaves no appended row waiting in the buffer, where a later commit would store a
  // call without a number.
  EXPECT_FALSE(again->hasPendingChanges());
  EXPECT_EQ(f.io.waited.back(),
            "The Last Log Number in znumber.dbf gives no next number - Check System Variables - no duplicate created");
}
