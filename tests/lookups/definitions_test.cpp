// The picker definitions against the tables they read and write: every listed, copied or stored
// field exists in the lookup table, every companion target in the catalogue's or the family's
// definition of its table, every order is a tag, and every family table can be made and opened.
#include <gtest/gtest.h>

#include "data/catalogue_family.h"
#include "support/lookup_fixture.h"
#include "calllog/registrations.h"
#include "lookups/dispatch.h"
#include "lookups/picker_def.h"
#include "lookups/registrations.h"

namespace {

// Checks the picker definitions as data, without opening a picker. definitions() fills a registry
// from both registerAll functions; the first test follows every definition to the tables it names,
// and the second goes from the dispatchers to the pickers in their rows. tableOf resolves an
// alias, trying the catalogue before the family, and hasField looks for a column in the result.
// The last test makes the family tables on disk and opens them.
const data::TableDef* tableOf(std::string alias) {
  if (alias == "sign2") alias = "sign";  // the sign form's second work area
  if (const data::TableDef* t = data::findTable(alias)) return t;
  return data::findFamilyTable(alias);
}

// Letter case is ignored, so a definition may spell a field differently from its table.
bool hasField(const data::TableDef& t, const std::string& f) {
  for (const auto& fd : t.fields)
    if (xbase::equalsNoCase(fd.name, f)) return true;
  return false;
}

// The lookups' own pickers and the log's import pickers.
formbase::Registry definitions() { return testsupport::registryWith(lookups::registerAll, calllog::registerAll); }

TEST(PickerDefinitions, ReadAndWriteOnlyFieldsTheirTablesHave) {
  const formbase::Registry r = definitions();
  for (const lookups::PickerDef* def : r.all<lookups::PickerDef>()) {
    const lookups::PickerDef& d = *def;
    const data::TableDef* lookup = data::findTable(d.table);
    // This one must stop the test, because the checks after it dereference the table.
    ASSERT_NE(lookup, nullptr) << d.name;
    EXPECT_TRUE(d.tag.empty() || lookup->tag(d.tag)) << d.name << " " << d.tag;
    EXPECT_TRUE(hasField(*lookup, d.key)) << d.name;
    for (const auto& c : d.columns) EXPECT_TRUE(hasField(*lookup, c.field)) << d.name << " " << c.field;
    // A button with a tag sorts this table, so the tag must exist here. One without a tag names a
    // twin, which must be a registered picker.
    for (const auto& b : d.buttons)
      EXPECT_TRUE(b.tag.empty() ? r.get<lookups::PickerDef>(b.twin) != nullptr : lookup->tag(b.tag) != nullptr) << d.name;
    // Inside this loop r is the rule and hides the registry of the same name. A rule may have no
    // source; its fixed assignments are checked either way.
    for (const auto& r : d.rules) {
      EXPECT_TRUE(r.source.empty() || hasField(*lookup, r.source)) << d.name << " " << r.test.text;
      for (const auto& s : r.fixed) EXPECT_TRUE(hasField(*lookup, s.source)) << d.name << " " << s.variable;
    }
    for (const auto& cc : d.companions)
      for (const std::string& name : cc.names) {
        // The name splits at its first dot: "zlog.twp" gives the alias zlog and the field twp.
        // Without a dot both parts are the whole name, since npos + 1 is 0, and it is then looked
        // up as a table.
        const data::TableDef* target = tableOf(name.substr(0, name.find('.')));
        ASSERT_NE(target, nullptr) << d.name << " " << name;
        EXPECT_TRUE(hasField(*target, name.substr(name.find('.') + 1))) << d.name << " " << name;
        for (const auto& copy : cc.copies) {
          EXPECT_TRUE(hasField(*lookup, copy.source)) << d.name << " " << name << " <- " << copy.source;
          EXPECT_TRUE(hasField(*target, copy.target)) << d.name << " " << name << " -> " << copy.target;
        }
      }
  }
}

TEST(PickerDefinitions, EveryDispatchedPickerIsDefinedOrComesWithALaterModule) {
  // A name listed here passes whether or not it has a definition. Take it out once its module
  // registers the picker, or the test would not notice that definition going missing.
  const std::vector<std::string> later = {"getculv", "getbrdg", "getsignid", "getguard", "getemp", "getwork",
                                          "getrm3cd", "gettwpr", "gettwprn", "getvcat", "getvcls"};
  const formbase::Registry r = definitions();
  // The dispatchers are named by hand, so a new one is checked only after it is added here.
  for (const char* name : {"kbrfpop", "poproad", "poproad2", "poproadr", "poptown", "poptownr", "zdeptpop", "znamepop",
                           "mailrpop", "popmop2"}) {
    const lookups::Dispatcher* d = r.get<lookups::Dispatcher>(name);
    ASSERT_NE(d, nullptr) << name;
    for (const auto& c : d->cases) {
      // A row may name no picker, and then there is nothing to look up.
      if (c.picker.empty()) continue;
      const bool known = r.get<lookups::PickerDef>(c.picker) || std::find(later.begin(), later.end(), c.picker) != later.end();
      EXPECT_TRUE(known) << name << " " << c.picker;
    }
  }
}

TEST(FamilyTables, EachCanBeMadeAndOpenedAndNoneShadowsTheCatalogue) {
  lkt::LookupFixture f;
  for (const data::TableDef& t : data::familyTables()) {
    // tableOf and lookups like it try the catalogue first, so a family table with the same name
    // could not be reached that way.
    EXPECT_EQ(data::findTable(t.name), nullptr) << t.name;
    f.table(t.name);
    auto c = th::openRead(f.ctx.tablePath(t.name));
    // Comparing the count with the definition shows that no field was lost between making the file
    // and reading its header.
    EXPECT_EQ(c->schema().fieldCount(), t.fields.size()) << t.name;
  }
  // widths the family's modules fix
  EXPECT_EQ(data::findFamilyTable("sign")->fields[0].length, 20);
  // The search ignores case but returns the definition with its own spelling.
  EXPECT_EQ(data::findFamilyTable("SIGN")->name, "sign");
}

}  // namespace
