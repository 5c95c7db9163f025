// The numbered boxes of the coded records and the editable combo's type-ahead, as tables.
#include <gtest/gtest.h>

#include <optional>

#include "inventory/option_boxes.h"
#include "inventory/type_ahead.h"

using inventory::OptionRecord;

// The how column selects the lookup. Field lookups compare the whole name, ignoring case, so
// "oh1.hazmatrex" finds nothing. The keyword lookup accepts names with something added, and there
// the longer keyword has to win: "typezoneb" is 110 and "type_intb" 98, though both also begin
// with the "type" that gives "typeb" its 71. The same holds for "airbagsx" (64) and "airbagx"
// (63).
TEST(OptionBoxes, EachControlKindFindsTheBoxOfItsBoundName) {
  struct Case {
    const char* how;  // "options", "sqlopt", "cr87", "cr86"
    const char* bound;
    std::optional<int> box;
  } cases[] = {
      {"options", "oh1.injury_c", 67},   {"options", "oh1.hazmatre", 129},  {"options", "oh1.hazmat", 109},
      {"options", "OH1.SEVERE", 2},      {"options", "oh1.nosuch", std::nullopt},
      {"options", "oh1.hazmatrex", std::nullopt},  // whole-string equality
      {"sqlopt", "typezoneb", 110},      {"sqlopt", "type_intb", 98},       {"sqlopt", "typeb", 71},
      {"sqlopt", "injuryx", 67},         {"sqlopt", "defect9", 81},         {"sqlopt", "severeb", 2},
      {"sqlopt", "hazmatreb", 129},      {"sqlopt", "airbagsx", 64},        {"sqlopt", "airbagx", 63},
      {"sqlopt", "duittb", 93},          {"sqlopt", "duib", 91},            {"sqlopt", "roadcontb", 100},
      {"sqlopt", "roadcb", 101},         {"sqlopt", "zzz", std::nullopt},
      {"cr87", "culvert.outgage", 18},   {"cr87", "culvert.gage1", 18},     {"cr87", "culvert.roadid", 8},
      {"cr87", "culvert.nosuch", std::nullopt},
      {"cr86", "cr86.nine", 1},          {"cr86", "cr86.sixteen", 16},      {"cr86", "cr86.eighteen", 18},
  };
  for (const Case& c : cases) {
    const std::string how = c.how;
    // A tag that is none of the first three falls through to the Answers record, so a mistyped tag
    // in the table would be looked up there.
    const std::optional<int> got =
        how == "sqlopt"    ? inventory::crashReportBoxByKeyword(c.bound)
        : how == "options" ? inventory::boxOfField(OptionRecord::CrashReport, c.bound)
        : how == "cr87"    ? inventory::boxOfField(OptionRecord::Culvert, c.bound)
                           : inventory::boxOfField(OptionRecord::Answers, c.bound);
    EXPECT_EQ(got, c.box) << c.how << " " << c.bound;
  }
}

// The match is cut to its trimmed length for the selection but not for the text: "be" finds "BETA
// ", keeps both blanks and selects 4 - 2 = 2 characters. The first match in list order wins, so
// BETTER is reached only by typing further. With the insertion point at 0, 'B' goes before "ETT",
// and "BETT" leaves 2 characters selected after position 4.
TEST(TypeAhead, CompletesTheFirstValueBeginningWithWhatWasTypedInEitherCase) {
  const std::vector<std::string> values = {"ALPHA", "BETA  ", "BETTER"};
  struct Case {
    const char* what;
    std::string shown;
    int cursor;
    char key;
    inventory::TypeAhead want;
  } cases[] = {
      {"two letters in the other case", "be", 2, 'e', {"BETA  ", 2, 2, true}},
      {"a space into an empty box: the first value whole, selected", " ", 1, ' ', {"ALPHA", 0, 5, true}},
      {"the insertion point at the start: the key before the text", "ETT", 0, 'B', {"BETTER", 4, 2, true}},
      {"nothing begins so: the text stays as typed", "q", 1, 'q', {"q", 1, 0, false}},
      {"a key that is not printable does nothing", "be", 2, '\t', {"be", 2, 0, false}},
  };
  for (const Case& c : cases) {
    const inventory::TypeAhead got = inventory::completeTyped(values, c.shown, c.cursor, c.key);
    EXPECT_EQ(got.text, c.want.text) << c.what;
    EXPECT_EQ(got.cursor, c.want.cursor) << c.what;
    EXPECT_EQ(got.selected, c.want.selected) << c.what;
    EXPECT_EQ(got.completed, c.want.completed) << c.what;
  }
}
