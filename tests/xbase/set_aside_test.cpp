// The cursors of this process letting go of the tables of a folder for a repair run by another
// program and coming back: the other program takes each table exclusively meanwhile, and every
// cursor returns to its record, its order and its buffered changes.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

std::string makeNames(const std::string& path, int n) {
  CreateOptions o = createAs(TableVariant::Legacy);
  o.tags = {{"name", "name", "", false, false}};
  auto c = Cursor::create(path, TableSchema({FieldDef::character("name", 8), FieldDef::memo("notes")}, TableVariant::Legacy), o);
  for (int i = n; i >= 1; --i) {
    c->appendBlank();
    c->replace("name", Value::character("N" + std::to_string(i)));
  }
  return path;
}

}  // namespace

TEST(TablesSetAside, AnotherProgramTakesTheTablesAndEveryCursorComesBackAsItWas) {
  TempFolder dir, other;
  std::string path = makeNames(dir.file("s.dbf"), 5);
  std::string elsewhere = makeNames(other.file("o.dbf"), 2);
  auto edit = Cursor::open(path, {}, buffered(Buffering::Table));
  edit->setOrder("name");
  ASSERT_TRUE(edit->seek(Value::character("N3")));
  uint32_t at = edit->recno();
  edit->replace("name", Value::character("N3X"));
  edit->replaceText("notes", "typed, not saved");
  auto adding = Cursor::open(path, {}, buffered(Buffering::Table));
  adding->appendBlank();
  adding->replace("name", Value::character("N9"));
  auto reader = Cursor::open(path, {}, readOnlyOpen());
  ASSERT_TRUE(reader->gotoRecord(2));
  auto kept = Cursor::open(elsewhere);

  {
    TablesSetAside aside = setAsideTablesIn(dir.path());
    EXPECT_EQ(aside.tables(), std::vector<std::string>{"s.dbf"});
    {
      auto repair = Cursor::open(path, {}, exclusiveOpen());  // as the repair takes it
      repair->replaceIndex({{"name", "name", "", false, false}});
    }
    EXPECT_THROW(Cursor::open(elsewhere, {}, exclusiveOpen()), XbaseError);  // another folder stays held
    EXPECT_TRUE(aside.reopen().empty());
  }
  EXPECT_EQ(edit->recno(), at);
  EXPECT_EQ(edit->order(), "name");
  EXPECT_EQ(rtrim(edit->text("name").bytes), "N3X");
  EXPECT_EQ(edit->memo("notes").bytes, "typed, not saved");
  EXPECT_EQ(reader->recno(), 2u);
  EXPECT_THROW(Cursor::open(path, {}, exclusiveOpen()), XbaseError);  // held again
  edit->commit();
  adding->commit();
  auto check = Cursor::open(path, {}, readOnlyOpen());
  check->setOrder("name");
  ASSERT_TRUE(check->seek(Value::character("N3X")));
  EXPECT_EQ(check->memo("notes").bytes, "typed, not saved");
  EXPECT_TRUE(check->seek(Value::character("N9")));
  EXPECT_EQ(check->recordCount(), 6u);
}
