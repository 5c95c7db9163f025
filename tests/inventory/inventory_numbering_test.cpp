// The six inventory number programs on fixture counters: the counter after the step and the
// target field of the caller's record, byte for byte.
#include "inventory/inventory_numbering.h"

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "support/child_processes.h"
#include "xbase/cursor.h"

namespace {

using lkt::S;
using lookups::LookupContext;

// Pads on the left to the 20 characters of the number fields: right20("41") is 18 blanks and "41".
// The argument must not be longer than 20, since the unsigned subtraction would wrap to a huge
// count.
std::string right20(const std::string& s) { return std::string(20 - s.size(), ' ') + s; }
std::string left20(const std::string& s) { return s + std::string(20 - s.size(), ' '); }

// The two readers look from different sides: one at the counter as it lies in the table, the other
// at the caller's record as the session holds it. Both return the bytes with their blanks, because
// alignment is part of what is tested.
struct Fixture : lkt::LookupFixture {
  // Opens a cursor of its own outside the session, so the result does not depend on any work area
  // the program opened or left behind. It reads the first record only, which is enough because the
  // counter tables here hold a single one.
  std::string counterField(const std::string& table, const std::string& field) {
    auto c = xbase::Cursor::open(ctx.tablePath(table));
    c->first();
    return c->text(field).bytes;
  }
  // The alias must already be open in the session. Use this instead of text() where trailing
  // blanks matter.
  std::string raw(const std::string& alias, const std::string& field) {
    return session.cursor(alias).text(field).bytes;
  }
};

using Program = std::function<bool(LookupContext&)>;

// One row is one run of a program: the counter table and field it steps, and the alias and field
// that receive the number. `counter` and `written` are separate because the first is compared
// trimmed and the second byte for byte.
struct StructureCase {
  const char* name;
  Program program;
  const char* counterTable;
  const char* counterField;
  const char* alias;
  const char* target;
  std::string last;     // as stored
  std::string counter;  // afterwards, trailing blanks aside
  std::string written;  // into the 20-character target
};
void PrintTo(const StructureCase& c, std::ostream* os) { *os << c.name; }

// The number keeps its own leading blanks and is filled up on the right: pad("  0010") is those
// six characters and 14 blanks, not a right-aligned 0010.
std::string pad(const std::string& s) { return left20(s); }


class StructureNumbers : public testing::TestWithParam<StructureCase> {};

// The step comes first and the target takes the new value, so a counter at 0099 gives 0100 and
// also stays at 0100. The sign ID programs further down work the other way round.
TEST_P(StructureNumbers, TheCounterAdvancesAndTheTargetTakesTheNumberPaddedNotAligned) {
  const StructureCase& c = GetParam();
  Fixture f;
  f.table(c.counterTable, {{{{c.counterField, S(c.last)}}}});
  // "sign2" is a second alias for the `sign` table, not a table of its own, so the table name has
  // to be mapped while the alias stays as the program expects it.
  f.caller(c.alias == std::string("sign2") ? "sign" : c.alias, {}, c.alias);
  ASSERT_TRUE(c.program(f.ctx));
  EXPECT_EQ(xbase::rtrim(f.counterField(c.counterTable, c.counterField)), c.counter);
  EXPECT_EQ(f.raw(c.alias, c.target), c.written);
  // A success must leave the caller's table selected and show no message of either kind.
  EXPECT_EQ(f.session.selected()->alias(), c.alias);
  EXPECT_TRUE(f.io.all.empty());
}

// The stored width is kept through the carry: in "  99" the extra digit uses up one of the blanks
// and gives " 100", while "0099" uses a zero. "A0099" is worth 0 as a whole, so the next number is
// 1, filled with zeros to the same five characters.
INSTANTIATE_TEST_SUITE_P(
    Programs, StructureNumbers,
    testing::Values(
        StructureCase{"LeadingZeros", inventory::culvass, "culvnum", "lastculv", "culvert", "culv_no", "0099", "0100",
                      pad("0100")},
        StructureCase{"LeadingBlanks", inventory::guardass, "gardnum", "lastgard", "guard", "guard_no", "  0009",
                      "  0010", pad("  0010")},
        StructureCase{"BlanksBeforeTheNumber", inventory::guardass, "gardnum", "lastgard", "guard", "guard_no",
                      "  99", " 100", pad(" 100")},
        StructureCase{"InAWiderField", inventory::signass, "signnum", "lastsign", "sign", "sign_no", "123", "124",
                      pad("124")},
        StructureCase{"ALetterCountsAsZero", inventory::signass2, "signnum", "lastsign", "sign2", "sign_no", "A0099",
                      "00001", pad("00001")},
        StructureCase{"AZeroCounter", inventory::culvass, "culvnum", "lastculv", "culvert", "culv_no", "0000", "0001",
                      pad("0001")}),
    [](const auto& info) { return std::string(info.param.name); });

// The other cases trim the counter before comparing. Here the full 20 characters are checked:
// "123" with 17 trailing blanks becomes "124" with 17 trailing blanks, so the blanks neither shift
// the number nor get lost.
TEST(StructureNumbers, TheWholeCounterWidthIsKeptWithItsTrailingBlanks) {
  Fixture f;
  f.table("signnum", {{{{"lastsign", S("123")}}}});
  f.caller("sign", {}, "sign2");
  ASSERT_TRUE(inventory::signass2(f.ctx));
  EXPECT_EQ(f.counterField("signnum", "lastsign"), left20("124"));
  EXPECT_EQ(f.raw("sign2", "sign_no"), left20("124"));
}

// Both requests write into the same record, so the target shows only the second number: 0099 goes
// to 0100, then to 0101.
TEST(StructureNumbers, ASecondRequestTakesTheNextNumber) {
  Fixture f;
  f.table("culvnum", {{{{"lastculv", S("0099")}}}});
  f.caller("culvert");
  ASSERT_TRUE(inventory::culvass(f.ctx));
  ASSERT_TRUE(inventory::culvass(f.ctx));
  EXPECT_EQ(f.raw("culvert", "culv_no"), pad("0101"));
  EXPECT_EQ(xbase::rtrim(f.counterField("culvnum", "lastculv")), "0101");
}

// A blank counter is refused, unlike "0000", which counts on to "0001". The target starts with G-7
// so that blanking it would be noticed as well as numbering it.
TEST(StructureNumbers, ABlankCounterGivesNothingAndSaysSo) {
  Fixture f;
  f.table("gardnum", {{{{"lastgard", S("")}}}});
  f.caller("guard", {{"guard_no", S("G-7")}});
  EXPECT_FALSE(inventory::guardass(f.ctx));
  EXPECT_EQ(f.text("guard.guard_no"), "G-7");
  EXPECT_EQ(xbase::rtrim(f.counterField("gardnum", "lastgard")), "");
  ASSERT_EQ(f.io.messages.size(), 1u);
  EXPECT_EQ(f.io.messages[0], "The Last Guardrail Number is blank - no number given");
}

// Twenty nines fill the field, and the next number would need 21 digits. The program has to refuse
// before it writes anything, or the counter would wrap or be cut and numbers would be given again.
TEST(StructureNumbers, ACounterWithNoRoomLeftStaysAsItWas) {
  Fixture f;
  f.table("culvnum", {{{{"lastculv", S(std::string(20, '9'))}}}});
  f.caller("culvert", {{"culv_no", S("C-1")}});
  EXPECT_FALSE(inventory::culvass(f.ctx));
  EXPECT_EQ(f.text("culvert.culv_no"), "C-1");
  EXPECT_EQ(f.counterField("culvnum", "lastculv"), std::string(20, '9'));
  EXPECT_EQ(f.io.messages.size(), 1u);
}

struct MissingCase {
  const char* name;
  Program program;
  const char* alias;
  const char* message;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
class MissingCounters : public testing::TestWithParam<MissingCase> {};

// A missing table is reported through `shown`, the transient message, whereas a blank or full
// counter goes to `messages`.
TEST_P(MissingCounters, AMissingCounterTableIsNamedAndNothingIsWritten) {
  const MissingCase& c = GetParam();
  Fixture f;
  f.caller(c.alias == std::string("sign2") ? "sign" : c.alias, {}, c.alias);
  EXPECT_FALSE(c.program(f.ctx));
  EXPECT_EQ(f.io.shown, std::vector<std::string>{c.message});
  // The programs write to different fields and each caller's table has only some of them, so the
  // schema is asked first and whichever of the four exist must still be blank.
  for (const char* field : {"culv_no", "guard_no", "sign_no", "sign_id"})
    if (f.session.cursor(c.alias).schema().find(field)) {
      EXPECT_EQ(f.text(std::string(c.alias) + "." + field), "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Programs, MissingCounters,
    testing::Values(MissingCase{"culvass", inventory::culvass, "culvert", "Culvert Number File not found"},
                    MissingCase{"guardass", inventory::guardass, "guard", "Guardrail Number File not found"},
                    MissingCase{"signass", inventory::signass, "sign", "Sign Number File not found"},
                    MissingCase{"signass2", inventory::signass2, "sign2", "Sign Number File not found"},
                    MissingCase{"getsnum", inventory::getsnum, "sign", "Sign Number File not found"},
                    MissingCase{"getsnum2", inventory::getsnum2, "sign2", "Sign Number File not found"}),
    [](const auto& info) { return std::string(info.param.name); });

// No caller record is open here. The counter staying at 0099 shows that the program makes sure of
// its target before it steps the counter; otherwise a number would be lost with nobody holding it.
TEST(StructureNumbers, WithoutTheTargetOpenNoNumberIsUsedUp) {
  Fixture f;
  f.table("culvnum", {{{{"lastculv", S("0099")}}}});
  EXPECT_FALSE(inventory::culvass(f.ctx));
  EXPECT_EQ(xbase::rtrim(f.counterField("culvnum", "lastculv")), "0099");
}

// `id` and `counter` are full 20-character values, compared untrimmed, because the alignment
// changes between the two.
struct SignIdCase {
  const char* name;
  std::string nextnum;  // as stored
  std::string id;       // the new sign's `sign_id`
  std::string counter;  // `nextnum` afterwards
};
void PrintTo(const SignIdCase& c, std::ostream* os) { *os << c.name; }
class SignIds : public testing::TestWithParam<SignIdCase> {};

// The ID is the counter's value before the step, so `nextnum` names the ID to be given next, while
// `lastsign` in the same record names the number given last. A program that steps one must leave
// the other alone.
TEST_P(SignIds, TheIdIsTakenUnchangedAndTheCounterIsThatNumberPlusOneRightAligned) {
  const SignIdCase& c = GetParam();
  Fixture f;
  f.table("signnum", {{{{"nextnum", S(c.nextnum)}, {"lastsign", S("0007")}}}});
  f.caller("sign", {}, "sign2");
  ASSERT_TRUE(inventory::getsnum2(f.ctx));
  EXPECT_EQ(f.raw("sign2", "sign_id"), c.id);
  EXPECT_EQ(f.counterField("signnum", "nextnum"), c.counter);
  EXPECT_EQ(xbase::rtrim(f.counterField("signnum", "lastsign")), "0007");  // the sign numbers are separate
}

// A left-aligned "41" is handed out as it lies, but its successor 42 is written right-aligned. An
// empty counter gives a visible 0 instead of a blank ID, and "X7" is handed out although it is
// worth 0, so the counter goes on at 1.
INSTANTIATE_TEST_SUITE_P(Programs, SignIds,
                         testing::Values(SignIdCase{"RightAligned", right20("41"), right20("41"), right20("42")},
                                         SignIdCase{"LeftAligned", "41", left20("41"), right20("42")},
                                         SignIdCase{"Empty", "", right20("0"), right20("1")},
                                         SignIdCase{"NotANumber", "X7", left20("X7"), right20("1")}),
                         [](const auto& info) { return std::string(info.param.name); });

// Only the first ID can carry the old left alignment. The second request reads the 42 that the
// first one wrote, and leaves 43.
TEST(SignIds, EveryLaterIdIsRightAligned) {
  Fixture f;
  f.table("signnum", {{{{"nextnum", S("41")}}}});
  f.caller("sign", {}, "sign2");
  ASSERT_TRUE(inventory::getsnum2(f.ctx));
  ASSERT_TRUE(inventory::getsnum2(f.ctx));
  EXPECT_EQ(f.raw("sign2", "sign_id"), right20("42"));
  EXPECT_EQ(f.counterField("signnum", "nextnum"), right20("43"));
}

// The two programs share one counter: getsnum2 takes 5 for `sign2`, so getsnum then takes 6 for
// `sign`.
TEST(SignIds, Getsnum2RestoresTheCallersSelectionAndGetsnumSelectsSign) {
  Fixture f;
  f.table("signnum", {{{{"nextnum", S(right20("5"))}}}});
  f.caller("sign", {}, "sign2");
  f.caller("zlog");
  f.session.select("zlog");
  ASSERT_TRUE(inventory::getsnum2(f.ctx));
  EXPECT_EQ(f.session.selected()->alias(), "zlog");

  f.caller("sign");
  // Selected again so that ending on `sign` can only come from getsnum itself.
  f.session.select("zlog");
  ASSERT_TRUE(inventory::getsnum(f.ctx));
  EXPECT_EQ(f.raw("sign", "sign_id"), right20("6"));
  EXPECT_EQ(f.session.selected()->alias(), "sign");
}

// The lock is taken before the fork and the request is made in the child, so holder and requester
// are different processes, as on two workstations.
TEST(SignIds, ALockedCounterGivesNoIdAndSaysSo) {
  Fixture f;
  f.table("signnum", {{{{"nextnum", S(right20("41"))}}}});
  f.caller("sign", {}, "sign2");
  auto holder = xbase::Cursor::open(f.ctx.tablePath("signnum"));
  holder->first();
  ASSERT_TRUE(holder->lockRecord());
  pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  // A failed expectation in the child would not reach the parent's test result, so its three
  // checks are folded into the exit code. _exit skips destructors and exit handlers, which keeps
  // the child from tearing down what the parent still uses.
  if (pid == 0) {
    // Another workstation asks while this one holds the counter record.
    bool ok = inventory::getsnum2(f.ctx);
    ::_exit(!ok && f.io.messages.size() == 1 && f.raw("sign2", "sign_id") == std::string(20, ' ') ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  holder->unlockRecord();
  EXPECT_EQ(f.counterField("signnum", "nextnum"), right20("41"));
}

// Two workstations numbering at once: every number and ID is given once.
void expectDistinct(const std::string& table, const std::string& field, const std::string& start, Program program,
                    const std::string& alias, const std::string& target) {
  // Two children ask 150 times each, which must give 300 different values. The target table gets
  // one empty record for the programs to write into.
  Fixture f;
  f.table(table, {{{{field, S(start)}}}});
  const std::string targetTable = alias == "sign2" ? "sign" : alias;
  f.table(targetTable, {{{}}});
  constexpr int kEach = 150;
  bool clean = false;
  std::vector<std::string> got = testsupport::resultsFromChildren(
      2, kEach, 20,
      [&](std::string& out) {
        // A refusal is returned as 20 question marks because each result has a fixed width of 20,
        // the same as the target field.
        out = program(f.ctx) ? f.raw(alias, target) : std::string(20, '?');
        return true;
      },
      &clean,
      [&] {
        xbase::OpenOptions o;
        o.buffering = xbase::Buffering::Row;
        f.session.open(f.ctx.tablePath(targetTable), alias, o).first();
      });
  EXPECT_TRUE(clean);
  // The set size alone would let a single refusal pass as one more distinct value, so the question
  // marks are looked for separately.
  std::set<std::string> distinct(got.begin(), got.end());
  EXPECT_EQ(got.size(), size_t(2 * kEach));
  EXPECT_EQ(distinct.size(), got.size());
  EXPECT_EQ(distinct.count(std::string(20, '?')), 0u);
}

// The 300 steps run from 0000002 to 0000301, well inside the seven digits of the start value.
TEST(Concurrency, TwoProcessesNeverShareACulvertNumber) {
  expectDistinct("culvnum", "lastculv", "0000001", inventory::culvass, "culvert", "culv_no");
}

TEST(Concurrency, TwoProcessesNeverShareASignId) {
  expectDistinct("signnum", "nextnum", right20("1"), inventory::getsnum2, "sign2", "sign_id");
}

}  // namespace
