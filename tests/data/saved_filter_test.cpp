// `savefilt` blanks the saved filter of the current table and keeps its order.
#include "data/saved_filter.h"

#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "xbase/data_session.h"

using namespace calllogtest;

TEST(SavedFilter, AddBlanksTheTablesFilterAndKeepsItsOrder) {
  LogFolder f;
  testsupport::TempFolder program("cw_prog");
  std::string dfilter = th::makeCatalogueTable(
      program.str(), "dfilter",
      {{{{"table1", S("Rdmast")}, {"filter1", S("route>=A")}, {"order1", S("route")}}},
       {{{"table1", S("Zlog")}, {"filter1", S("date>=20240101")}, {"order1", S("date1")}}}});
  f.make("zlog");
  f.make("zname");
  xbase::DataSession session;
  session.open(f.path("zname"), "zname");
  session.open(f.path("zlog"), "zlog");
  EXPECT_TRUE(data::savefilt(session, program.str()));
  EXPECT_EQ(session.selected()->alias(), "zlog");
  EXPECT_EQ(th::column(dfilter, "filter1"), (std::vector<std::string>{"route>=A", ""}));
  EXPECT_EQ(th::column(dfilter, "order1"), (std::vector<std::string>{"route", "date1"}));
  // A table without a row gets none; no dfilter at all is no error.
  session.select("zname");
  EXPECT_FALSE(data::savefilt(session, program.str()));
  EXPECT_EQ(th::column(dfilter, "table1").size(), 2u);
  testsupport::TempFolder empty("cw_noprog");
  EXPECT_FALSE(data::savefilt(session, empty.str()));
  EXPECT_FALSE(empty.has("dfilter.dbf"));
  EXPECT_EQ(data::savedFilterName("RDMAST "), "Rdmast");
}
