/*
 * Checks how road sections receive record numbers from a one-row counter table. One routine
 * renumbers the whole road table and takes matching history rows along; the other hands out a
 * single number. Both leave the counter at the next number to be given.
 */
#include "data/road_numbering.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"
#include "support/table_helpers.h"

using namespace data;
using testsupport::TempFolder;
using th::N;
using th::S;

// Even sections with a good number get a new one, unlike in the index rebuild, which changes only
// zeros and repeats. History follows only where its old number named exactly one section, since a
// shared 7 cannot tell which section it means.
TEST(RoadNumbering, AssignGivesEverySectionANumberAndMovesUniqueHistory) {
  TempFolder root("cw_rd");
  Folders f{root.str(), root.str()};
  // Sections in stored order: 5 (unique), 0, 7, 7 (shared), 9 (unique).
  std::vector<th::RowSpec> roads;
  for (double n : {5, 0, 7, 7, 9}) roads.push_back({{{"recnum", N(n)}}});
  th::makeCatalogueTable(f.data, "rdmast", roads);
  th::makeCatalogueTable(f.data, "rdrec", {{{{"recnum", N(100)}}}});
  th::makeCatalogueTable(f.data, "rdhist",
                         {{{{"recnum", N(5)}, {"comments", S("five")}}},
                          {{{"recnum", N(0)}, {"comments", S("zero")}}},
                          {{{"recnum", N(7)}, {"comments", S("seven")}}},
                          {{{"recnum", N(9)}, {"comments", S("nine")}}},
                          {{{"recnum", N(42)}, {"comments", S("orphan")}}}});
  auto r = assrdrec(f);
  EXPECT_EQ(r.sections, 5u);
  EXPECT_EQ(r.historyMoved, 2u);
  EXPECT_EQ(r.historyLeft, 3u);
  EXPECT_EQ(th::column(tablePath(f, table("rdmast")), "recnum"), (std::vector<std::string>{"100", "101", "102", "103", "104"}));
  EXPECT_EQ(th::column(tablePath(f, table("rdrec")), "recnum"), std::vector<std::string>{"105"});
  // five -> 100 and nine -> 104 follow their sections; zero, shared seven and the orphan stay.
  EXPECT_EQ(th::column(tablePath(f, table("rdhist")), "recnum"), (std::vector<std::string>{"100", "0", "7", "104", "42"}));
}

TEST(RoadNumbering, CounterGivesNumbersOnlyFromAPositiveValue) {
  TempFolder root("cw_rd");
  std::string rdrec = th::makeCatalogueTable(root.str(), "rdrec", {{{{"recnum", N(0)}}}});
  // A counter at zero is refused with an exception and stays at zero.
  EXPECT_THROW(nextRoadRecordNumber(rdrec), xbase::XbaseError);
  EXPECT_EQ(th::column(rdrec, "recnum"), std::vector<std::string>{"0"});
  {
    auto c = xbase::Cursor::open(rdrec);
    c->first();
    c->replace("recnum", N(41));
  }
  // The stored value is returned and then raised by one, so 41 and 42 are given and 43 remains.
  EXPECT_EQ(nextRoadRecordNumber(rdrec), 41u);
  EXPECT_EQ(nextRoadRecordNumber(rdrec), 42u);
  EXPECT_EQ(th::column(rdrec, "recnum"), std::vector<std::string>{"43"});
}
