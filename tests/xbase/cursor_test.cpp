// Cursor semantics: navigation with deleted records hidden, bof/eof, filters with whole-string
// equality, field access by name, several cursors on one table, files found regardless of case.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_support.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

// Each test builds a small table in its own temporary folder, moves one or more cursors over it
// and checks pointer, flags and field contents after the moves. smallSchema gives the three fields
// most tests share, and makeTable fills such a table and hands back only its path, so a test opens
// the finished file anew. The order of calls matters throughout, since a move starts from where
// the last one left the pointer. The DataSession tests reach their cursors through a session by
// alias instead of holding them directly.
TableSchema smallSchema(TableVariant v = TableVariant::Current) {
  return TableSchema({FieldDef::character("name", 6), FieldDef::numeric("qty", 5), FieldDef::memo("notes")}, v);
}

// Records 1..n named R1..Rn with qty = number; the listed ones deleted.
std::string makeTable(const TempFolder& dir, int n, std::vector<int> deleted, const std::string& file = "t.dbf") {
  auto c = Cursor::create(dir.file(file), smallSchema());
  for (int i = 1; i <= n; ++i) {
    c->appendBlank();
    c->replace("name", Value::character("R" + std::to_string(i)));
    c->replace("qty", Value::numeric(i));
    // deleteRecord acts on the current record, which is still the one just appended and filled. A
    // number above n in the list matches nothing.
    for (int d : deleted)
      if (d == i) c->deleteRecord();
  }
  // The writing cursor is local and goes away on return, so the caller opens a table nobody else
  // holds.
  return dir.file(file);
}

}  // namespace

TEST(Cursor, NavigationHidesDeletedRecordsAndReportsBofAndEof) {
  TempFolder dir;
  auto c = Cursor::open(makeTable(dir, 6, {2, 5}));
  // With 2 and 5 deleted the visible records are 1, 3, 4 and 6. The steps form one walk: skipping
  // off record 6 lands on 7, one past the count, and stays there, while going back from 1 stays on
  // 1 and only raises bof. A skip of two counts visible records, so from 3 it passes 4 and lands
  // on 6.
  struct Step { const char* op; bool result; uint32_t recno; bool bof, eof; } steps[] = {
      {"first", true, 1, false, false}, {"skip", true, 3, false, false},  {"skip", true, 4, false, false},
      {"skip", true, 6, false, false},  {"skip", false, 7, false, true},   {"skip", false, 7, false, true},
      {"back", true, 6, false, false},  {"last", true, 6, false, false},  {"first", true, 1, false, false},
      {"back", false, 1, true, false},  {"back", false, 1, true, false},   {"skip", true, 3, false, false},
      {"skip2", true, 6, false, false}, {"back2", true, 3, false, false},
  };
  for (const auto& s : steps) {
    std::string op = s.op;
    // The last branch takes every op not named before it, so a misspelt op in the table would run
    // as back2.
    bool r = op == "first" ? c->first() : op == "last" ? c->last() : op == "skip" ? c->skip()
           : op == "back" ? c->skip(-1) : op == "skip2" ? c->skip(2) : c->skip(-2);
    EXPECT_EQ(r, s.result) << op;
    EXPECT_EQ(c->recno(), s.recno) << op;
    EXPECT_EQ(c->bof(), s.bof) << op;
    EXPECT_EQ(c->eof(), s.eof) << op;
  }
  EXPECT_EQ(c->recordCount(), 6u);  // deleted records are still records of the file
  // The setting takes effect on the cursor already open; the same walk now also stops at 2 and 5.
  c->setShowDeleted(true);
  std::vector<uint32_t> seen;
  for (bool ok = c->first(); ok; ok = c->skip()) seen.push_back(c->recno());
  EXPECT_EQ(seen, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
}

TEST(Cursor, GotoIsPhysicalAndEmptyViewsAreBofAndEof) {
  TempFolder dir;
  auto c = Cursor::open(makeTable(dir, 3, {2}));
  // Going to a record by number ignores the hiding of deleted records, so record 2 becomes current
  // although visible() is false for it.
  ASSERT_TRUE(c->gotoRecord(2));
  EXPECT_TRUE(c->deleted());
  EXPECT_FALSE(c->visible());
  EXPECT_FALSE(c->gotoRecord(0));
  EXPECT_FALSE(c->gotoRecord(4));
  EXPECT_EQ(c->recno(), 2u);  // a refused goto leaves the pointer alone
  EXPECT_EQ(c->text("name").bytes, "R2    ");

  TempFolder dir2;
  // Two ways to have nothing to show: a table without records, and one whose two records are both
  // deleted. The pointer rests one past the physical count, so at 1 in the first case and at 3 in
  // the second.
  for (auto deleted : {std::vector<int>{}, std::vector<int>{1, 2}}) {
    auto e = Cursor::open(makeTable(dir2, deleted.empty() ? 0 : 2, deleted, "e.dbf"));
    EXPECT_FALSE(e->first());
    EXPECT_TRUE(e->bof());
    EXPECT_TRUE(e->eof());
    EXPECT_EQ(e->recno(), e->recordCount() + 1);
    EXPECT_FALSE(e->skip());
    EXPECT_FALSE(e->skip(-1));
    EXPECT_EQ(e->text("name").bytes, "      ");  // the blank record at eof
  }
}

TEST(Cursor, FiltersUseWholeStringEqualityAndUpperCase) {
  TempFolder dir;
  auto c = Cursor::create(dir.file("f.dbf"), smallSchema());
  for (const char* n : {"A", "AB", "a", "ABC", "B"}) {
    c->appendBlank();
    c->replace("name", Value::character(n));
    // qty holds the length of the name, which gives A, a and B 1, AB 2 and ABC 3 for the numeric
    // cases below.
    c->replace("qty", Value::numeric(double(std::string(n).size())));
  }
  // Runs one filter over the whole table and joins the names in record order, each followed by a
  // comma, so no match gives an empty string. The filter is cleared before returning, so cases
  // don't affect each other, but the pointer is left at the end.
  auto names = [&](const Predicate& p) {
    std::string out;
    c->setFilter(p);
    for (bool ok = c->first(); ok; ok = c->skip()) out += rtrim(c->text("name").bytes) + ",";
    c->clearFilter();
    return out;
  };
  // Trailing blanks don't count in a comparison, so "A   " finds A but not AB. Order goes by byte
  // value, which puts the lower-case a after AB and B. Against a value longer than the field, the
  // stored ABC counts as blank-filled: it is equal up to the X in the tenth place and therefore
  // less.
  struct Case { Predicate p; const char* want; } cases[] = {
      {Predicate::compare("name", CompareOp::Eq, Value::character("A")), "A,"},
      {Predicate::compare("name", CompareOp::Eq, Value::character("A   ")), "A,"},
      {Predicate::compare("NAME", CompareOp::Eq, Value::character("a"), true), "A,a,"},
      {Predicate::compare("name", CompareOp::Ne, Value::character("A")), "AB,a,ABC,B,"},
      {Predicate::compare("name", CompareOp::Eq, Value::character("ABC      X")), ""},  // longer than the field
      {Predicate::compare("name", CompareOp::Lt, Value::character("ABC      X")), "A,AB,ABC,"},
      {Predicate::compare("name", CompareOp::Gt, Value::character("AB")), "a,ABC,B,"},
      {Predicate::between("name", Value::character("A"), Value::character("AB")), "A,AB,"},
      {Predicate::startsWith("name", "AB"), "AB,ABC,"},
      {Predicate::compare("qty", CompareOp::Ge, Value::numeric(2)) && !Predicate::startsWith("name", "ABC"), "AB,"},
      {Predicate::compare("qty", CompareOp::Eq, Value::numeric(3)) ||
           Predicate::compare("name", CompareOp::Eq, Value::character("B")), "ABC,B,"},
  };
  for (const auto& k : cases) EXPECT_EQ(names(k.p), k.want);
  // Records are tried on their stored bytes before they are loaded; a buffered change counts.
  c->setBuffering(Buffering::Table);
  ASSERT_TRUE(c->gotoRecord(5));
  // Table buffering keeps this change while the pointer moves on to record 1, so both records have
  // pending changes when the filters run.
  c->replace("name", Value::character("Z5"));
  ASSERT_TRUE(c->gotoRecord(1));
  c->deleteRecord();
  EXPECT_EQ(names(Predicate::compare("name", CompareOp::Eq, Value::character("Z5"))), "Z5,");
  // Only record 1 holds a name not above "A", so the empty result shows that its buffered deletion
  // already hides it.
  EXPECT_EQ(names(Predicate::compare("name", CompareOp::Le, Value::character("A"))), "");
  c->revert();
  c->setBuffering(Buffering::None);
  // A number compared with text, or an unknown field, is a fault reported at once, not a miss.
  EXPECT_THROW(c->setFilter(Predicate::compare("qty", CompareOp::Eq, Value::character("1"))), XbaseError);
  EXPECT_FALSE(c->hasFilter());
  EXPECT_THROW(c->setFilter(Predicate::compare("nosuch", CompareOp::Eq, Value::numeric(1))), XbaseError);
}

TEST(Cursor, FieldsByNameAndValuesThatDoNotFit) {
  TempFolder dir;
  auto c = Cursor::open(makeTable(dir, 1, {}));
  ASSERT_TRUE(c->first());
  c->replace("QtY", Value::numeric(42));
  EXPECT_DOUBLE_EQ(c->number("qty"), 42);
  // qty is five wide and 123456 needs six digits. A number that doesn't fit is refused, whereas
  // the text below is cut to the field's six characters.
  EXPECT_THROW(c->replace("qty", Value::numeric(123456)), XbaseError);
  EXPECT_THROW(c->replace("qty", Value::character("12")), XbaseError);
  EXPECT_THROW(c->get("missing"), XbaseError);
  c->replace("name", Value::character("TOOLONGNAME"));
  EXPECT_EQ(c->text("name").bytes, "TOOLON");
  // A second cursor reads the values from the table, so the check does not rest on what the first
  // one holds in memory.
  auto fresh = Cursor::open(dir.file("t.dbf"));
  ASSERT_TRUE(fresh->first());
  EXPECT_DOUBLE_EQ(fresh->number("qty"), 42);  // the refused values wrote nothing
  EXPECT_EQ(fresh->get("notes").text, "");
}

TEST(Cursor, SeveralCursorsOnOneTableHaveTheirOwnPointers) {
  TempFolder dir;
  std::string path = makeTable(dir, 4, {});
  auto a = Cursor::open(path), b = Cursor::open(path);
  ASSERT_TRUE(a->gotoRecord(2));
  ASSERT_TRUE(b->last());
  // No buffering is set, so the change shows as soon as the other cursor goes to record 2, while
  // that cursor's own pointer stays on 4 until then.
  a->replace("name", Value::character("CHANGE"));
  EXPECT_EQ(b->recno(), 4u);
  ASSERT_TRUE(b->gotoRecord(2));
  EXPECT_EQ(b->text("name").bytes, "CHANGE");
  b->appendBlank();
  EXPECT_EQ(b->recno(), 5u);
  // The append was made through b, yet a counts it without being reopened.
  EXPECT_EQ(a->recordCount(), 5u);
  ASSERT_TRUE(a->last());
  EXPECT_EQ(a->recno(), 5u);
}

TEST(Cursor, FilesAreFoundRegardlessOfCaseAndCreatedLowerCase) {
  TempFolder dir;
  { Cursor::create(dir.file("ZLog.DBF"), smallSchema())->appendBlank(); }
  EXPECT_TRUE(std::filesystem::exists(dir.file("zlog.dbf")));
  EXPECT_TRUE(std::filesystem::exists(dir.file("zlog.fpt")));
  // Both files are renamed, because the lookup has to find the memo file as well as the table; the
  // memo write below would fail otherwise.
  std::filesystem::rename(dir.file("zlog.dbf"), dir.file("ZLOG.DBF"));
  std::filesystem::rename(dir.file("zlog.fpt"), dir.file("ZLOG.FPT"));
  auto c = Cursor::open(dir.file("zlog.dbf"));
  ASSERT_TRUE(c->first());
  c->replaceText("notes", "found");
  EXPECT_EQ(c->alias(), "zlog");
  EXPECT_EQ(c->memo("notes").bytes, "found");
  EXPECT_THROW(Cursor::open(dir.file("other.dbf")), XbaseError);
}

TEST(DataSession, AliasesAreCaseInsensitive) {
  TempFolder dir;
  std::string path = makeTable(dir, 2, {});
  DataSession s;
  Cursor& t = s.open(path);
  EXPECT_EQ(t.alias(), "t");
  Cursor& other = s.open(path, "Second");
  EXPECT_EQ(&s.cursor("SECOND"), &other);
  // The same path may be opened again under another alias; what is refused here is an alias that
  // differs from "Second" only in case.
  EXPECT_THROW(s.open(path, "second"), XbaseError);
  s.select("T");
  EXPECT_EQ(s.selected(), &t);
  s.close("second");
  EXPECT_FALSE(s.has("Second"));
  EXPECT_THROW(s.cursor("second"), XbaseError);
  EXPECT_EQ(s.aliases(), std::vector<std::string>{"t"});
}

TEST(Cursor, RelationWithoutOrderMovesTheChildByRecordNumber) {
  TempFolder dir;
  std::string child = makeTable(dir, 3, {}, "child.dbf");
  auto parent = Cursor::create(dir.file("parent.dbf"), TableSchema({FieldDef::numeric("link", 3)}, TableVariant::Legacy));
  for (int v : {3, 1, 9}) {
    parent->appendBlank();
    parent->replace("link", Value::numeric(v));
  }
  auto kid = Cursor::open(child, "kid");
  // Set while the parent still stands on its last record, link 9. The first() below moves it to
  // link 3, and the child follows.
  parent->setRelation(kid.get(), "link");
  ASSERT_TRUE(parent->first());
  EXPECT_EQ(kid->recno(), 3u);
  ASSERT_TRUE(parent->skip());
  EXPECT_EQ(kid->recno(), 1u);
  EXPECT_EQ(static_cast<const RecordSource*>(parent.get())->related("KID"), kid.get());
  ASSERT_TRUE(parent->skip());
  // Link 9 points past the child's three records, so the child goes to its end instead of keeping
  // record 1.
  EXPECT_TRUE(kid->eof());
}

TEST(DataSession, ClosingARelatedCursorLeavesTheParentsOtherRelations) {
  TempFolder dir;
  std::string child = makeTable(dir, 3, {}, "child.dbf");
  std::string parentPath = dir.file("parent.dbf");
  {
    auto p = Cursor::create(parentPath, TableSchema({FieldDef::numeric("link", 3)}, TableVariant::Legacy));
    for (int v : {3, 1}) {
      p->appendBlank();
      p->replace("link", Value::numeric(v));
    }
  }
  DataSession s;
  Cursor& parent = s.open(parentPath);
  Cursor& one = s.open(child, "one");
  Cursor& two = s.open(child, "two");
  parent.setRelation(&one, "link");
  parent.setRelation(&two, "link");
  // The parent must drop its relation to the closed cursor here, or its next move would try to
  // move that cursor too. The relation to two has to survive and still follow links 3 and 1.
  s.close("one");
  ASSERT_TRUE(parent.first());
  EXPECT_EQ(two.recno(), 3u);
  ASSERT_TRUE(parent.skip());
  EXPECT_EQ(two.recno(), 1u);
}

TEST(Cursor, TextCarriesItsCodePageAndAnotherTablesTextIsReEncoded) {
  TempFolder dir;
  CreateOptions cp850;
  cp850.codePage = CodePage::Cp850;
  auto dos = Cursor::create(dir.file("dos.dbf"), smallSchema(), cp850);
  auto win = Cursor::open(makeTable(dir, 1, {}));
  dos->appendBlank();
  // A plain string is taken as bytes in the table's own code page, so 0x82 is stored as it stands
  // and reads as é.
  dos->replaceText("name", std::string("\x82t\x82"));  // "été" in 850
  dos->replaceText("notes", std::string("\x81"));     // "ü"
  EXPECT_EQ(toUtf8(dos->text("name")), "\xC3\xA9t\xC3\xA9   ");
  EXPECT_EQ(toUtf8(dos->memo("notes")), "\xC3\xBC");
  win->first();
  // text() and memo() carry the code page along with the bytes, which lets the target convert: é
  // goes from 0x82 to 0xE9 and ü from 0x81 to 0xFC. Copying only the bytes would store other
  // letters.
  win->replaceText("name", dos->text("name"));
  win->replaceText("notes", dos->memo("notes"));
  EXPECT_EQ(win->text("name").bytes, "\xE9t\xE9   ");  // the same letters in 1252
  EXPECT_EQ(win->memo("notes").bytes, "\xFC");
}
