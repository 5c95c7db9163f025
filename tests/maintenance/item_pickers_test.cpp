// The inventory item pickers: the location limit at opening and through the re-filter buttons,
// the twins, and the item into the target's fields.
#include "maintenance/item_pickers.h"

#include <gtest/gtest.h>

#include <map>

#include "dispatch_fixture.h"
#include "lookups/record_forms.h"
#include "maintenance/item_form_rules.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

using lkt::N;
using lkt::S;

struct Folder : mtt::PickerFolder {
  Folder() {
    // The acode values cover the three states: Y and blank are listed, N is not, so GONE must be
    // missing even when all locations show. PIPE at MAIN and at EAST tells the location limit
    // apart from the item number.
    table("raw", {{{{"tagnum", S("PIPE")},
                    {"loc", S("MAIN")},
                    {"acost", N(2.5)},
                    {"desc", S("PIPE 12")},
                    {"units", S("FT")},
                    {"supnum", N(12)},
                    {"vcode", S("OIL")},
                    {"comments", S("BY THE FOOT")},
                    {"acode", S("Y")}}},
                  {{{"tagnum", S("PIPE")}, {"loc", S("EAST")}, {"acost", N(3)}, {"acode", S("")}}},
                  {{{"tagnum", S("BOLT")}, {"loc", S("")}, {"acode", S("Y")}}},
                  {{{"tagnum", S("GONE")}, {"loc", S("MAIN")}, {"acode", S("N")}}}});
  }
  // "tagnum@loc" of the rows listed after the actions on the open picker.
  std::vector<std::string> listed(const char* picker, std::vector<size_t> refilters = {}) {
    std::vector<std::string> seen;
    // The listing ends in a cancel, so the variable xmat need not be declared.
    pick(picker, "xmat", [&](lookups::PickerSession& p) {
      // The buttons are pressed in the order given, so {1, 0} lifts the limit and then sets it
      // again.
      for (size_t b : refilters) p.refilter(b);
      auto& c = p.cursor();
      for (c.first(); !c.eof(); c.skip(1))
        seen.push_back(xbase::rtrim(c.text("tagnum").bytes) + "@" + xbase::rtrim(c.text("loc").bytes));
      return lookups::PickerResult::cancelled();
    });
    return seen;
  }
};

using List = std::vector<std::string>;

TEST(ItemPickers, TheLocationLimitAtOpeningAndThroughTheRefilterButtons) {
  const struct {
    const char* invloc;
    std::vector<size_t> buttons;  // 0 "Show MY Location", 1 "Show ALL Locations"
    List listed;
  } cases[] = {
      {"MAIN", {}, {"PIPE@MAIN"}},
      {"MAIN", {1}, {"BOLT@", "PIPE@EAST", "PIPE@MAIN"}},
      {"MAIN", {1, 0}, {"PIPE@MAIN"}},
      {"", {}, {"BOLT@", "PIPE@EAST", "PIPE@MAIN"}},
      {"", {0}, {"BOLT@"}},  // my location blank: the items without one
  };
  // A blank location of one's own means two things. At opening it sets no limit, so three rows
  // show; after the button for my location it is compared as a value, and BOLT alone matches.
  for (const auto& c : cases) {
    Folder f;
    f.declare("cfinvloc", S(c.invloc));
    List got = f.listed("getmatgp", c.buttons);
    // Sorted because the cases are about which rows are listed, not their order.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.listed) << c.invloc << " " << c.buttons.size();
  }
}

TEST(ItemPickers, ATwinOpensUnderTheLimitOfOpeningAgain) {
  Folder f;
  f.declare("cfinvloc", S("MAIN"));
  List inTwin;
  // The two actions answer two pickers in turn. The first lifts the limit and then takes the
  // twin's name from button 1; the second runs inside that twin. If the wider list were carried
  // over, the twin would show EAST and the blank location besides MAIN.
  f.host.actions = {[](lookups::PickerSession& p) {
                      p.refilter(1);
                      return lookups::PickerResult::twinOf(*p.press(1));
                    },
                    [&](lookups::PickerSession& p) {
                      inTwin = lkt::listed(p, "loc");
                      // "Material" in a twin opens getmatgp; in getmatgp it re-orders by number and location
                      EXPECT_EQ(p.press(0), std::optional<std::string>("getmatgp"));
                      return lookups::PickerResult::cancelled();
                    }};
  lookups::openPicker("getmatgp", "xmat", f.ctx);
  ASSERT_EQ(f.host.shown.size(), 2u);
  EXPECT_EQ(f.host.shown[1].picker, "getmattp");
  EXPECT_EQ(inTwin, List{"MAIN"});
  // The definition in the registry is shared by later openings, so the first button of getmatgp
  // must still be its own re-order button after a twin has shown a different one in that place.
  EXPECT_EQ(f.registry.get<lookups::PickerDef>("getmatgp")->buttons[0].tag, "rtag");
}

// `before` seeds the caller's record and `after` names the fields to check. Fields left out of
// `after` are not looked at.
struct WriteCase {
  const char* picker;
  const char* binding;
  lkt::Row before;
  std::map<std::string, std::string> after;
};

TEST(ItemPickers, BindingNameToFieldsWritten) {
  // Some targets are computed or guarded. A fuel quantity of 10 at a unit cost of 2.5 gives a fuel
  // cost of 25. A vemcode already filled stays KEEP, while a blank one takes OIL from the item. On
  // vjobpart the part code OWN survives, but the description OLD is replaced by PIPE 12.
  const std::vector<WriteCase> cases = {
      {"getmatgp",
       "rm3det.mat1",
       {},
       {{"rm3det.mat1", "PIPE"}, {"rm3det.mat1loc", "MAIN"}, {"rm3det.mat1cost", "2.5"}}},
      {"getmatgp",
       "rm3det.fuelpart",
       {{"fuelqty", N(10)}, {"vemcode", S("KEEP")}},
       {{"rm3det.fuelpart", "PIPE"}, {"rm3det.fuelunit", "2.5"}, {"rm3det.fuel", "25"}, {"rm3det.vemcode", "KEEP"}}},
      {"getmatgp", "RM3DET.FUELPART", {}, {{"rm3det.vemcode", "OIL"}}},
      {"getmatgp",
       "rm3time.mat4",
       {},
       {{"rm3time.mat4", "PIPE"}, {"rm3time.mat4loc", "MAIN"}, {"rm3time.mat4cost", "2.5"}}},
      {"getmatgp",
       "vjobpart.part1",
       {{"partcode1", S("OWN")}, {"desc1", S("OLD")}},
       {{"vjobpart.loc1", "MAIN"},
        {"vjobpart.cost1", "2.5"},
        {"vjobpart.desc1", "PIPE 12"},
        {"vjobpart.partcode1", "OWN"}}},
      {"getmatgp",
       "ttran.item",
       {},
       {{"ttran.loc", "MAIN"}, {"ttran.idesc", "PIPE 12"}, {"ttran.idesc2", "BY THE FOOT"}}},
      // getmatds: no second description and no crew member's location
      {"getmatds", "ttran.item", {}, {{"ttran.ucost", "2.5"}, {"ttran.idesc", "PIPE 12"}, {"ttran.idesc2", ""}}},
      {"getmatds", "hvtfmast.material", {}, {{"hvtfmast.material", "PIPE"}, {"hvtfmast.location", ""}}},
      {"getmatsp", "hvtfmast.material", {}, {{"hvtfmast.material", "PIPE"}, {"hvtfmast.location", "MAIN"}}},
      {"getmatgp",
       "rsal.tagnum",
       {},
       {{"rsal.loc", "MAIN"}, {"rsal.supnum", "12"}, {"rsal.units", "FT"}, {"rsal.desc1", "PIPE 12"}}},
      {"getmatgp",
       "signmat.tagnum",
       {},
       {{"signmat.cost", "2.5"}, {"signmat.supnum", "12"}, {"signmat.desc", "PIPE 12"}}},
  };
  for (const WriteCase& c : cases) {
    Folder f;
    // With the limit at MAIN one PIPE row is left, so picking by number cannot land on the EAST
    // row, which costs 3.
    f.declare("cfinvloc", S("MAIN"));
    // Takes the characters before the dot: rm3det.mat1 has its dot at position 6, which gives
    // rm3det. A binding added here needs a dot, as the position found is used as the length.
    std::string table(c.binding, std::string(c.binding).find('.'));
    // Lowers the table name alone, so that RM3DET.FUELPART opens rm3det while the picker still
    // receives the binding in capitals.
    for (char& ch : table) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    f.caller(table, c.before);
    f.pick(c.picker, c.binding, lkt::pickWhere("tagnum", "PIPE"));
    for (const auto& [field, v] : c.after) EXPECT_EQ(f.text(field), v) << c.picker << " " << c.binding << " " << field;
  }
}

TEST(ItemPickers, AVariableTakesTheItemAlone) {
  Folder f;
  f.declare("cfinvloc", S("MAIN"));
  f.declare("xmat1");
  // An open record with a matching loc field is there to be left alone: a plain variable has no
  // neighbouring fields to fill.
  f.caller("rsal");
  f.pick("getmatgp", "xmat1", lkt::pickFirst());
  EXPECT_EQ(f.text("xmat1"), "PIPE");
  EXPECT_EQ(f.text("rsal.loc"), "");
}

// The record form as the add button and the edit click see it: `steps` on the item, in its buffer.
void recordForm(formbase::Registry& r, std::function<void(lookups::LookupContext&, xbase::Cursor&)> steps) {
  // Stands in for the item form and follows its buffering: on while the steps run, off again
  // afterwards. The steps must commit or revert before they return, so that nothing is pending
  // when buffering is turned off.
  r.put("raw3", lookups::RecordForm{[steps](lookups::LookupContext& ctx, const std::string& alias) {
          xbase::Cursor& item = *ctx.form.session->find(alias);
          item.setBuffering(xbase::Buffering::Table);
          steps(ctx, item);
          item.setBuffering(xbase::Buffering::None);
        }});
}

TEST(ItemPickers, AddThenRevertLeavesABlankActiveItemAtMyLocationAndTheTargetUnchanged) {
  Folder f;
  f.declare("cfinvloc", S("MAIN"));
  f.caller("rm3det", {{"mat1", S("KEEP")}});
  recordForm(f.registry, [](lookups::LookupContext&, xbase::Cursor& item) {
    item.replaceText("tagnum", "TYPED");
    // Discards TYPED but not the row, which was added with its location and active code before the
    // form began buffering.
    item.revert();
  });
  f.pick("getmatgp", "rm3det.mat1", lkt::pressAdd());
  EXPECT_EQ(f.text("rm3det.mat1"), "KEEP");
  EXPECT_EQ(f.text("rm3det.mat1loc"), "");
  xbase::OpenOptions o;
  o.readOnly = true;
  // A separate cursor reads what the table holds. The added item is the last record, and the four
  // rows of the folder have become five.
  auto raw = xbase::Cursor::open(f.ctx.tablePath("raw"), "check", o);
  raw->last();
  EXPECT_EQ(xbase::rtrim(raw->text("tagnum").bytes), "");
  EXPECT_EQ(xbase::rtrim(raw->text("acode").bytes), "Y");
  EXPECT_EQ(xbase::rtrim(raw->text("loc").bytes), "MAIN");
  EXPECT_EQ(raw->recordCount(), 5u);
}

TEST(ItemPickers, AfterTheFormsOwnPopupThePickStillLandsInThePickersField) {
  Folder f;
  // A blank location sets no limit, so the item stays in the list for the pick even though the
  // form changes its location.
  f.declare("cfinvloc", S(""));
  f.table("rinvloc", {{{{"loc", S("EAST")}}}});
  f.caller("rm3det");
  recordForm(f.registry, [&f](lookups::LookupContext& ctx, xbase::Cursor& item) {
    // F5 on the location: the form's dispatcher, its own binding name
    f.host.actions.push_front(lkt::pickFirst());
    lookups::dispatch(maintenance::raw3pop(), "rawpop.loc", ctx);
    EXPECT_EQ(xbase::rtrim(item.text("loc").bytes), "EAST");
    item.commit();
  });
  f.host.actions = {lkt::editClick("tagnum", "PIPE", lkt::pickWhere("tagnum", "PIPE"))};
  lookups::openPicker("getmatgp", "rm3det.mat1", f.ctx);
  EXPECT_EQ(f.text("rm3det.mat1"), "PIPE");
  EXPECT_EQ(f.text("rm3det.mat1loc"), "EAST");  // the item's location as the form saved it
  ASSERT_EQ(f.host.shown.size(), 2u);
  // The inner picker ran under its own binding, yet the outer pick still went to rm3det.mat1. A
  // binding kept in one shared place would have been overwritten by rawpop.loc.
  EXPECT_EQ(f.host.shown[1].binding, "rawpop.loc");
}

}  // namespace
