/*
 * Turns the name of a bound field into a box number through three fixed tables, one for each kind
 * of record. Both lookups trim and lower-case the incoming name before comparing, so the text in
 * the tables must itself stay lower case. One lookup wants the whole name, record prefix included;
 * the other reads only the crash report table and compares the start of the name with its
 * keywords. The tables are built on first use and afterwards only read.
 */
#include "inventory/option_boxes.h"

#include <string>
#include <vector>

#include "lookups/name_test.h"
#include "xbase/table_files.h"

namespace inventory {
namespace {

struct BoxRow {
  int box;
  std::vector<const char*> fields;    // bound as "<record>." + field
  std::vector<const char*> keywords;  // what a bound variable's name begins with
};

// Some keywords are the start of others: "airbag" of "airbags", "roadc" of "roadcont", "type" of
// "type_int" and "typezone". The keyword lookup settles this by length, so rows may stay in number
// order.
const std::vector<BoxRow>& crashReportBoxes() {
  static const std::vector<BoxRow> rows = {
      {2, {"severe"}, {"severe"}},
      {4, {"hitskip"}, {"hitskip"}},
      {61, {"pos_a", "pos_b", "pos_c", "pos_d"}, {"pos"}},
      {62, {"safe_a", "safe_b", "safe_c", "safe_d"}, {"safe"}},
      {63, {"airbag_a", "airbag_b", "airbag_c", "airbag_d"}, {"airbag"}},
      {64, {"airbags_a", "airbags_b", "airbags_c", "airbags_d"}, {"airbags"}},
      {65, {"eject_a", "eject_b", "eject_c", "eject_d"}, {"eject"}},
      {66, {"trap_a", "trap_b", "trap_c", "trap_d"}, {"trap"}},
      {67, {"injury_a", "injury_b", "injury_c", "injury_d"}, {"injury"}},
      {70, {"locnm_a", "locnm_b"}, {"locnm"}},
      {71, {"type_a", "type_b"}, {"type"}},
      {79, {"preca_a", "preca_b"}, {"preca"}},
      {80, {"contc_a", "contc_b"}, {"contc"}},
      {81, {"defect_a", "defect_b"}, {"defect"}},
      {82, {"soe_a1", "soe_a2", "soe_a3", "soe_a4", "soe_b1", "soe_b2", "soe_b3", "soe_b4"}, {"soe"}},
      {83, {"firsthe_a", "firsthe_b", "mosthe_a", "mosthe_b"}, {"firsthe", "mosthe"}},
      {88, {"control_a", "control_b"}, {"control"}},
      {89, {"frdir_a", "frdir_b", "todir_a", "todir_b"}, {"frdir", "todir"}},
      {90, {"cond_a", "cond_b"}, {"cond"}},
      {91, {"dui_a", "dui_b"}, {"dui"}},
      {92, {"duits_a", "duits_b", "drugts_a", "drugts_b"}, {"duits", "drugts"}},
      {93, {"duitt_a", "duitt_b"}, {"duitt"}},
      {96, {"drugtt_a", "drugtt_b"}, {"drugtt"}},
      {97, {"drugtr_a1", "drugtr_a2", "drugtr_b1", "drugtr_b2"}, {"drugtr"}},
      {98, {"type_inter"}, {"type_int"}},
      {99, {"occur"}, {"occur"}},
      {100, {"roadcont"}, {"roadcont"}},
      {101, {"roadc_1", "roadc_2"}, {"roadc"}},
      {105, {"impact"}, {"impact"}},
      {106, {"weather"}, {"weather"}},
      {107, {"light_1", "light_2"}, {"light"}},
      {108, {"bus"}, {"bus"}},
      {109, {"workzone", "workers", "hazmat"}, {"workzone", "workers", "hazmat"}},
      {110, {"typezone"}, {"typezone"}},
      {111, {"loczone"}, {"loczone"}},
      {129, {"hazmatre"}, {"hazmatre"}},
  };
  return rows;
}

// The keyword lists stay empty because the keyword lookup never reads this table. Fields on one
// row share a box: "culvert.gage1" and "culvert.outgage" both give 18.
const std::vector<BoxRow>& culvertBoxes() {
  static const std::vector<BoxRow> rows = {
      {1, {"class"}, {}},
      {8, {"roadid"}, {}},
      {9, {"maintres"}, {}},
      {13, {"shape", "inshape", "outshape"}, {}},
      {14, {"matmake", "inmat", "outmat"}, {}},
      {18, {"gage1", "gage2", "ingage", "outgage"}, {}},
      {20, {"protect"}, {}},
      {23, {"hcondi", "hcondo"}, {}},
      {26, {"modtype"}, {}},
      {28, {"modmat"}, {}},
      {46, {"abrcond"}, {}},
      {48, {"cpinlet", "cpoutlet"}, {}},
  };
  return rows;
}

// The first fifteen answers share box 1; the other three have a box each.
const std::vector<BoxRow>& answerBoxes() {
  static const std::vector<BoxRow> rows = {
      {1,
       {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven", "twelve", "thirteen",
        "fourteen", "fifteen"},
       {}},
      {16, {"sixteen"}, {}},
      {17, {"seventeen"}, {}},
      {18, {"eighteen"}, {}},
  };
  return rows;
}

}  // namespace

// The record kind picks both the prefix and the table, so "culvert.gage1" gives 18 for Culvert but
// nothing for CrashReport, where every candidate starts with "oh1.".
std::optional<int> boxOfField(OptionRecord record, std::string_view bound) {
  const std::string name = xbase::lowerAscii(std::string(lookups::trimmedName(bound)));
  const char* prefix = record == OptionRecord::CrashReport ? "oh1." : record == OptionRecord::Culvert ? "culvert." : "cr86.";
  const auto& rows = record == OptionRecord::CrashReport ? crashReportBoxes()
                     : record == OptionRecord::Culvert   ? culvertBoxes()
                                                         : answerBoxes();
  // No field stands on two rows of one table, so the first match is the only one. Keep that when
  // adding rows, or the later row becomes unreachable.
  for (const BoxRow& row : rows)
    for (const char* field : row.fields)
      if (name == std::string(prefix) + field) return row.box;
  return std::nullopt;
}

// Nothing is cut off the front of the name here, so one that still carries "oh1." fits no keyword.
std::optional<int> crashReportBoxByKeyword(std::string_view bound) {
  const std::string name = xbase::lowerAscii(std::string(lookups::trimmedName(bound)));
  std::optional<int> best;
  size_t longest = 0;
  for (const BoxRow& row : crashReportBoxes())
    for (const char* keyword : row.keywords) {
      const std::string_view k(keyword);
      // Only a strictly longer keyword replaces the best so far. "typezoneb" first takes 71 from
      // "type" (4 letters), then 110 from "typezone" (8). A name shorter than the keyword simply
      // compares unequal.
      if (k.size() > longest && name.compare(0, k.size(), k) == 0) {
        best = row.box;
        longest = k.size();
      }
    }
  return best;
}

}  // namespace inventory
