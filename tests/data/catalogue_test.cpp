/*
 * Checks the table catalogue against the limits of the file format and against fixed expectations:
 * names, field types, tag counts, key expressions, sort labels, paths and the search for missing
 * tables. The tests share no state; each reads the catalogue afresh through catalogue(), table()
 * or findTable(), and just the last one touches the disk. The two tests that compile key
 * expressions first ask expressionsAvailable() and skip themselves when it says no. Several
 * expectations are exact counts or name lists, so a deliberate change to the catalogue has to be
 * made here as well.
 */
#include "data/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "data/demo_data.h"
#include "support/temp_folder.h"
#include "xbase/error.h"
#include "xbase/expression.h"

using namespace data;

namespace {

// Compiles the simplest possible key, a lone field name. Only the Unsupported code counts as
// absent; another XbaseError still returns true, so the dependent tests run and show the failure
// instead of being skipped.
bool expressionsAvailable() {
  xbase::TableSchema s({xbase::FieldDef::character("a", 1)}, xbase::TableVariant::Legacy);
  try {
    xbase::Expression::compile("a", s);
    return true;
  } catch (const xbase::XbaseError& e) {
    return e.code() != xbase::ErrorCode::Unsupported;
  }
}

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
  // negative, hence the cast.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// Every structure must survive the system update, which writes the older format, and every name
// must fit its header slot.
TEST(Catalogue, StructuresFitTheOlderFormat) {
  std::set<std::string> tables;
  for (const auto& t : catalogue()) {
    // insert().second is false when the name is already in the set, which is how duplicates of
    // tables, fields and tags are found here.
    EXPECT_TRUE(tables.insert(t.name).second) << "table twice: " << t.name;
    EXPECT_LE(t.name.size(), 8u) << t.name;
    std::set<std::string> names;
    for (const auto& f : t.fields) {
      EXPECT_TRUE(f.type == xbase::FieldType::Character || f.type == xbase::FieldType::Numeric ||
                  f.type == xbase::FieldType::Date || f.type == xbase::FieldType::Logical ||
                  f.type == xbase::FieldType::Memo)
          << t.name << "." << f.name;
      EXPECT_LE(f.name.size(), 10u) << t.name << "." << f.name;
      EXPECT_GT(f.length, 0) << t.name << "." << f.name;
      EXPECT_TRUE(names.insert(f.name).second) << t.name << " has " << f.name << " twice";
    }
    std::set<std::string> tags;
    for (const auto& g : t.tags) {
      EXPECT_LE(g.name.size(), 10u) << t.name << " tag " << g.name;
      // Tag names are compared in lower case, so two that differ only in case count as duplicates.
      EXPECT_TRUE(tags.insert(lower(g.name)).second) << t.name << " tag twice " << g.name;
    }
    EXPECT_EQ(t.indexed(), !t.indexName.empty()) << t.name;
    if (t.oneRecord) {
      EXPECT_FALSE(t.indexed()) << t.name;
    }
  }
}

TEST(Catalogue, LogRecordStaysNearFifteenHundredBytes) {
  const auto& zlog = table("zlog");
  uint32_t len = zlog.schema().recordLength();
  EXPECT_GT(len, 1000u);
  EXPECT_LE(len, 1500u);
  // the archive has exactly the log's layout
  EXPECT_EQ(table("zloghist").schema().recordLength(), len);
  EXPECT_FALSE(table("zloghist").indexed());
  // Must stop the test on a mismatch: the loop below indexes the archive's fields with the log's
  // count and would run past the end of a shorter list.
  ASSERT_EQ(table("zloghist").fields.size(), zlog.fields.size());
  for (size_t i = 0; i < zlog.fields.size(); ++i) EXPECT_EQ(table("zloghist").fields[i].name, zlog.fields[i].name);
}

TEST(Catalogue, TablesFoldersAndOneRecordTables) {
  std::set<std::string> oneRecord;
  for (const auto& t : catalogue())
    if (t.oneRecord) oneRecord.insert(t.name);
  // Compared as sets, so the order of tables in the catalogue does not matter.
  EXPECT_EQ(oneRecord, (std::set<std::string>{"znumber", "zlogopt", "rdrec", "gpsdeflt", "kbrfparm", "xlsfile"}));
  EXPECT_EQ(table("dfilter").folder, Folder::Program);
  // A lookup accepts a file name with extension in another case, and the entry returned carries
  // the catalogue's own spelling.
  EXPECT_EQ(table("ZLOG.DBF").name, "zlog");
  // For an unknown name findTable returns null while table throws, so only the former needs a null
  // check.
  EXPECT_EQ(findTable("nosuch"), nullptr);
  EXPECT_THROW(table("nosuch"), xbase::XbaseError);
  EXPECT_EQ(table("zlog").tags.size(), 20u);
  EXPECT_EQ(table("rdmast").tags.size(), 12u);
  // datedes is the only descending tag
  for (const auto& t : catalogue())
    for (const auto& g : t.tags) EXPECT_EQ(g.descending, t.name == "zlog" && g.name == "datedes") << g.name;
  // filestat: one flag per module and skipit
  const auto fs = table("filestat").schema();
  for (const auto& m : familyModules()) {
    const auto* f = fs.find(m.field);
    ASSERT_NE(f, nullptr) << m.field;
    EXPECT_EQ(f->length, 1);
  }
  EXPECT_NE(fs.find("skipit"), nullptr);
}

TEST(Catalogue, EveryKeyCompilesAgainstItsTable) {
  if (!expressionsAvailable()) GTEST_SKIP() << "expressions not built yet";
  for (const auto& t : catalogue()) {
    auto schema = t.schema();
    std::string blank = schema.blankRecord();
    // The record is given a raw pointer into blank, which is declared first and so outlives it.
    xbase::BufferRecord rec(schema, reinterpret_cast<const uint8_t*>(blank.data()));
    for (const auto& g : t.tags) {
      SCOPED_TRACE(t.name + " tag " + g.name + " = " + g.keyExpr);
      xbase::Expression e;
      // A failure here leaves the whole test, since e would hold nothing to evaluate; later tags
      // and tables then go unchecked.
      ASSERT_NO_THROW(e = xbase::Expression::compile(g.keyExpr, schema));
      auto kind = e.resultKind();
      EXPECT_TRUE(kind == xbase::ValueKind::Character || kind == xbase::ValueKind::Numeric ||
                  kind == xbase::ValueKind::Date);
      if (kind == xbase::ValueKind::Character) {
        auto v = e.evaluate(rec);
        // Measured on a blank record: even with no data, a character key must have some width.
        EXPECT_GT(v.text.size(), 0u);
        EXPECT_LE(v.text.size(), 240u);
      }
    }
  }
}

// Keys built from the rules: a few values checked against the text the key rules give.
TEST(Catalogue, KeysFollowTheKeyRules) {
  if (!expressionsAvailable()) GTEST_SKIP() << "expressions not built yet";
  auto schema = table("zlog").schema();
  std::string buf = schema.blankRecord();
  auto* p = reinterpret_cast<uint8_t*>(buf.data());
  // Writes through p straight into buf, so buf must not be resized afterwards. A failed ASSERT
  // leaves only the lambda, and the test carries on.
  auto set = [&](const char* f, const xbase::Value& v) { ASSERT_TRUE(xbase::encodeField(*schema.find(f), v, p, schema.variant())); };
  set("opno", xbase::Value::character("ABC"));
  set("opcode", xbase::Value::numeric(12.5));
  set("opdesc", xbase::Value::character("PLOW"));
  set("priority", xbase::Value::character("HIGH"));
  xbase::BufferRecord rec(schema, p);
  // The first key has 41 characters: 11 for "ABC  12.500", where 12.5 is written with three
  // decimals, then PLOW padded to 30. The second has 38, 30 for the priority and 8 for the date,
  // which was never set.
  struct Case { const char* tag; std::string key; } cases[] = {
      {"opcode", "ABC  12.500" + xbase::padRight("PLOW", 30)},
      {"priority", xbase::padRight("HIGH", 30) + "        "},  // empty date: 8 blanks
  };
  for (const auto& c : cases) {
    auto e = xbase::Expression::compile(table("zlog").tag(c.tag)->keyExpr, schema);
    EXPECT_EQ(e.evaluate(rec).text, c.key) << c.tag;
  }
}

TEST(Catalogue, SortOrdersSelectLogTags) {
  const auto& browse = logBrowseSortOrders();
  const auto& filter = logFilterSortOrders();
  ASSERT_EQ(browse.size(), 18u);
  ASSERT_EQ(filter.size(), 18u);
  size_t longest = 0;
  for (const auto& o : browse) {
    EXPECT_NE(table("zlog").tag(o.tag), nullptr) << o.tag;
    longest = std::max(longest, o.label.size());
  }
  // "Home Phone Number" has this length: 4 + 1 + 5 + 1 + 6 = 17.
  EXPECT_EQ(longest, 17u);
  // The chosen label is stored in sortby, so a longer one would be cut and no longer match when
  // read back.
  EXPECT_LE(longest, table("zlogopt").schema().find("sortby")->length);
  // A label that is not in the given list falls back to logno. The two lists are not
  // interchangeable: "Work Phone" gives phone in the filter list but logno in the browse list.
  struct Case { const std::vector<SortOrder>* list; const char* label; const char* tag; } cases[] = {
      {&browse, "Company Name", "cname"},
      {&browse, "Date-Descending     ", "datedes"},  // trailing blanks as the field keeps them
      {&browse, "", "logno"},
      {&browse, "Work Phone", "logno"},               // stored by the filter browse
      {&filter, "Work Phone", "phone"},
      {&filter, "Home Phone Number", "logno"},        // stored by the log browse
      {&browse, " Route", "logno"},                   // leading blanks count
  };
  for (const auto& c : cases) EXPECT_EQ(sortTagForLabel(*c.list, c.label), c.tag) << "'" << c.label << "'";
}

TEST(Catalogue, PathsJoinWithOneSeparator) {
  // An empty folder gives the bare file name without a leading slash, and a trailing backslash is
  // turned into a slash rather than followed by one.
  struct Case { const char* folder; const char* expect; } cases[] = {
      {"", "zlog.dbf"}, {"/srv/roads/", "/srv/roads/zlog.dbf"}, {"/srv/roads", "/srv/roads/zlog.dbf"},
      {"data\\", "data/zlog.dbf"}};
  for (const auto& c : cases) EXPECT_EQ(joinPath(c.folder, "zlog.dbf"), c.expect) << c.folder;
  EXPECT_EQ(markerFileName("maxk"), std::string("maxk") + kMarkerExtension);
}

TEST(Catalogue, MissingTablesOfADataFolderInAnyCase) {
  testsupport::TempFolder f;
  createDemoDataFolder(f.str());
  EXPECT_TRUE(missingDataTables(f.str()).empty());
  std::filesystem::remove(f.file("znumber.dbf"));
  std::filesystem::remove(f.file("zlog.dbf"));
  std::filesystem::rename(f.file("zuser.dbf"), f.file("ZUSER.DBF"));
  // The vectors are compared in order, and zlog comes first although it was removed last. The
  // renamed zuser table is not listed, because names match in any case.
  EXPECT_EQ(missingDataTables(f.str()), (std::vector<std::string>{"zlog.dbf", "znumber.dbf"}));
  // A folder holding none of the catalogue's tables is not a data folder of this system.
  testsupport::TempFolder other;
  // An empty result thus has two meanings: nothing is missing, or the folder holds none of the
  // tables.
  other.touch("roads.dbf");
  EXPECT_TRUE(missingDataTables(other.str()).empty());
}
