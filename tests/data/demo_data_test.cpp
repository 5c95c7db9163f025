/*
 * Builds a demonstration data folder in a temporary place and reads it back through the table
 * helpers and, once, through a separate Python reader. The catalogue drives the first test, so a
 * table added to it for the data folder is checked without a change here. Existing rows must
 * survive creation, and number counters must fit the rows already present.
 */
#include "data/demo_data.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_folder.h"
#include "support/table_helpers.h"
#include "xbase/file_io.h"

using namespace data;
using testsupport::TempFolder;

TEST(DemoData, EveryTableWithItsIndexAndPositiveCounters) {
  TempFolder root("cw_demo");
  std::string folder = root.sub("data");
  createDemoDataFolder(folder);
  for (const auto& t : catalogue()) {
    // Tables that belong to another folder are passed over, because only the data folder was
    // created here.
    if (t.folder != Folder::Data) continue;
    std::string path = folder + t.fileName();
    ASSERT_TRUE(xbase::fileExists(path)) << t.name;
    EXPECT_EQ(th::tagNames(path), th::catalogueTagNames(t.name)) << t.name;
    auto c = th::openRead(path);
    EXPECT_EQ(c->schema().recordLength(), t.schema().recordLength()) << t.name;
    if (t.oneRecord) {
      EXPECT_EQ(c->recordCount(), 1u) << t.name;
    }
  }
  EXPECT_TRUE(xbase::fileExists(folder + markerFileName("mrkcopy")));
  auto logno = th::column(folder + "znumber.dbf", "logno")[0];
  EXPECT_GT(std::atol(logno.c_str()), 0);
  // No sample call carries a number the counter will give again.
  for (const auto& n : th::column(folder + "zlog.dbf", "logno")) EXPECT_LE(std::atol(n.c_str()), std::atol(logno.c_str()));
  // The counter holds the next number to give out, so it must lie strictly above each road's
  // number; equality would hand out a number twice.
  double counter = std::atof(th::column(folder + "rdrec.dbf", "recnum")[0].c_str());
  auto roads = th::column(folder + "rdmast.dbf", "recnum");
  ASSERT_FALSE(roads.empty());
  for (const auto& n : roads) {
    EXPECT_GT(std::atof(n.c_str()), 0);
    EXPECT_LT(std::atof(n.c_str()), counter);
  }
  for (const char* masters : {"zuser", "zdept", "zprior", "moptab", "town", "mail", "zname", "filestat"})
    EXPECT_FALSE(th::column(folder + masters + ".dbf", xbase::rtrim(table(masters).fields[0].name)).empty()) << masters;
  // No work table is left behind.
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_NE(e.path().filename().string()[0], '_') << e.path();
}

// The user and road tables exist beforehand while the counter table does not, so creation has to
// derive the counter from the kept road: 500 gives 501.
TEST(DemoData, ExistingTablesAreNeverTouched) {
  TempFolder root("cw_demo");
  std::string folder = root.sub("data");
  th::makeCatalogueTable(folder, "zuser", {{{{"id", th::S("KEEP")}}}});
  th::makeCatalogueTable(folder, "rdmast", {{{{"recnum", th::N(500)}}}});
  createDemoDataFolder(folder);
  EXPECT_EQ(th::column(folder + "zuser.dbf", "id"), std::vector<std::string>{"KEEP"});
  EXPECT_EQ(th::column(folder + "rdrec.dbf", "recnum"), std::vector<std::string>{"501"});  // above the kept roads
  createDemoDataFolder(folder);  // a second run adds nothing
  EXPECT_EQ(th::column(folder + "zuser.dbf", "id"), std::vector<std::string>{"KEEP"});
}

TEST(DemoData, TablesOpenInAnIndependentReader) {
  TempFolder root("cw_demo");
  std::string folder = root.sub("data");
  createDemoDataFolder(folder);
  // A failed Python assertion ends the interpreter with a nonzero status, which is what the check
  // on the command's result catches. Reading NOTES also proves that the memo text can be reached.
  std::string cmd = "/usr/bin/python3 -c \"import dbfread,sys; t=dbfread.DBF(sys.argv[1]); "
                    "r=list(t); assert len(r)==3, len(r); assert r[0]['NOTES'].startswith('Large pothole')\" " +
                    folder + "zlog.dbf";
  EXPECT_EQ(std::system(cmd.c_str()), 0);
}
