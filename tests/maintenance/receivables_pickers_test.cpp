// The receivables pickers through `poptownr` and `kbrmpop`: the identifier or the company name
// stored or written, the twins' orders, the company list in record order.
#include "maintenance/receivables_pickers.h"

#include <gtest/gtest.h>

#include "dispatch_fixture.h"

namespace {

using lkt::N;
using lkt::S;

// B2 and ZENITH PAVING are stored first, so the stored order is the reverse of both the unit order
// and the name order. A list that was not sorted is therefore visible at once.
struct Folder : mtt::PickerFolder {
  Folder() {
    table("townr", {{{{"unit", S("B2")}, {"tname", S("ZENITH PAVING")}, {"balance", N(10)}}},
                    {{{"unit", S("A1")}, {"tname", S("ACME GRAVEL")}, {"balance", N(5)}}}});
  }
};

// In each case the row is found by unit A1, but the picker decides what is stored: `gettwpr` gives
// the unit and `gettwprn` gives the company name, as `btname` shows.
TEST(ReceivablesPickers, StoreCasesAndTheFallback) {
  const struct {
    const char* dispatcher;
    const char* binding;
    const char* picker;
    const char* written;
  } cases[] = {
      {"poptownr", "unitb", "gettwpr", "A1"},        {"poptownr", "bunit", "gettwpr", "A1"},
      {"poptownr", "btname", "gettwprn", "ACME GRAVEL"}, {"kbrmpop", "xrtwp", "gettwpr", "A1"},
  };
  for (const auto& c : cases) {
    Folder f;
    f.declare(c.binding);
    if (std::string(c.dispatcher) == "kbrmpop")
      f.kbrmpop(c.binding, lkt::pickWhere("unit", "A1"));
    else
      f.run(c.dispatcher, c.binding, lkt::pickWhere("unit", "A1"));
    ASSERT_EQ(f.host.shown.size(), 1u) << c.binding;
    EXPECT_EQ(f.host.shown[0].picker, c.picker);
    EXPECT_EQ(f.text(c.binding), c.written) << c.binding;
  }
  // A table field that none of the store cases covers is written directly with the unit.
  Folder f;
  f.caller("ttran");
  f.pick("gettwpr", "ttran.unit", lkt::pickWhere("unit", "A1"));
  EXPECT_EQ(f.text("ttran.unit"), "A1");
}

TEST(ReceivablesPickers, TheTwinsOrdersAndTheCompanyListInRecordOrder) {
  Folder f;
  f.declare("unitx");
  std::vector<std::vector<std::string>> seen;
  // Builds an action that records one column and cancels. The inner lambda holds `field` by value
  // because it runs after this call has returned, while `seen` is shared by reference so that the
  // three lists collect in order.
  auto look = [&](const char* field) {
    return [&seen, field](lookups::PickerSession& p) {
      seen.push_back(lkt::listed(p, field));
      return lookups::PickerResult::cancelled();
    };
  };
  f.pick("gettwpr", "unitx", look("unit"));
  f.pick("gettwpr2", "unitx", look("tname"));
  f.pick("gettwprn", "btname", look("tname"));
  const std::vector<std::vector<std::string>> want{
      {"A1", "B2"}, {"ACME GRAVEL", "ZENITH PAVING"}, {"ZENITH PAVING", "ACME GRAVEL"}};
  EXPECT_EQ(seen, want);
  f.host.actions = {lkt::pressButton(1), lkt::pressButton(0), lkt::pickWhere("unit", "B2")};
  lookups::openPicker("gettwpr", "unitx", f.ctx);
  // Three pickers were already shown for the lists above, so this run adds entries 3 to 5: the
  // first `gettwpr`, its twin at 4 and the return at 5.
  ASSERT_EQ(f.host.shown.size(), 6u);
  EXPECT_EQ(f.host.shown[4].picker, "gettwpr2");
  EXPECT_EQ(f.host.shown[5].picker, "gettwpr");
  EXPECT_EQ(f.text("unitx"), "B2");
}

}  // namespace
