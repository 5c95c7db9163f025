// The invoice and project work-order numbers: binding name to the field or variable written, the
// counter's formats, and what a counter without a number, a full or a locked one leaves.
#include "maintenance/numbering.h"

#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "maintenance/registrations.h"
#include "xbase/cursor.h"

namespace {

using lkt::LookupFixture;
using lkt::S;
using xbase::Value;

std::string padded(const std::string& s, size_t w) { return xbase::padRight(s, w); }

struct NumberFolder : LookupFixture {
  void invoiceCounter(const std::string& v) { table("nextinv", {{{{"assinv", S(v)}}}}); }
  void workOrderCounter(const std::string& v) { table("lnumber", {{{{"lstwonum", S(v)}}}}); }
  // Opens the table anew from its path, so the value seen is the stored one and not a buffered
  // edit of the program under test.
  std::string counter(const std::string& table, const std::string& field) {
    auto c = xbase::Cursor::open(ctx.tablePath(table));
    c->gotoRecord(1);
    return xbase::rtrim(c->text(field).bytes);
  }
  // Keeps the trailing blanks that `text` would drop, which lets a test check the width written as
  // well as the number.
  std::string raw(const std::string& binding) { return value(binding).text; }
};

struct InvoiceCase {
  const char* binding;
  const char* written;  // the field or variable that receives the number
  size_t width;
};

// Every target of the invoice counter, with the width it receives.
const InvoiceCase kInvoiceCases[] = {
    {"ttran.invoice", "ttran.invoice", 16},       {"ttranpay.invoice", "ttranpay.invoice", 16},
    {"vjob.invnbr", "vjob.invnbr", 16},           {"kvquote.invoice", "kvquote.invoice", 16},
    {"rm3head.invoice", "rm3head.invoice", 15},   {"batchno", "batchno", 16},
    {"batch_anything.x", "batchno", 16},
};


TEST(Invnoass, EachBindingNameReceivesTheNextNumberAtItsWidth) {
  for (const InvoiceCase& c : kInvoiceCases) {
    SCOPED_TRACE(c.binding);
    NumberFolder f;
    f.invoiceCounter("0099");
    // With the five tables open, the binding name alone has to choose the target: ttran.invoice is
    // filled although rm3head was opened last.
    for (const char* t : {"ttran", "ttranpay", "vjob", "kvquote", "rm3head"}) f.caller(t);
    f.declare("batchno");
    maintenance::invnoass(f.ctx, c.binding);
    EXPECT_EQ(f.raw(c.written), padded("0100", c.width));
    EXPECT_EQ(f.counter("nextinv", "assinv"), "0100");
    EXPECT_TRUE(f.io.all.empty());
  }
}

TEST(Invnoass, ABatchNameFillsOnlyTheVariable) {
  NumberFolder f;
  f.invoiceCounter("0099");
  f.caller("ttran");
  f.declare("batchno");
  // The part after the dot names a real field of the open ttran record, which still must stay
  // blank: a name starting with batch goes to the variable.
  maintenance::invnoass(f.ctx, "batch.invoice");
  EXPECT_EQ(f.raw("batchno"), padded("0100", 16));
  EXPECT_EQ(f.text("ttran.invoice"), "");
}

struct CounterCase {
  const char* counter;
  const char* next;  // empty: no number, the counter unchanged
};

TEST(Invnoass, CounterFormats) {
  // The next number keeps the counter's width and its kind of padding: 0099 gives 0100, and two
  // blanks before 99 leave one before 100. Text without digits counts as zero, so ABC becomes 001.
  // A full width grows, as 99 to 100, and a negative counter gives no number.
  const CounterCase cases[] = {
      {"0099", "0100"}, {"0000", "0001"}, {"ABC", "001"}, {"", "1"}, {"  99", " 100"}, {"99", "100"},
      {"-5", ""},       {"-0099", ""},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.counter);
    NumberFolder f;
    f.invoiceCounter(c.counter);
    f.caller("ttran", {{"invoice", S("KEPT")}});
    maintenance::invnoass(f.ctx, "ttran.invoice");
    const std::string next = c.next;
    // A refused counter must be left exactly as it was, so the old value is expected back, trimmed
    // in the same way as the value read.
    EXPECT_EQ(f.counter("nextinv", "assinv"), next.empty() ? xbase::rtrim(c.counter) : next);
    EXPECT_EQ(f.text("ttran.invoice"), next.empty() ? "KEPT" : xbase::rtrim(next));
    EXPECT_TRUE(f.io.all.empty());
  }
}

TEST(Invnoass, ANameItCannotWriteStillAdvancesTheCounter) {
  NumberFolder f;
  f.invoiceCounter("0099");
  f.caller("ttran", {{"invoice", S("KEPT")}});
  // The counter moves on even though no field takes the number, so 0100 is used up and the next
  // call gives 0101.
  maintenance::invnoass(f.ctx, "ttran.other");
  EXPECT_EQ(f.counter("nextinv", "assinv"), "0100");
  EXPECT_EQ(f.text("ttran.invoice"), "KEPT");
  maintenance::invnoass(f.ctx, "TTRAN.INVOICE");  // compared whole, letter case included
  EXPECT_EQ(f.counter("nextinv", "assinv"), "0101");
  EXPECT_EQ(f.text("ttran.invoice"), "KEPT");
}

TEST(Invnoass, NoCounterTableDoesNothingSilently) {
  NumberFolder f;
  f.caller("ttran", {{"invoice", S("KEPT")}});
  maintenance::invnoass(f.ctx, "ttran.invoice");
  EXPECT_EQ(f.text("ttran.invoice"), "KEPT");
  EXPECT_TRUE(f.io.all.empty());
}

TEST(Invnoass, ANumberTooLongForTheWorkSheetIsRefusedNeverCut) {
  NumberFolder f;
  f.invoiceCounter("999999999999999");  // 15 nines: the next has 16 digits
  f.caller("rm3head", {{"invoice", S("KEPT")}});
  maintenance::invnoass(f.ctx, "rm3head.invoice");
  EXPECT_EQ(f.text("rm3head.invoice"), "KEPT");
  // The refusal must come before the counter is stored, otherwise this number would be lost to the
  // targets that have room for it.
  EXPECT_EQ(f.counter("nextinv", "assinv"), "999999999999999");
  EXPECT_EQ(f.io.messages, std::vector<std::string>{"The next invoice number after 999999999999999 does not fit "
                                                    "in 15 characters - Check nextinv.assinv"});
  // The other targets take 16 characters.
  f.caller("ttran");
  // The same counter now serves a wider field: 15 nines plus one has 16 digits, which just fits.
  maintenance::invnoass(f.ctx, "ttran.invoice");
  EXPECT_EQ(f.text("ttran.invoice"), "1000000000000000");
}

TEST(Invnoass, ACounterStillLockedAfterTheWaitSaysSoAndChangesNothing) {
  NumberFolder f;
  f.invoiceCounter("0099");
  std::string path = f.ctx.tablePath("nextinv");
  th::HeldElsewhere holder(std::function<bool()>([path] {
    // Static so that the cursor outlives this function: a local one would be destroyed on return,
    // and its lock with it.
    static std::unique_ptr<xbase::Cursor> c;
    c = xbase::Cursor::open(path);
    return c->gotoRecord(1) && c->lockRecord();
  }));
  // Without the lock in place the call would simply assign 0100, so the test stops here if the
  // holder did not get it.
  ASSERT_TRUE(holder.opened());
  f.caller("ttran", {{"invoice", S("KEPT")}});
  // The short wait of 200 milliseconds keeps the test quick, since the lock is not released in the
  // meantime.
  maintenance::invnoass(f.ctx, "ttran.invoice", std::chrono::milliseconds(200));
  EXPECT_EQ(f.text("ttran.invoice"), "KEPT");
  EXPECT_EQ(f.io.messages, std::vector<std::string>{"The counter assinv of nextinv is locked by another workstation"});
  EXPECT_EQ(f.counter("nextinv", "assinv"), "0099");
}

TEST(Wonumasl, CounterFormats) {
  // Stricter than the invoice counter: a blank, a zero or text with letters gives no number here,
  // where the invoice counter would start from 1. Width and padding carry over in the same way, as
  // 0099 to 0100.
  const CounterCase cases[] = {
      {"0099", "0100"}, {"  99", " 100"}, {"", ""}, {"0000", ""}, {"-5", ""}, {"WO-1", ""},
  };
  for (const CounterCase& c : cases) {
    SCOPED_TRACE(c.counter);
    NumberFolder f;
    f.workOrderCounter(c.counter);
    f.caller("project", {{"workord", S("KEPT")}});
    f.caller("ttran");  // another work area current: the project's becomes current
    maintenance::wonumasl(f.ctx);
    const std::string next = c.next;
    EXPECT_EQ(f.counter("lnumber", "lstwonum"), next.empty() ? xbase::rtrim(c.counter) : next);
    EXPECT_EQ(f.raw("project.workord"), padded(next.empty() ? "KEPT" : next, 16));
    // Checked for the refused counters too: the project's work area becomes current whether or not
    // a number was assigned.
    EXPECT_EQ(f.session.selected()->alias(), "project");
    EXPECT_TRUE(f.io.all.empty());
  }
}

TEST(Wonumasl, AMissingCounterTableIsSaid) {
  NumberFolder f;
  f.caller("project", {{"workord", S("KEPT")}});
  maintenance::wonumasl(f.ctx);
  // Here a missing table is reported, whereas the invoice counter passes over its own in silence.
  EXPECT_EQ(f.io.messages, std::vector<std::string>{"Counter File lnumber.dbf not found"});
  EXPECT_EQ(f.text("project.workord"), "KEPT");
}

TEST(NumberPrograms, DispatcherProgramCasesRunThem) {
  NumberFolder f;
  f.invoiceCounter("0099");
  f.workOrderCounter("0041");
  f.caller("rm3head");
  f.caller("project");
  maintenance::registerAll(f.registry);
  f.registry.get<lookups::LookupProgram>("invnoass")->run(f.ctx, "rm3head.invoice");
  // The empty binding name is enough, because this program writes project.workord whatever it is
  // given: 0041 becomes 0042 there.
  f.registry.get<lookups::LookupProgram>("wonumasl")->run(f.ctx, "");
  EXPECT_EQ(f.text("rm3head.invoice"), "0100");
  EXPECT_EQ(f.text("project.workord"), "0042");
}

}  // namespace
