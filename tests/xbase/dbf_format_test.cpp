// DBF files in both variants: tables written by another engine read as the independent readers
// see them, and tables written here open in those readers with the same values.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// Tables are compared as dumps, one text line per record, with live and deleted records in
// separate lists. For the fixtures, the engine's dump is held against those of two Python readers.
// For new tables, rows() is the common source: writeRows stores it through a cursor, expectedLine
// spells out the line each record should give, and all three readers must agree with that. Field
// order in fieldsFor, expectedLine and the dumps therefore has to stay the same. The remaining
// tests look at header bytes and field positions directly.
void expectSameDump(const Dump& ours, const Dump& theirs, const std::string& what) {
  // The sizes are checked first because the loops index both lists by the length of ours. A failed
  // ASSERT leaves only this helper, so the calling test goes on to its next comparison.
  ASSERT_EQ(ours.live.size(), theirs.live.size()) << what;
  ASSERT_EQ(ours.deleted.size(), theirs.deleted.size()) << what;
  for (size_t i = 0; i < ours.live.size(); ++i) ASSERT_EQ(ours.live[i], theirs.live[i]) << what << " live record " << i;
  for (size_t i = 0; i < ours.deleted.size(); ++i)
    ASSERT_EQ(ours.deleted[i], theirs.deleted[i]) << what << " deleted record " << i;
}

}  // namespace

class PeerFixture : public ::testing::TestWithParam<const char*> {};

TEST_P(PeerFixture, ReadsAsTheIndependentReadersSeeIt) {
  std::string path = peerFixture(std::string(GetParam()) + ".dbf");
  Dump ours = engineDump(path);
  auto c = Cursor::open(path, {}, readOnlyOpen());
  // No record may get lost between the two lists, whatever the other readers say.
  EXPECT_EQ(ours.live.size() + ours.deleted.size(), c->recordCount());
  if (std::string(GetParam()) != "big") {
    EXPECT_FALSE(ours.deleted.empty());
  }
  // Closes the table before the Python readers open it.
  c.reset();
  expectSameDump(ours, pythonDump("dbfread", path), "dbfread");
  expectSameDump(ours, pythonDump("dbf", path), "dbf");
}

// A table added here needs at least one deleted record, unless the test exempts it as it does big.
INSTANTIATE_TEST_SUITE_P(Tables, PeerFixture, ::testing::Values("roads", "calls", "big"));

// A fixture that is not there fails its test with the file's name, never with a crash.
TEST(PeerFixtures, AMissingOneIsNamed) {
  TempFolder dir;
  try {
    copyPeerTable("nosuch", dir.path());
    FAIL() << "no error for a missing fixture";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("xbase-peer/nosuch.dbf is missing"), std::string::npos) << e.what();
  }
}

namespace {

// One record's values in a form independent of the engine. An empty optional means the field is
// never written and stays as appendBlank left it.
struct Row {
  bool deleted;
  std::string name;
  std::optional<double> qty, cnt, amt;
  Date day;
  std::optional<bool> ok;
  std::string notes;
  // current variant only
  double count = 0;
  Date stampDay;
  // Milliseconds since midnight: 20:47:27 is 74847 seconds, so 74847000.
  int32_t stampMs = 0;
  double cost = 0, ratio = 0;
};

std::vector<Row> rows() {
  // Forty lines make 1470 bytes, far more than one 64-byte memo block.
  std::string longMemo;
  for (int i = 0; i < 40; ++i) longMemo += "line " + std::to_string(i) + " of a memo that spans blocks\r\n";
  // The second row is blank throughout. The last fills its number fields to the brim: 9999.999
  // takes all eight places of qty and 99999 all five of cnt.
  return {
      {false, "\xC5ngstr\xF6m", 12.345, -7, 1.5, Date::fromYmd(2024, 2, 29), true, longMemo, -5,
       Date::fromYmd(2021, 9, 7), (20 * 3600 + 47 * 60 + 27) * 1000, 12.3456, 0.25},
      {false, "", std::nullopt, std::nullopt, std::nullopt, Date{}, std::nullopt, "", 0, Date{}, 0, 0, 0},
      {true, "GONE", -0.5, 0, -999.99, Date::fromYmd(1999, 12, 31), false, "x", 2147483647,
       Date::fromYmd(2000, 1, 1), 0, -1.5, 1e10},
      {false, "LAST", 9999.999, 99999, 0, Date::fromYmd(2100, 1, 1), false, "short", -2147483647,
       Date::fromYmd(1970, 1, 1), 86399000, 922337203685.4775, -0.125},
  };
}

std::vector<FieldDef> fieldsFor(TableVariant v) {
  std::vector<FieldDef> f = {FieldDef::character("name", 12), FieldDef::numeric("qty", 8, 3),
                             FieldDef::numeric("cnt", 5), {"AMT", FieldType::Float, 10, 2, 0, 0},
                             FieldDef::date("day"), FieldDef::logical("ok"), FieldDef::memo("notes")};
  // These four types go only into the current variant. They are appended last, so the first seven
  // fields are the same in both.
  if (v == TableVariant::Current) {
    f.push_back(FieldDef::integer("count"));
    f.push_back(FieldDef::dateTime("stamp"));
    f.push_back(FieldDef::currency("cost"));
    f.push_back(FieldDef::doubleField("ratio", 3));
  }
  return f;
}

// Text goes into the dump as hex, so a bar or line break in a memo can't be taken for a separator,
// and code page bytes stay visible: Å in 1252 becomes c5. The unsigned char keeps the table index
// from going negative for bytes above 0x7F.
std::string hexOf(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) out += {d[c >> 4], d[c & 15]};
  return out;
}

// Eight fixed decimals make equal numbers equal text, such as -7.00000000, and n marks a blank
// field.
std::string num(std::optional<double> v) {
  if (!v) return "n";
  char b[64];
  std::snprintf(b, sizeof b, "%.8f", *v);
  return b;
}

// Builds the line a correct reader must give, fields joined by bars. The blank row in the legacy
// variant comes out as " |s|n|n|n|n|n|s": the leading blank means not deleted, s starts a text and
// n is an empty value.
std::string expectedLine(const Row& r, TableVariant v) {
  auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::string line = r.deleted ? "*" : " ";
  line += "|s" + hexOf(trimmed(r.name)) + "|" + num(r.qty) + "|" + num(r.cnt) + "|" + num(r.amt);
  line += "|" + (r.day.empty() ? std::string("n") : "d" + r.day.dtos());
  line += "|" + std::string(!r.ok ? "n" : *r.ok ? "T" : "F");
  line += "|s" + hexOf(trimmed(r.notes));
  if (v == TableVariant::Current) {
    char t[16];
    // The dump keeps whole seconds only. 74847 gives 20, 47 and 27, so the first row's stamp ends
    // in 204727.
    int s = r.stampMs / 1000;
    std::snprintf(t, sizeof t, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
    line += "|" + num(r.count) + "|" + (r.stampDay.empty() ? std::string("n") : "t" + r.stampDay.dtos() + t);
    line += "|" + num(r.cost) + "|" + num(r.ratio);
  }
  return line;
}

void writeRows(Cursor& c, TableVariant v) {
  for (const Row& r : rows()) {
    c.appendBlank();
    c.replace("name", Value::character(r.name));
    if (r.qty) c.replace("qty", Value::numeric(*r.qty));
    if (r.cnt) c.replace("cnt", Value::numeric(*r.cnt));
    if (r.amt) c.replace("amt", Value::numeric(*r.amt));
    c.replace("day", Value::ofDate(r.day));
    if (r.ok) c.replace("ok", Value::boolean(*r.ok));
    c.replaceText("notes", "placeholder");  // rewritten below: the memo moves or stays
    // The 11-byte placeholder is replaced by a memo much longer than its block in the first row,
    // and by shorter or empty ones in the others.
    c.replaceText("notes", r.notes);
    if (v == TableVariant::Current) {
      c.replace("count", Value::numeric(r.count));
      c.replace("stamp", r.stampDay.empty() ? Value::null() : Value::dateTime(r.stampDay, r.stampMs));
      c.replace("cost", Value::numeric(r.cost));
      c.replace("ratio", Value::numeric(r.ratio));
    }
    // Comes last because the deletion applies to the current record, after its fields are filled.
    if (r.deleted) c.deleteRecord();
  }
}

}  // namespace

class WrittenTable : public ::testing::TestWithParam<TableVariant> {};

TEST_P(WrittenTable, OpensInTheIndependentReadersWithTheSameValues) {
  TempFolder dir;
  TableVariant v = GetParam();
  std::string path = dir.file("Written.dbf");
  {
    auto c = Cursor::create(path, TableSchema(fieldsFor(v), v), createAs(v));
    writeRows(*c, v);
  }
  path = dir.file("written.dbf");  // new files are named in lower case
  Dump want;
  // Picks the list by the deleted flag and keeps the row order, giving three live lines and one
  // deleted.
  for (const Row& r : rows()) (r.deleted ? want.deleted : want.live).push_back(expectedLine(r, v));
  expectSameDump(engineDump(path), want, "engine");
  expectSameDump(pythonDump("dbfread", path), want, "dbfread");
  expectSameDump(pythonDump("dbf", path), want, "dbf");
}

TEST_P(WrittenTable, HeaderCarriesTypeLengthsFlagsCodePageAndEndMarker) {
  TempFolder dir;
  TableVariant v = GetParam();
  std::string path = dir.file("t.dbf");
  {
    auto c = Cursor::create(path, TableSchema(fieldsFor(v), v), createAs(v, CodePage::Cp850));
    writeRows(*c, v);
  }
  std::string bytes = readAll(path);
  auto f = openFile(path, OpenMode::ReadOnly);
  DbfHeader h = readDbfHeader(*f, "t.dbf");
  size_t n = fieldsFor(v).size();
  EXPECT_EQ(h.type, v == TableVariant::Current ? 0x30 : 0xF5);
  // With 11 fields the current header is 32 + 352 + 1 + 263 = 648 bytes long; the legacy one with
  // 7 fields is 32 + 224 + 2 = 258.
  EXPECT_EQ(h.headerLength, v == TableVariant::Current ? 32 + 32 * n + 1 + 263 : 32 + 32 * n + 2);
  EXPECT_EQ(uint8_t(bytes[32 + 32 * n]), 0x0D);
  EXPECT_EQ(h.recordCount, rows().size());
  EXPECT_EQ(h.codePageMark, 0x02);
  EXPECT_EQ(h.flags & dbf::kFlagStructuralIndex, 0);
  // Both tables have a memo field, but only the current variant says so in its flags; in the
  // legacy one the type byte 0xF5 says it.
  EXPECT_EQ(bool(h.flags & dbf::kFlagMemo), v == TableVariant::Current);
  Date today = Date::today();
  EXPECT_EQ(Date::fromYmd(h.year, h.month, h.day), today);
  // Exactly one byte, the end marker, follows the last record.
  EXPECT_EQ(bytes.size(), h.endOffset() + 1);
  EXPECT_EQ(uint8_t(bytes.back()), 0x1A);
  std::string fpt = readAll(dir.file("t.fpt"));
  // The memo file keeps its block size high byte first, unlike the numbers in the table header.
  EXPECT_EQ(uint8_t(fpt[6]) << 8 | uint8_t(fpt[7]), 64);
}

INSTANTIATE_TEST_SUITE_P(Variants, WrittenTable, ::testing::Values(TableVariant::Current, TableVariant::Legacy),
                         [](const auto& i) { return i.param == TableVariant::Current ? "Current" : "Legacy"; });

TEST(DbfFormat, CodePageMarkIsKeptAndAMissingMarkReadsAs1252) {
  TempFolder dir;
  std::string path = copyPeerTable("roads", dir.path());
  {
    auto c = Cursor::open(path);
    EXPECT_EQ(c->codePage(), CodePage::Cp1252);
    ASSERT_TRUE(c->first());
    // A write makes the test meaningful: saving must not put a 1252 mark into a header that had
    // none, even though the table is read as 1252.
    c->replace("twp", Value::character("XYZ"));
  }
  std::string bytes = readAll(path);
  EXPECT_EQ(uint8_t(bytes[29]), 0x00);
  EXPECT_EQ(uint8_t(bytes[0]), 0xF5);
  auto c = Cursor::open(path);
  ASSERT_TRUE(c->first());
  EXPECT_EQ(c->text("twp").bytes, "XYZ");
}

TEST(DbfFormat, OlderLevelOffsetsComeFromFieldLengths) {
  // roads.dbf stores 0 as every field offset; values land right only if offsets are computed.
  auto c = Cursor::open(peerFixture("roads.dbf"), {}, readOnlyOpen());
  ASSERT_TRUE(c->first());
  // Text, number and date sit at different places in the record, so reading them all from offset 0
  // could not give these three values.
  EXPECT_EQ(rtrim(c->text("roadname").bytes), "RD ELM LAKE");
  EXPECT_DOUBLE_EQ(c->number("beglog"), 44.0876);
  EXPECT_EQ(c->date("indate"), Date::fromYmd(2004, 9, 13));
}
