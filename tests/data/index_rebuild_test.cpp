/*
 * Runs the index rebuild over small or demo-filled folders and compares the tables, their index
 * tags, the report and the recorded texts with what is expected. The run packs tables, repairs
 * certain values and then indexes, so several tests look at the data as well as the tags. Tables
 * held open elsewhere, leftover work tables, a damaged index and a missing memo file each have a
 * test showing what is left alone and what is reported.
 */
#include "data/index_rebuild.h"

#include <gtest/gtest.h>

#include <fstream>

#include "data/demo_data.h"
#include "support/scripted_io.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/table_helpers.h"

using namespace data;
using testing_io::ScriptedIo;
using testsupport::TempFolder;
using th::N;
using th::S;

namespace {

// The folders are made from root, so root must stay declared first. A fresh one in every test
// keeps the tables of one test from reaching another.
struct Office {
  TempFolder root{"cw_idx"};
  Folders folders{root.sub("data"), root.sub("prog")};
  std::string path(const std::string& name) const { return tablePath(folders, table(name)); }
};

}  // namespace

TEST(IndexRebuild, FreeTablesArePackedRepairedAndIndexedInOrder) {
  Office o;
  createDemoDataFolder(o.folders.data);
  createProgramFolderTables(o.folders.program);
  {
    // The block closes the cursor before the rebuild starts; a table still open could be counted
    // as in use and skipped instead of packed.
    auto c = xbase::Cursor::open(o.path("zuser"));
    c->first();
    c->deleteRecord();
  }
  // The last argument includes rows marked deleted, so this count still contains the user just
  // deleted and must be one lower after packing.
  size_t users = th::column(o.path("zuser"), "id", true).size();
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);
  EXPECT_TRUE(report.skipped.empty());
  EXPECT_TRUE(report.failed.empty()) << (report.failed.empty() ? "" : report.failed[0]);

  // Each table's start text, then its progress text, in the run's order; the packing text only
  // where records were marked deleted.
  const char* order[] = {"dfilter", "zlog", "zuser", "zdept", "zprior", "moptab", "rdmast", "town",
                         "zname", "mail", "rdhist", "rdclass", "rdtype", "bucds", "filestat"};
  int last = -1;
  for (const char* t : order) {
    const std::string& n = table(t).indexName;
    // Each start text must be found later than the one before, which fixes the order of the whole
    // run. The text right after it is the progress text, except for the filter table, where it is
    // not checked; for "bucds" it has a leading blank.
    int start = io.indexOf("Indexing " + n + " -- Please Wait");
    ASSERT_GT(start, last) << t;
    if (std::string(t) != "dfilter") {
      std::string progress = std::string(t) == "bucds" ? " " + n : n;
      EXPECT_EQ(io.all[size_t(start) + 1], progress) << t;
    }
    last = start;
    EXPECT_EQ(th::tagNames(o.path(t)), th::catalogueTagNames(t)) << t;
  }
  int pack = io.indexOf("File Maintenance In Progress - Please Wait");
  ASSERT_GT(pack, 0);
  // The text just before the packing notice names the table being packed, which ties the notice to
  // the user table, the one where a record was deleted.
  EXPECT_EQ(io.all[size_t(pack) - 1], "Callward User File");
  EXPECT_EQ(io.all.back(), "Indexing completed");
  EXPECT_TRUE(io.messages.empty());
  EXPECT_EQ(io.stuffed, std::vector<std::string>{"ALT+S"});
  EXPECT_EQ(th::column(o.path("zuser"), "id", true).size(), users - 1);
  EXPECT_EQ(th::deletedCount(o.path("zuser")), 0u);
}

// Slashes in the first phone become dashes, whether at the first or the second separator, while
// blanks stay. An empty callinst is filled from the notes, cut to 60 characters: 70 letters become
// 60. A filled one such as "POTHOLE" is kept even when there are notes.
TEST(IndexRebuild, LogAndWorkCodeRepairs) {
  Office o;
  struct Case { const char* phone; const char* phone2; const char* callinst; std::string notes; const char* phoneAfter; std::string callinstAfter; } cases[] = {
      {"555/123-4567", "555/999-0000", "", "", "555-123-4567", ""},
      {"555-123/4567", "", "POTHOLE", "notes kept apart", "555-123-4567", "POTHOLE"},
      {"555 123 4567", "", "", "Short note", "555 123 4567", "Short note"},
      {"555-123-4567", "", "", std::string(70, 'n'), "555-123-4567", std::string(60, 'n')},
  };
  std::vector<th::RowSpec> rows;
  for (const auto& c : cases)
    rows.push_back({{{"phone", S(c.phone)}, {"phone2", S(c.phone2)}, {"callinst", S(c.callinst)}, {"notes", S(c.notes)}}});
  rows.push_back({{{"phone", S("111/222-3333")}}, true});  // deleted: packed away, never repaired
  th::makeCatalogueTable(o.folders.data, "zlog", rows);
  th::makeCatalogueTable(o.folders.data, "moptab",
                         {{{{"opno", S("PAT")}, {"roadcalc", S("")}}}, {{{"opno", S("PAV")}, {"roadcalc", S("LENGTH*WIDTH-SURFACE")}}}});
  ScriptedIo io;
  kbrfidx(o.folders, io);
  auto phones = th::column(o.path("zlog"), "phone", true);
  auto phones2 = th::column(o.path("zlog"), "phone2", true);
  auto problems = th::column(o.path("zlog"), "callinst", true);
  // Four rows, not five, shows that the deleted call is gone. The assertion must stop the test,
  // because the loop indexes the columns by case number.
  ASSERT_EQ(phones.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(phones[i], cases[i].phoneAfter) << i;
    EXPECT_EQ(problems[i], cases[i].callinstAfter) << i;
  }
  EXPECT_EQ(phones2[0], "555/999-0000");  // the second phone is not touched
  // An empty roadcalc becomes LENGTH, while a formula already present stays as it is.
  EXPECT_EQ(th::column(o.path("moptab"), "roadcalc"), (std::vector<std::string>{"LENGTH", "LENGTH*WIDTH-SURFACE"}));
  EXPECT_EQ(th::tagNames(o.path("zlog")), th::catalogueTagNames("zlog"));
}

// The first holder of a nonzero number keeps it; zeros and later repeats draw from the counter in
// stored order. Starting at 100, the two zeros become 100 and 101, the second 5 becomes 102, and 7
// stays. The counter is then left at 103.
TEST(IndexRebuild, ZeroAndRepeatedRoadNumbersGetNewOnes) {
  Office o;
  std::vector<th::RowSpec> roads;
  for (double n : {0, 0, 5, 5, 7}) roads.push_back({{{"recnum", N(n)}, {"roadname", S("ROAD " + std::to_string(int(n)))}}});
  th::makeCatalogueTable(o.folders.data, "rdmast", roads);
  th::makeCatalogueTable(o.folders.data, "rdrec", {{{{"recnum", N(100)}}}});
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);
  EXPECT_TRUE(report.failed.empty());
  EXPECT_EQ(th::column(o.path("rdmast"), "recnum"), (std::vector<std::string>{"100", "101", "5", "102", "7"}));
  EXPECT_EQ(th::column(o.path("rdrec"), "recnum"), std::vector<std::string>{"103"});
}

// Four tables are held and one is free. The user and department tables start alike, with one live
// and one deleted row, so the difference afterwards comes only from the hold: the held table keeps
// its deleted row, the free one loses it.
TEST(IndexRebuild, TableOpenElsewhereIsSkippedAndNamed) {
  Office o;
  th::makeCatalogueTable(o.folders.data, "zuser", {{{{"id", S("A")}}}, {{{"id", S("B")}}, true}});
  th::makeCatalogueTable(o.folders.data, "zdept", {{{{"department", S("A")}}}, {{{"department", S("B")}}, true}});
  th::makeCatalogueTable(o.folders.data, "bucds", {{{{"cd2", S("X")}}}});
  th::makeCatalogueTable(o.folders.data, "filestat", {{{{"tablename", S("zlog")}}}});
  th::makeTable(o.path("dfilter"), table("dfilter").fields, {}, kTableVariant, table("dfilter").tags);
  // The holds are taken only after the tables exist and last until the test ends, so they cover
  // both the rebuild and the checks after it.
  th::HeldElsewhere a(o.path("zuser")), b(o.path("bucds")), c(o.path("filestat")), d(o.path("dfilter"));
  ASSERT_TRUE(a.opened() && b.opened() && c.opened() && d.opened());
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);

  for (const char* text : {"Callward User File in Use-Can Not Index", " Voucher Custom Code Table File in Use-Can Not Index",
                           "File listing File in Use-Can Not Index", "Filter Definition File in Use-Can Not Index"})
    EXPECT_TRUE(io.saw(text)) << text;
  EXPECT_FALSE(io.saw("Indexing Filter Definition File -- Please Wait"));  // the probe comes first
  EXPECT_EQ(report.skipped.size(), 4u);
  ASSERT_EQ(io.messages.size(), 1u);
  EXPECT_NE(io.messages[0].find("Callward User File"), std::string::npos);
  EXPECT_NE(io.messages[0].find("Voucher Custom Code Table File"), std::string::npos);
  EXPECT_LT(io.indexOf(io.messages[0]), io.indexOf("Indexing completed"));
  EXPECT_EQ(io.all.back(), "Indexing completed");
  EXPECT_EQ(th::deletedCount(o.path("zuser")), 1u);  // untouched
  EXPECT_EQ(th::tagNames(o.path("zuser")), th::catalogueTagNames("zuser"));
  EXPECT_EQ(th::deletedCount(o.path("zdept")), 0u);  // free: packed
  EXPECT_EQ(th::column(o.path("zdept"), "department"), std::vector<std::string>{"A"});
}

// Names beginning with an underscore and the name made only of digits are treated as leftovers,
// together with their memo and index files; "zuser" is not. The held one keeps all three of its
// files and is counted in the report.
TEST(IndexRebuild, LeftoverWorkTablesGoUnlessInUse) {
  Office o;
  std::vector<xbase::FieldDef> f{xbase::FieldDef::character("a", 5), xbase::FieldDef::memo("m")};
  std::vector<xbase::TagDef> tags{{"a", "a", "", false, false}};
  for (const char* n : {"_ab12cd3", "1234", "_busy123"})
    th::makeTable(o.folders.data + n + ".dbf", f, {{{{"a", S("x")}, {"m", S("memo")}}}}, kTableVariant, tags);
  o.root.touch("data/1234.idx");
  th::makeCatalogueTable(o.folders.data, "zuser", {{{{"id", S("A")}}}});
  th::HeldElsewhere busy(o.folders.data + "_busy123.dbf");
  ASSERT_TRUE(busy.opened());
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);
  for (const char* gone : {"_ab12cd3.dbf", "_ab12cd3.fpt", "_ab12cd3.cdx", "1234.dbf", "1234.fpt", "1234.cdx", "1234.idx"})
    EXPECT_FALSE(o.root.has(std::string("data/") + gone)) << gone;
  for (const char* kept : {"_busy123.dbf", "_busy123.fpt", "_busy123.cdx", "zuser.dbf", "zuser.cdx"})
    EXPECT_TRUE(o.root.has(std::string("data/") + kept)) << kept;
  EXPECT_EQ(report.leftoversKept.size(), 1u);
}

TEST(IndexRebuild, DamagedIndexIsReplaced) {
  Office o;
  th::makeCatalogueTable(o.folders.data, "zuser", {{{{"id", S("B")}}}, {{{"id", S("A")}}}});
  {
    // Opening for both reading and writing keeps the rest of the file, so only the first 1024
    // bytes are overwritten. The block closes the stream, which flushes the junk to disk before
    // the rebuild.
    std::fstream cdx(o.folders.data + "zuser.cdx", std::ios::in | std::ios::out | std::ios::binary);
    std::string junk(1024, '\x5a');
    cdx.write(junk.data(), std::streamsize(junk.size()));
  }
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);
  EXPECT_TRUE(report.failed.empty()) << (report.failed.empty() ? "" : report.failed[0]);
  auto c = th::openRead(o.path("zuser"));
  // The rows are stored as B, then A, so reading A first can only come from the index order and
  // shows that the new index is usable.
  c->setOrder("id1");
  ASSERT_TRUE(c->first());
  EXPECT_EQ(xbase::rtrim(c->text("id").bytes), "A");
}

// A table the rebuild cannot index (its memo file is gone) keeps its index and its flag as they
// were, and the report names the file and the way back.
TEST(IndexRebuild, ATableThatCannotBeIndexedKeepsItsIndexAndFlag) {
  Office o;
  createDemoDataFolder(o.folders.data);
  createProgramFolderTables(o.folders.program);
  std::filesystem::remove(o.folders.data + "zlog.fpt");
  // Both copies are taken before the run. The flag is the byte at offset 28 of the table file, and
  // the later check on its lowest bit shows that it was set to begin with, so a rebuild that
  // cleared it would be noticed.
  std::string cdx = testsupport::readAll(o.folders.data + "zlog.cdx");
  char flags = testsupport::readAll(o.path("zlog"))[28];
  ScriptedIo io;
  auto report = kbrfidx(o.folders, io);
  ASSERT_EQ(report.failed.size(), 1u);
  EXPECT_NE(report.failed[0].find("Callward File: The memo file of zlog.dbf is missing."), std::string::npos)
      << report.failed[0];
  EXPECT_NE(report.failed[0].find("Use System > Scan and Repair Data Files."), std::string::npos) << report.failed[0];
  EXPECT_EQ(testsupport::readAll(o.folders.data + "zlog.cdx"), cdx);
  EXPECT_EQ(testsupport::readAll(o.path("zlog"))[28], flags);
  EXPECT_TRUE(flags & 1);
  EXPECT_EQ(th::tagNames(o.path("zuser")), th::catalogueTagNames("zuser"));  // the others are indexed
}
