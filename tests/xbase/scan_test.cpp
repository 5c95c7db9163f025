// The data-file scan and its repair: each kind of damage is reported in plain words and mended,
// the files are copied aside first, a table in use elsewhere is left alone; the command's exit
// status says whether anything was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine_support.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/scan.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// Fills record i with the name "Ri" and the memo "memo of record i", so a test can work out what
// any record must hold from its number alone. The cursor closes when the function returns, so the
// caller gets the path of a table this helper no longer holds open.
std::string makeTable(const TempFolder& dir, int n, TableVariant v = TableVariant::Current) {
  auto c = Cursor::create(dir.file("s.dbf"), TableSchema({FieldDef::character("name", 8), FieldDef::memo("notes")}, v),
                          createAs(v));
  for (int i = 1; i <= n; ++i) {
    c->appendBlank();
    c->replace("name", Value::character("R" + std::to_string(i)));
    c->replaceText("notes", "memo of record " + std::to_string(i));
  }
  return dir.file("s.dbf");
}

// Overwrites the four bytes at offset 4, the header's record count, low byte first: 3 becomes 03
// 00 00 00. Records, end marker and file size stay as they were, so a count other than the true
// one makes the header disagree with the file.
void setCount(const std::string& path, uint32_t n) {
  auto f = openFile(path, OpenMode::ReadWrite);
  uint8_t b[4] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
  f->writeAt(4, b, 4);
}

// Matches a part of a line, so a test can pin the wording that matters and leave out what stands
// around it.
bool contains(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(Scan, SoundTablesHaveNoProblems) {
  TempFolder dir;
  makeTable(dir, 5);
  copyPeerTable("roads", dir.path());
  copyPeerTable("calls", dir.path());
  auto scans = scanFolder(dir.path(), false);
  ASSERT_EQ(scans.size(), 3u);
  // The streamed text is evaluated only when the expectation fails, and then the list has an
  // entry, so front() is not called on an empty list.
  for (const auto& s : scans) EXPECT_TRUE(s.problems.empty()) << s.table << ": " << s.problems.front();
}

TEST(Scan, EachDamageIsReportedAndRepaired) {
  // The damage function gets the header as it was before the damage, so it can aim by record
  // offset. In the first case the file is cut three bytes into record 4: records 1 to 3 are whole,
  // the header still says 5, and the repair must settle on 3.
  struct Case {
    const char* name;
    std::function<void(const std::string& dbf, const DbfHeader& h)> damage;
    const char* problem;
    const char* repair;
    uint32_t countAfter;
  } cases[] = {
      {"count past the records",
       [](const std::string& p, const DbfHeader& h) { std::filesystem::resize_file(p, h.recordOffset(4) + 3); },
       "the header counts 5 records but the file holds only 3", "record count set to 3", 3},
      {"end marker missing",
       [](const std::string& p, const DbfHeader& h) { std::filesystem::resize_file(p, h.endOffset()); },
       "the end-of-file marker is missing", "end-of-file marker restored", 5},
      {"memo pointer past the end",
       [](const std::string& p, const DbfHeader& h) {
         auto f = openFile(p, OpenMode::ReadWrite);
         // Read low byte first this is 0x00100000, block 1,048,576, far beyond a memo file that
         // holds five short memos. Record numbers count from 1 but schema fields from 0, so
         // field(1) is the notes field.
         uint8_t far[4] = {0x00, 0x00, 0x10, 0x00};
         f->writeAt(h.recordOffset(2) + h.schema.field(1).offset, far, 4);
       },
       "record 2, field NOTES: the memo points past the end of the memo file",
       "record 2, field NOTES: damaged memo pointer cleared", 5},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    std::string path = makeTable(dir, 5);
    DbfHeader h;
    {
      // The header is read while the table is still sound, and the block closes the file before
      // the damage function resizes or writes it.
      auto f = openFile(path, OpenMode::ReadOnly);
      h = readDbfHeader(*f, "s.dbf");
    }
    c.damage(path, h);
    // This snapshot serves twice: the check must leave the file equal to it, and the .bak copy
    // must equal it too, which shows the copy was taken before the repair changed anything.
    std::string damaged = readAll(path);
    TableScan s = scanTable(path, false);
    EXPECT_TRUE(contains(s.problems, c.problem)) << c.name << ": " << (s.problems.empty() ? "" : s.problems[0]);
    EXPECT_EQ(readAll(path), damaged) << c.name << ": a check never writes";
    s = scanTable(path, true);
    EXPECT_TRUE(contains(s.repairs, c.repair)) << c.name;
    EXPECT_EQ(readAll(path + ".bak"), damaged) << c.name;
    // A second scan proves the repair complete: mending one kind of damage must not leave or cause
    // another.
    EXPECT_TRUE(scanTable(path, false).problems.empty()) << c.name;
    auto cur = Cursor::open(path);
    EXPECT_EQ(cur->recordCount(), c.countAfter) << c.name;
    for (uint32_t r = 1; r <= c.countAfter; ++r) {
      ASSERT_TRUE(cur->gotoRecord(r));
      EXPECT_EQ(rtrim(cur->text("name").bytes), "R" + std::to_string(r)) << c.name;
      // Only record 2 of the memo case loses its text, because its pointer was cleared. The &&
      // binds tighter than the ?:, so every other record in each case must still have its own
      // memo.
      std::string want = std::string(c.name) == "memo pointer past the end" && r == 2 ? "" : "memo of record " + std::to_string(r);
      EXPECT_EQ(cur->memo("notes").bytes, want) << c.name;
    }
  }
}

// Records past the count are what a save killed before its count moved leaves: named as such,
// the table sound, and the repair drops them as the next writer does.
TEST(Scan, LeftoversOfAnInterruptedSaveAreNamedAndMendedAsTheNextWriterDoes) {
  TempFolder dir;
  std::string path = makeTable(dir, 5);
  // The file keeps all five records while the header admits three, the opposite of a count past
  // the records. That is why the scan must list it under leftovers and keep problems empty.
  setCount(path, 3);
  TableScan s = scanTable(path, false);
  EXPECT_TRUE(s.problems.empty()) << s.problems.front();
  EXPECT_TRUE(contains(s.leftovers, "the file holds 5 records but the header counts only 3: left by an interrupted save"));
  s = scanTable(path, true);
  EXPECT_TRUE(contains(s.repairs, "mended what an interrupted save left"));
  s = scanTable(path, false);
  EXPECT_TRUE(s.problems.empty() && s.leftovers.empty());
  auto cur = Cursor::open(path);
  // Records 4 and 5 are gone: the mend goes by the header's count and does not raise it to 5 to
  // match the file.
  EXPECT_EQ(cur->recordCount(), 3u);
  ASSERT_TRUE(cur->gotoRecord(3));
  EXPECT_EQ(cur->memo("notes").bytes, "memo of record 3");
}

// A table open elsewhere is checked but not repaired, and the report says what to do; one held
// exclusively is not checked, and neither is a problem in itself.
TEST(Scan, UnreadableHeaderIsReportedAndATableInUseIsLeftAlone) {
  TempFolder dir;
  std::string path = makeTable(dir, 2);
  // Ten bytes are too few even for the fixed 32-byte start of a table header, so no field or
  // record can be located.
  writeAll(dir.file("junk.dbf"), std::string(10, 'x'));
  {
    auto open = Cursor::open(path);
    // The count is changed in the file behind the open cursor, giving a real problem (3 counted, 2
    // held) that the scan can see but must not mend while the table is in use.
    setCount(path, 3);
    std::string before = readAll(path);
    TableScan s = scanTable(path, true);
    EXPECT_FALSE(s.skipped);
    EXPECT_EQ(s.inUse, "in use by another workstation: checked, not repaired");
    EXPECT_TRUE(contains(s.problems, "the header counts 3 records but the file holds only 2"));
    EXPECT_TRUE(contains(s.unrepaired, "not repaired: it is in use by another workstation; close it there and run the repair again"));
    EXPECT_TRUE(s.repairs.empty());
    EXPECT_EQ(readAll(path), before);
    // The true count goes back before the next block opens the table, so the exclusive case starts
    // from a sound one.
    setCount(path, 2);
  }
  {
    OpenOptions ex;
    ex.exclusive = true;
    auto held = Cursor::open(path, {}, ex);
    // Checking and repairing must both give way to an exclusive holder, with the same message and
    // nothing listed as a problem or as unrepaired.
    for (bool repair : {false, true}) {
      TableScan s = scanTable(path, repair);
      EXPECT_TRUE(s.skipped);
      EXPECT_TRUE(s.problems.empty() && s.unrepaired.empty());
      EXPECT_EQ(s.inUse, "open exclusively by another workstation: not checked");
    }
  }
  TableScan junk = scanTable(dir.file("junk.dbf"), true);
  EXPECT_TRUE(contains(junk.problems, "the header is damaged"));
  EXPECT_TRUE(junk.repairs.empty());
  const auto lines = reportLines(junk);
  EXPECT_TRUE(contains(lines, "junk.dbf: not repaired: its header cannot be read; restore junk.dbf from a backup"));
  // Guards against the refusal being printed with the prefix used for repairs, which would read
  // "repaired: not repaired".
  EXPECT_FALSE(contains(lines, "repaired: not"));
}

// Dates, numbers and logicals whose bytes are none: named by record and field, and left as
// they are by the repair, which says what to do instead.
TEST(Scan, UnreadableFieldContentsAreNamedAndLeftForTheUser) {
  TempFolder dir;
  std::string path = dir.file("f.dbf");
  {
    auto c = Cursor::create(path, TableSchema({FieldDef::character("name", 8), FieldDef::date("due"),
                                                FieldDef::numeric("amount", 8, 2), FieldDef::logical("done")},
                                               TableVariant::Legacy),
                            createAs(TableVariant::Legacy));
    for (int i = 1; i <= 4; ++i) {
      // The logical field is never filled, so it stays blank in records 1 to 3. The exact list
      // expected below shows that a blank logical is no problem.
      c->appendBlank();
      c->replace("name", Value::character("R" + std::to_string(i)));
      c->replace("due", Value::ofDate(Date::fromYmd(2024, 5, i)));
      c->replace("amount", Value::numeric(i * 1.5));
    }
  }
  DbfHeader h;
  {
    auto f = openFile(path, OpenMode::ReadOnly);
    h = readDbfHeader(*f, "f.dbf");
  }
  // Writes raw bytes straight into a field, past the checks and formatting of replace(). Fields
  // count from 0 here: 1 is due, 2 is amount, 3 is done. The text must be no longer than the
  // field, or it would run into the next one.
  auto put = [&](uint32_t recno, int field, const std::string& bytes) {
    auto f = openFile(path, OpenMode::ReadWrite);
    f->writeAt(h.recordOffset(recno) + h.schema.field(size_t(field)).offset, bytes.data(), bytes.size());
  };
  // The date has the letters O, l and x among its digits and fills its eight bytes exactly, so
  // only the content is wrong, not the layout.
  put(2, 1, "2O24l3x5");
  put(3, 2, "  12a.50");
  put(4, 2, "********");
  put(4, 3, "x");
  std::string damaged = readAll(path);
  TableScan s = scanTable(path, false);
  // Comparing the whole list fixes the order, by record and then by field, and shows that nothing
  // else is reported: record 1 and the untouched fields stay silent.
  EXPECT_EQ(s.problems, (std::vector<std::string>{"record 2, field DUE: holds \"2O24l3x5\", which is no date",
                                                  "record 3, field AMOUNT: holds \"  12a.50\", which is no number",
                                                  "record 4, field AMOUNT: holds asterisks: its number did not fit the field",
                                                  "record 4, field DONE: holds \"x\", which is no logical value"}));
  s = scanTable(path, true);
  EXPECT_TRUE(contains(s.unrepaired, "the unreadable values named above are left as they are; type the right ones on the forms"));
  auto cur = Cursor::open(path);
  ASSERT_TRUE(cur->gotoRecord(2));
  // Looks at the record's bytes directly, since reading the field as a date could not show that
  // the odd text is still there.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cur->record()) + h.schema.field(1).offset, 8), "2O24l3x5");
  EXPECT_EQ(readAll(path), damaged);
}

TEST(Scan, CommandPrintsOneLinePerProblemAndExitsNonZero) {
  TempFolder dir;
  std::string path = makeTable(dir, 3, TableVariant::Legacy);
  // Each run's exit status is checked: 0 when sound, when there are only leftovers or when all was
  // repaired, 1 when a problem remains, 2 when no folder is given.
  std::string exe = std::string(CALLWARD_BINARY_DIR) + "/callward-scan";
  std::string out;
  EXPECT_EQ(run(exe + " " + dir.path(), &out), 0);
  EXPECT_NE(out.find("1 table checked, no problems found"), std::string::npos) << out;
  setCount(path, 2);
  EXPECT_EQ(run(exe + " " + dir.path(), &out), 0);  // a leftover only: sound
  EXPECT_NE(out.find("s.dbf: the file holds 3 records but the header counts only 2: left by an interrupted save\n"),
            std::string::npos) << out;
  // Four counted over three held is a problem, not a leftover, so the same table now turns the
  // status to 1.
  setCount(path, 4);
  EXPECT_EQ(run(exe + " " + dir.path(), &out), 1);
  EXPECT_NE(out.find("s.dbf: the header counts 4 records but the file holds only 3\n"), std::string::npos) << out;
  EXPECT_NE(out.find("1 table checked, 1 problem found"), std::string::npos) << out;
  EXPECT_EQ(run(exe + " " + dir.path() + " --repair", &out), 0);  // everything found was mended
  EXPECT_NE(out.find("s.dbf: repaired: record count set to 3 from the file size"), std::string::npos) << out;
  EXPECT_NE(out.find("1 problem found; every problem found was repaired"), std::string::npos) << out;
  EXPECT_EQ(run(exe + " " + dir.path(), &out), 0);
  EXPECT_EQ(run(exe + " 2>/dev/null", &out), 2);
}

// A table the program does not define: its index is rebuilt from every tag definition still
// readable and the others are named as lost; with no definition readable at all it is left to
// open without an index.
TEST(Scan, AForeignIndexIsRebuiltFromWhatItStillDefines) {
  TempFolder dir;
  std::string dbf = copyPeerTable("calls", dir.path()), cdx = dir.file("calls.cdx");
  std::vector<std::string> before;
  std::string phoneTag;
  for (const auto& t : Cursor::open(dbf, {}, readOnlyOpen())->tags()) {
    before.push_back(t.name);
    if (t.keyExpr == "PHONE") phoneTag = t.name;
  }
  ASSERT_FALSE(phoneTag.empty());
  std::string all = readAll(cdx);
  // The added NUL makes the search hit the text where PHONE ends, not a longer expression that
  // begins with it. It is appended as a char because a literal "PHONE\0" would lose it when turned
  // into a string.
  size_t at = all.find(std::string("PHONE") + '\0');
  ASSERT_NE(at, std::string::npos);
  // Five bytes replace five, so everything else in the index file keeps its offset and only this
  // one definition becomes unreadable.
  all.replace(at, 5, "PH@#E");
  writeAll(cdx, all);

  TableScan s = scanTable(dbf, true);
  EXPECT_TRUE(contains(s.repairs, "index rebuilt from its own tag definitions")) << (s.repairs.empty() ? "" : s.repairs[0]);
  EXPECT_EQ(s.lost, std::vector<std::string>{"index tag " + phoneTag + ": its definition could not be read"});
  std::vector<std::string> after;
  for (const auto& t : Cursor::open(dbf, {}, readOnlyOpen())->tags()) after.push_back(t.name);
  // The remaining names are compared in sequence, so the rebuilt index must keep the tags in their
  // former order as well as their names.
  std::erase(before, phoneTag);
  EXPECT_EQ(after, before);
  EXPECT_TRUE(scanTable(dbf, false).problems.empty());

  // Now no definition can be read. The table must still open, without an index, and a later scan
  // must find nothing to complain of.
  writeAll(cdx, std::string(4096, 'x'));
  s = scanTable(dbf, true);
  EXPECT_TRUE(contains(s.repairs, "index flag cleared: the table opens without an index"));
  EXPECT_TRUE(contains(s.lost, "its index tags: The tag list of calls.cdx cannot be read"));
  EXPECT_FALSE(Cursor::open(dbf)->hasIndex());
  EXPECT_TRUE(scanTable(dbf, false).problems.empty());
}

