// The picker frame's departures on pickers made for the test over the township table: the add
// button with its write-back, the edit click, an inverted write-back and a filter taken from the
// caller's record each time the picker becomes active.
#include <QDialog>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

#include "support/lookup_fixture.h"
#include "lookups/ui/window_host.h"
#include "support/window_script.h"
#include "lookups/picker_helpers.h"
#include "lookups/record_forms.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::S;
using lookups::PickerResult;
using lookups::PickerSession;

// What the stand-in record form saw, and the edit it makes.
struct FormSeen {
  int opened = 0;
  std::string selected;  // the caller's selected alias while it was open
  std::string unit;      // the record it stood on
  std::string newName;   // when set, written into `tname` of that record
};
FormSeen seen;

void addFramePickers(std::vector<lookups::PickerDef>& out) {
  lookups::PickerDef d = lookups::picker("frameadd", "Select", "Select", "town", "townpop", "tunit", "unit");
  d.columns = lookups::columns({{"unit", "Twp"}, {"tname", "Name"}});
  d.recordForm = "frameform";
  lookups::AddButton add;
  add.caption = "Add NEW Township";
  // The key comes from a variable standing in for a counter; blank: none to be had.
  add.reserveKey = [](lookups::LookupContext& ctx) -> std::optional<xbase::Value> {
    auto v = ctx.vars().get("nextunit");
    if (!v || xbase::rtrim(v->text).empty()) return std::nullopt;
    return *v;
  };
  add.fill = [](const lookups::AddScope& s) { s.record.replaceText("tname", "FOR " + std::string(s.binding)); };
  add.writeBack = {"zlog.twp", "rdmast.twp"};
  d.add = add;
  out.push_back(d);

  lookups::PickerDef inv = lookups::picker("frameinv", "Select", "Select", "town", "town", "tunit", "unit");
  inv.columns = lookups::columns({{"unit", "Twp"}});
  inv.rules = lookups::invertedRules({"zlog.twp"});
  out.push_back(inv);

  // The townships whose name equals the caller's log location.
  lookups::PickerDef flt = lookups::picker("framefilter", "Select", "Select", "town", "townpop", "tunit", "unit");
  flt.columns = lookups::columns({{"unit", "Twp"}});
  flt.filterOnActivate = true;
  flt.filter = [](const lookups::LookupContext& ctx, const xbase::TableSchema&) -> std::optional<xbase::Predicate> {
    xbase::Cursor* log = ctx.form.session ? ctx.form.session->find("zlog") : nullptr;
    const std::string at = log && !log->eof() ? log->text("location").bytes : std::string();
    return xbase::Predicate::compare("tname", xbase::CompareOp::Eq, xbase::Value::character(at));
  };
  out.push_back(flt);
}

struct FrameFixture : lkt::LookupFixture {
  FrameFixture() {
    lookups::putPickers(registry, addFramePickers);
    seen = {};
    registry.put("frameform", lookups::RecordForm{[](lookups::LookupContext& ctx, const std::string& alias) {
                   ++seen.opened;
                   xbase::Cursor& c = ctx.form.session->cursor(alias);
                   seen.selected = ctx.form.session->selected() ? ctx.form.session->selected()->alias() : "";
                   seen.unit = xbase::rtrim(c.text("unit").bytes);
                   if (!seen.newName.empty()) c.replaceText("tname", seen.newName);
                 }});
    table("town", {{{{"unit", S("ADA")}, {"tname", S("ADAMS")}}}, {{{"unit", S("BRN")}, {"tname", S("BROWN")}}}});
    caller("zlog", {{"twp", S("OLD")}, {"location", S("BROWN")}});
    declare("nextunit", S("NEW"));
    declare("munit5", S("KEEP"));
  }
  std::vector<std::string> townNames() {
    std::vector<std::string> out;
    auto c = xbase::Cursor::open(ctx.tablePath("town"));
    for (c->first(); !c->eof(); c->skip(1)) out.push_back(xbase::rtrim(c->text("unit").bytes) + ":" + xbase::rtrim(c->text("tname").bytes));
    return out;
  }
};

TEST(PickerFrame, TheAddButtonAppendsTakesTheKeyFillsEditsAndWritesBackOnlyForItsNames) {
  struct Case {
    const char* binding;
    const char* log;     // zlog.twp afterwards
    const char* munit5;  // the range variable afterwards
  };
  for (const Case& c : {Case{"zlog.twp", "NEW", "KEEP"}, Case{"munit5", "OLD", "KEEP"}, Case{"zlog.unit", "OLD", "KEEP"}}) {
    FrameFixture f;
    f.session.select("zlog");
    f.pick("frameadd", c.binding, lkt::pressAdd());
    EXPECT_EQ(seen.opened, 1) << c.binding;
    EXPECT_EQ(seen.selected, "townpop") << c.binding;  // the form finds the picker alias, selected
    EXPECT_EQ(seen.unit, "NEW") << c.binding;
    EXPECT_EQ(f.text("zlog.twp"), c.log) << c.binding;
    EXPECT_EQ(f.text("munit5"), c.munit5) << c.binding;
    EXPECT_EQ(f.townNames(), (std::vector<std::string>{"ADA:ADAMS", "BRN:BROWN", "NEW:FOR " + std::string(c.binding)}));
    // The picker alias has gone back out of the caller's tables, whose selection is as it was.
    EXPECT_FALSE(f.session.has("townpop"));
    ASSERT_NE(f.session.selected(), nullptr);
    EXPECT_EQ(f.session.selected()->alias(), "zlog");
    EXPECT_EQ(f.host.shown.size(), 1u);  // the add closed the picker
  }
}

TEST(PickerFrame, NoKeyToBeHadAddsNothingAndKeepsThePickerOpen) {
  FrameFixture f;
  f.vars.set("nextunit", S(""));
  bool added = true;
  f.pick("frameadd", "zlog.twp", [&](PickerSession& p) {
    added = p.add();
    return PickerResult::cancelled();
  });
  EXPECT_FALSE(added);
  EXPECT_EQ(seen.opened, 0);
  EXPECT_EQ(f.townNames(), (std::vector<std::string>{"ADA:ADAMS", "BRN:BROWN"}));
  EXPECT_EQ(f.text("zlog.twp"), "OLD");
}

TEST(PickerFrame, TheEditClickOpensTheRecordFormOnTheRowAndThePickerStaysOnIt) {
  FrameFixture f;
  seen.newName = "BROWN TOWNSHIP";
  std::string after;
  f.pick("frameadd", "zlog.twp", lkt::editClick("unit", "BRN", [&](PickerSession& p) {
           after = xbase::rtrim(p.cursor().text("unit").bytes);
           return PickerResult::picked();  // then a double click on the row it stands on
         }));
  EXPECT_EQ(seen.opened, 1);
  EXPECT_EQ(seen.unit, "BRN");
  EXPECT_EQ(after, "BRN");
  EXPECT_EQ(f.text("zlog.twp"), "BRN");
  EXPECT_EQ(f.townNames(), (std::vector<std::string>{"ADA:ADAMS", "BRN:BROWN TOWNSHIP"}));
  EXPECT_FALSE(f.session.has("townpop"));
}

TEST(PickerFrame, AnInvertedPickerWritesItsNamesAndStoresEveryOtherName) {
  struct Case {
    const char* binding;
    const char* log;
    const char* munit5;
  };
  for (const Case& c : {Case{"zlog.twp", "BRN", "KEEP"}, Case{"munit5", "OLD", "BRN"}, Case{"zlog.location", "OLD", "KEEP"}}) {
    FrameFixture f;
    f.pick("frameinv", c.binding, lkt::pickWhere("unit", "BRN"));
    EXPECT_EQ(f.text("zlog.twp"), c.log) << c.binding;
    EXPECT_EQ(f.text("munit5"), c.munit5) << c.binding;
    EXPECT_EQ(f.text("zlog.location"), "BROWN") << c.binding;  // a dotted other name receives nothing
  }
}

TEST(PickerFrame, AFilterFromTheCallersRecordIsSetAgainOnEachActivation) {
  FrameFixture f;
  std::vector<std::string> first, again;
  f.pick("framefilter", "zlog.twp", [&](PickerSession& p) {
    first = lkt::listed(p, "unit");
    f.session.cursor("zlog").replaceText("location", "ADAMS");
    p.activated();
    EXPECT_EQ(xbase::rtrim(p.cursor().text("unit").bytes), "ADA");  // on its first record
    again = lkt::listed(p, "unit");
    f.session.cursor("zlog").replaceText("location", "NOWHERE");
    p.activated();
    EXPECT_FALSE(p.hasRow());
    return PickerResult::cancelled();
  });
  EXPECT_EQ(first, (std::vector<std::string>{"BRN"}));
  EXPECT_EQ(again, (std::vector<std::string>{"ADA"}));
}

// The window: the add button closes the picker after the form; a right click on a row opens the
// form on that row and the picker stays open.
TEST(PickerFrame, TheWindowsAddButtonAndRightClick) {
  FrameFixture f;
  lookups::WindowHost host(nullptr);
  f.ctx.host = &host;
  lkui::WindowScript script;
  script.actions.push_back(lkui::pressButton("Add NEW Township", nullptr));
  lookups::openPicker("frameadd", "zlog.twp", f.ctx);
  EXPECT_EQ(seen.opened, 1);
  EXPECT_EQ(f.text("zlog.twp"), "NEW");
  EXPECT_TRUE(script.stayedOpen.empty());

  seen = {};
  bool stillOpen = false;
  script.actions.push_back([&](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    const QModelIndex row = list->model()->index(lkui::rowOf(list, "BRN"), 0);
    list->setCurrentIndex(list->model()->index(0, 0));
    emit list->customContextMenuRequested(list->visualRect(row).center());
    stillOpen = d->isVisible();
    d->reject();
  });
  lookups::openPicker("frameadd", "zlog.twp", f.ctx);
  EXPECT_EQ(seen.opened, 1);
  EXPECT_EQ(seen.unit, "BRN");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(f.text("zlog.twp"), "NEW");
}

}  // namespace
