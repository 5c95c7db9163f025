/*
 * Checks convertToLegacy, which rewrites a table in place in the older format and leaves a copy as
 * newfile in the data folder. The first test converts real tables and reads the results back
 * through the library and through Python; the second checks that a refused conversion reports the
 * reason and leaves the file byte for byte the same.
 */
#include "data/table_conversion.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>

#include "support/scripted_io.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "support/table_helpers.h"
#include "xbase/file_io.h"

using namespace data;
using testing_io::ScriptedIo;
using testsupport::readAll;
using testsupport::TempFolder;
using th::N;
using th::S;

namespace {

// One field of each kind the conversion is expected to carry over, including a memo, whose text
// lives in a separate file.
std::vector<xbase::FieldDef> fields() {
  using xbase::FieldDef;
  return {FieldDef::character("name", 10), FieldDef::numeric("qty", 6, 2), FieldDef::date("when"),
          FieldDef::logical("ok"), FieldDef::memo("notes")};
}

}  // namespace

TEST(TableConversion, RewritesInTheOlderFormatAndKeepsNewfile) {
  TempFolder d("cw_cnv");
  Folders f{d.sub("data"), d.sub("prog")};
  std::string path = d.file("roads.dbf");
  // The table starts with a deleted row, a memo of 300 characters and one tag, so the checks below
  // can show that the row and the index go and the long text stays.
  th::makeTable(path,
                fields(),
                {{{{"name", S("ONE")}, {"qty", N(1.5)}, {"notes", S("first memo")}}},
                 {{{"name", S("GONE")}}, true},
                 {{{"name", S("TWO")}, {"notes", S(std::string(300, 'm'))}}}},
                xbase::TableVariant::Current, {{"name", "name", "", false, false}});
  ScriptedIo io;
  ASSERT_TRUE(convertToLegacy(path, f, io));
  EXPECT_EQ(io.waited, std::vector<std::string>{"File Repaired"});
  EXPECT_EQ(uint8_t(readAll(path)[0]), 0xF5);
  EXPECT_EQ(th::column(path, "name"), (std::vector<std::string>{"ONE", "TWO"}));
  EXPECT_EQ(th::column(f.data + "newfile.dbf", "name"), (std::vector<std::string>{"ONE", "TWO"}));
  EXPECT_FALSE(th::openRead(path)->hasIndex());
  // An independent reader confirms the format. This needs dbfread installed for /usr/bin/python3,
  // and the path is passed unquoted, so the temporary folder's name must contain no spaces.
  std::string cmd = "/usr/bin/python3 -c \"import dbfread,sys; r=list(dbfread.DBF(sys.argv[1])); "
                    "assert [x['NAME'] for x in r]==['ONE','TWO'], r; assert r[0]['NOTES']=='first memo'; "
                    "assert r[1]['NOTES']=='m'*300\" " + path;
  EXPECT_EQ(std::system(cmd.c_str()), 0);

  // A second conversion overwrites newfile with the table converted last.
  std::string other = d.file("other.dbf");
  th::makeTable(other, fields(), {{{{"name", S("OTHER")}}}}, xbase::TableVariant::Current);
  ScriptedIo again;
  ASSERT_TRUE(convertToLegacy(other, f, again));
  EXPECT_EQ(th::column(f.data + "newfile.dbf", "name"), std::vector<std::string>{"OTHER"});
}

TEST(TableConversion, RefusalsLeaveTheTableAsItWas) {
  TempFolder d("cw_cnv");
  Folders f{d.sub("data"), d.sub("prog")};
  std::string wide = d.file("wide.dbf");
  auto withInteger = fields();
  // The older format has no integer type, so this field forces the refusal, and the message must
  // name it in upper case.
  withInteger.push_back(xbase::FieldDef::integer("count"));
  th::makeTable(wide, withInteger, {{{{"name", S("KEEP")}}}}, xbase::TableVariant::Current);
  std::string before = readAll(wide);
  ScriptedIo io;
  EXPECT_FALSE(convertToLegacy(wide, f, io));
  ASSERT_EQ(io.waited.size(), 1u);
  EXPECT_NE(io.waited[0].find("COUNT"), std::string::npos);
  EXPECT_EQ(readAll(wide), before);

  ScriptedIo missing;
  EXPECT_FALSE(convertToLegacy("", f, missing));
  // An empty path and a path to no file give the same message.
  EXPECT_FALSE(convertToLegacy(d.file("nosuch.dbf"), f, missing));
  EXPECT_EQ(missing.waited, (std::vector<std::string>{"Can not find that table", "Can not find that table"}));

  std::string busy = d.file("busy.dbf");
  th::makeTable(busy, fields(), {{{{"name", S("BUSY")}}}}, xbase::TableVariant::Current);
  std::string busyBefore = readAll(busy);
  // Must stay in scope until after the conversion, or the table would no longer be in use.
  th::HeldElsewhere held(busy);
  ASSERT_TRUE(held.opened());
  ScriptedIo inUse;
  EXPECT_FALSE(convertToLegacy(busy, f, inUse));
  EXPECT_EQ(readAll(busy), busyBefore);
  EXPECT_FALSE(inUse.saw("File Repaired"));
}
