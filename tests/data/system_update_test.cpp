/*
 * Runs updkbrf on throwaway data and program folders and checks the tables, messages and stuffed
 * keys it leaves behind. A Release builds the shipped tables and the two marker files under
 * prog/newvorel, and an older set of tables in the data folder. Each test scripts the user's
 * answer through ScriptedIo, runs the update and then reads the tables back from disk. The tests
 * cover a completed run, a run that never starts and a run stopped partway by a table held open.
 * Since the update rewrites its folders, each run needs a fresh Release.
 */
#include "data/system_update.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/scripted_io.h"
#include "support/temp_folder.h"
#include "support/table_helpers.h"
#include "xbase/file_io.h"

using namespace data;
using testing_io::ScriptedIo;
using testsupport::TempFolder;
using th::N;
using th::S;

namespace {

// Reads the raw first byte, which tells the .dbf variant, so the check does not depend on the
// table library. A missing or empty file yields 0xFF through the end-of-file value, which matches
// neither expectation below.
uint8_t headerType(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return uint8_t(in.get());
}

// Members are initialised in the order they are declared, and both folders and shipped call
// root.sub, so root has to stay first. Paths are built by plain concatenation, which relies on
// those folder strings ending in a separator.
struct Release {
  TempFolder root{"cw_upd"};
  Folders folders{root.sub("data"), root.sub("prog")};
  std::string shipped = root.sub("prog/newvorel");
  std::string data(const std::string& name) const { return tablePath(folders, table(name)); }
  std::string ship(const std::string& name) const { return shipped + table(name).fileName(); }

  Release() {
    // The update runs only when this marker is present; the second test removes it to prove that.
    root.touch("prog/newvorel/" + markerFileName("runupd"));
    // This one is expected to turn up in the data folder after a completed update.
    root.touch("prog/newvorel/" + markerFileName("mrkcopy"));
    // A new log layout: one field more.
    auto fields = table("zlog").fields;
    fields.push_back(xbase::FieldDef::character("newfld", 5));
    th::makeTable(ship("zlog"), fields, {{{{"logno", S("SHIP1")}, {"newfld", S("NEW")}}}});
    // Same record length, other field names: the data folder's table stays as it is.
    auto users = table("zuser").fields;
    // Index 3 is the fourth field; only its name changes, so the record length stays equal to that
    // of the local table.
    users[3].name = "ROLE";
    th::makeTable(ship("zuser"), users, {{{{"id", S("SHIPPED USER")}}}});
    // The data folder gets no znumber below, so the update has to install this one.
    th::makeTable(ship("znumber"), table("znumber").fields, {{{{"logno", S("0000000001")}}}});
    // The local zlogopt says Log Number; reading back Date Taken shows that the shipped table
    // replaced it.
    th::makeTable(ship("zlogopt"), table("zlogopt").fields, {{{{"sortby", S("Date Taken")}}}});
    th::makeTable(ship("xlsfile"), table("xlsfile").fields, {{{}}});
    // The counter starts at 100 and rdmast has two roads numbered 0, so they become 100 and 101
    // and the counter ends at 102.
    th::makeTable(ship("rdrec"), table("rdrec").fields, {{{{"recnum", N(100)}}}});

    // The row with logno 9 is marked deleted and must reach neither the merged log nor the backup.
    th::makeCatalogueTable(folders.data, "zlog",
                           {{{{"logno", S("1")}, {"notes", S("first call")}}},
                            {{{"logno", S("9")}}, true},
                            {{{"logno", S("2")}, {"notes", S("second call")}}},
                            {{{"logno", S("3")}}}});
    th::makeCatalogueTable(folders.data, "zuser", {{{{"id", S("LOCAL USER")}}}});
    th::makeCatalogueTable(folders.data, "zlogopt", {{{{"sortby", S("Log Number")}}}});
    th::makeCatalogueTable(folders.data, "xlsfile", {{{{"filename", S("KEEP")}}}});
    th::makeCatalogueTable(folders.data, "rdmast", {{{{"recnum", N(0)}}}, {{{"recnum", N(0)}}}});
  }
};

}  // namespace

TEST(SystemUpdate, MergesReplacesInstallsAndNumbersRoads) {
  Release r;
  ScriptedIo io;
  // Lower case on purpose: the confirmation accepts y as well as Y.
  io.keys = {"y"};
  auto report = updkbrf(r.folders, io);
  EXPECT_TRUE(report.completed) << report.reason;
  EXPECT_EQ(io.waited, (std::vector<std::string>{"Press Y to Confirm System Update",
                                                 "System Update Completed - Please run Index Data Files"}));
  EXPECT_EQ(io.stuffed, std::vector<std::string>{"ALT+S"});
  for (const char* p : {"Work Code File", "Road Master File", "Callward Files", "Import Parameters File"}) EXPECT_TRUE(io.saw(p)) << p;

  // The shipped row first, then every live old row by field name, memos included.
  EXPECT_EQ(th::column(r.data("zlog"), "logno", true), (std::vector<std::string>{"SHIP1", "1", "2", "3"}));
  EXPECT_EQ(th::column(r.data("zlog"), "notes"), (std::vector<std::string>{"", "first call", "second call", ""}));
  EXPECT_EQ(th::column(r.data("zlog"), "newfld"), (std::vector<std::string>{"NEW", "", "", ""}));
  EXPECT_EQ(headerType(r.data("zlog")), 0xF5);
  // The merged log is left without an index, which is why the closing message asks for Index Data
  // Files to be run.
  EXPECT_FALSE(th::openRead(r.data("zlog"))->hasIndex());
  EXPECT_TRUE(xbase::findFileNoCase(r.folders.data, "zlog.cdx").empty());
  // The old table, live rows only, in the older format.
  std::string backup = r.folders.program + "oldvorel/zlog.dbf";
  EXPECT_EQ(th::column(backup, "logno", true), (std::vector<std::string>{"1", "2", "3"}));
  // Only the low four bits are compared, so 0xF5 and any other type byte ending in 5 pass.
  EXPECT_EQ(headerType(backup) & 0x0F, 0x05);

  EXPECT_EQ(th::column(r.data("zuser"), "id"), std::vector<std::string>{"LOCAL USER"});
  // Unlike the log, zuser was not rebuilt, so it still has its tags as well as its local row.
  EXPECT_EQ(th::tagNames(r.data("zuser")), th::catalogueTagNames("zuser"));
  EXPECT_EQ(th::column(r.data("znumber"), "logno"), (std::vector<std::string>{"0000000001", ""}));
  EXPECT_EQ(th::column(r.data("zlogopt"), "sortby"), std::vector<std::string>{"Date Taken"});
  EXPECT_EQ(th::column(r.data("xlsfile"), "filename"), std::vector<std::string>{"KEEP"});
  EXPECT_EQ(th::column(r.data("rdmast"), "recnum"), (std::vector<std::string>{"100", "101"}));
  EXPECT_EQ(th::column(r.data("rdrec"), "recnum"), std::vector<std::string>{"102"});
  EXPECT_TRUE(xbase::fileExists(r.folders.data + markerFileName("mrkcopy")));
  // Leftover work files would show up as names beginning with an underscore; subfolders are not
  // searched.
  for (const auto& e : std::filesystem::directory_iterator(r.folders.data))
    EXPECT_NE(e.path().filename().string()[0], '_') << e.path();
}

// Each case must end with a single prompt and an untouched data folder: no marker, a refusal, or
// Escape (0x1b) at the confirmation.
TEST(SystemUpdate, NothingChangesWithoutMarkerOrConfirmation) {
  struct Case { bool marker; std::string key; const char* firstText; } cases[] = {
      {false, "Y", "System Update Directory Not Present -- Press Any Key"},
      {true, "n", "Press Y to Confirm System Update"},
      {true, "\x1b", "Press Y to Confirm System Update"}};
  for (const auto& c : cases) {
    Release r;
    if (!c.marker) std::filesystem::remove(r.shipped + markerFileName("runupd"));
    ScriptedIo io;
    io.keys = {c.key};
    auto report = updkbrf(r.folders, io);
    EXPECT_FALSE(report.ran);
    EXPECT_EQ(io.waited, std::vector<std::string>{c.firstText});
    EXPECT_EQ(th::column(r.data("zlog"), "logno"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FALSE(xbase::fileExists(r.data("znumber")));
    // The keystroke is stuffed even when the update does not run.
    EXPECT_EQ(io.stuffed, std::vector<std::string>{"ALT+S"});
  }
}

TEST(SystemUpdate, TableInUseStopsTheUpdateAndSaysSo) {
  Release r;
  // zuser gets a new layout too, but another workstation has it open.
  auto users = table("zuser").fields;
  // One more field changes the record length, so this zuser can no longer be left as it is and the
  // update must touch the held table.
  users.push_back(xbase::FieldDef::character("extra", 3));
  // Overwrites the zuser shipped by the constructor, so it has to come before updkbrf.
  th::makeTable(r.ship("zuser"), users, {});
  // The hold lasts as long as this object, so it must stay alive across the updkbrf call.
  th::HeldElsewhere held(r.data("zuser"));
  ASSERT_TRUE(held.opened());
  ScriptedIo io;
  io.keys = {"Y"};
  auto report = updkbrf(r.folders, io);
  EXPECT_FALSE(report.completed);
  EXPECT_EQ(report.stoppedAt, "zuser");
  // Fatal on purpose, because the next lines index the second message.
  ASSERT_EQ(io.waited.size(), 2u);
  EXPECT_NE(io.waited[1].find("Incomplete"), std::string::npos);
  EXPECT_NE(io.waited[1].find("zuser"), std::string::npos);
  EXPECT_FALSE(io.saw("System Update Completed - Please run Index Data Files"));
  // Treated before zuser: the log and the counters; after it: nothing.
  EXPECT_EQ(th::column(r.data("zlog"), "logno").size(), 4u);
  EXPECT_TRUE(xbase::fileExists(r.data("znumber")));
  EXPECT_EQ(th::column(r.data("zuser"), "id"), std::vector<std::string>{"LOCAL USER"});
  EXPECT_EQ(th::column(r.data("zlogopt"), "sortby"), std::vector<std::string>{"Log Number"});
  EXPECT_FALSE(xbase::fileExists(r.data("rdrec")));
}
