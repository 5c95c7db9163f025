// The budget account pickers and their launcher: the folder `acctloc` names, the data folder's
// active accounts as the fallback, the message when neither has the table, and the store cases.
#include "maintenance/budget_pickers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/catalogue_family.h"
#include "dispatch_fixture.h"
#include "maintenance/budget_launcher.h"
#include "maintenance/work_code_dispatcher.h"

namespace {

using lkt::S;

const std::vector<th::RowSpec> kAccounts = {
    {{{"code", S("200")}, {"desc", S("ALPHA")}, {"type", S("Z")}, {"acode", S("Y")}}},
    {{{"code", S("100")}, {"desc", S("BRAVO")}, {"type", S("Y")}, {"acode", S("N")}}},
};

struct Folder : mtt::PickerFolder {
  // A folder `sub` under the test folder holding its own `buexp` with these rows.
  std::string accounting(const std::string& sub, const std::vector<th::RowSpec>& rows) {
    const std::string dir = data::joinPath(folder.str(), sub);
    std::filesystem::create_directories(dir);
    const data::TableDef* def = data::findFamilyTable("buexp");
    th::makeTable(data::joinPath(dir, "BUEXP.DBF"), def->fields, rows, data::kTableVariant, def->tags);
    return dir;
  }
  void acctloc(const std::string& filesel) { table("acctloc", {{{{"filesel", S(filesel)}}}}); }
  std::vector<std::string> launched(const std::string& binding) {
    std::vector<std::string> seen;
    run("poppaytp", binding, [&](lookups::PickerSession& p) {
      seen = lkt::listed(p, "code");
      return lookups::PickerResult::picked();
    });
    return seen;
  }
};

std::string backslashed(std::string s) {
  for (char& c : s)
    if (c == '/') c = '\\';
  return s;
}

TEST(BudgetLauncher, FileselWithOrWithoutItsBackslashAndAtFortyFiveCharactersReachesTheFolder) {
  for (const std::string& variant : {std::string("acct"), std::string("acct/")}) {
    Folder f;
    f.accounting("acct", kAccounts);
    f.acctloc(backslashed(data::joinPath(f.folder.str(), variant)));
    f.caller("moptab");
    EXPECT_EQ(f.launched("moptab.regact"), (std::vector<std::string>{"100", "200"})) << variant;
    EXPECT_EQ(f.host.shown.at(0).picker, "getbuex2");
    // no store case: the fallback write into the work code
    EXPECT_EQ(f.text("moptab.regact"), "100");
  }
  // 45 characters of folder: the appended backslash is cut away again, the separator stays
  Folder f;
  const std::string prefix = f.folder.str();
  ASSERT_LT(prefix.size(), 44u);
  const std::string sub = std::string(45 - prefix.size(), 'a');
  f.accounting(sub, kAccounts);
  f.acctloc(backslashed(prefix + sub) + "\\EXTRA");
  EXPECT_EQ(maintenance::accountingFolder(backslashed(prefix + sub) + "\\"), prefix + sub + "/");
  f.caller("moptab");
  EXPECT_EQ(f.launched("moptab.otact"), (std::vector<std::string>{"100", "200"}));
}

TEST(BudgetLauncher, TheAccountingFolderBeforeTheDataFolderAndTheMessageWithoutEither) {
  {
    Folder f;  // both: the accounting folder's, inactive included
    f.table("buexp", {kAccounts[0]});
    f.accounting("acct", {kAccounts[1]});
    f.acctloc(backslashed(data::joinPath(f.folder.str(), "acct")));
    f.caller("moptab");
    EXPECT_EQ(f.launched("moptab.regact"), std::vector<std::string>{"100"});
  }
  {
    Folder f;  // a blank filesel: the root folder, which has no buexp; the data folder's active ones
    f.table("buexp", kAccounts);
    f.acctloc("");
    EXPECT_EQ(maintenance::accountingFolder(""), "/");
    f.caller("moptab");
    EXPECT_EQ(f.launched("moptab.regact"), std::vector<std::string>{"200"});
    EXPECT_EQ(f.host.shown.at(0).picker, "getbuexp");
  }
  {
    Folder f;  // neither
    f.acctloc("nowhere");
    f.caller("moptab", {{"regact", S("KEEP")}});
    EXPECT_TRUE(f.launched("moptab.regact").empty());
    EXPECT_EQ(f.io.shown, std::vector<std::string>{maintenance::kNoAccountingData});
    EXPECT_EQ(f.text("moptab.regact"), "KEEP");
  }
}

TEST(BudgetPickers, TwinsAndStoreCases) {
  Folder f;
  f.accounting("acct", kAccounts);
  f.acctloc(backslashed(data::joinPath(f.folder.str(), "acct")));
  f.declare("ccodex");
  // "Description" in getbuex2 opens getbuex3 in description order; "Account" there getbuex2 again
  std::vector<std::string> byDesc;
  f.host.actions = {lkt::pressButton(1),
                    [&](lookups::PickerSession& p) {
                      byDesc = lkt::listed(p, "desc");
                      return *p.press(0) == "getbuex2" ? lookups::PickerResult::twinOf("getbuex2")
                                                       : lookups::PickerResult::cancelled();
                    },
                    lkt::pickWhere("code", "200")};
  maintenance::getbuex2(f.ctx, "ccodex");
  ASSERT_EQ(f.host.shown.size(), 3u);
  EXPECT_EQ(f.host.shown[1].picker, "getbuex3");
  EXPECT_EQ(byDesc, (std::vector<std::string>{"ALPHA", "BRAVO"}));
  EXPECT_EQ(f.text("ccodex"), "200");
  // the data folder's family stores "ccode" too, through its "code" at 2
  f.table("buexp", kAccounts);
  f.declare("ccodey");
  f.pick("getbuexp", "ccodey", lkt::pickFirst());
  EXPECT_EQ(f.text("ccodey"), "200");
  // the launcher's folder lasts only while it runs
  EXPECT_TRUE(f.ctx.tableFolders.empty());
}

}  // namespace
