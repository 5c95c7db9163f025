// Navigation in tag order through the structural index: deleted and filtered records skipped,
// seeks with whole-string equality (exact and nearest), descending tags; and every kind of write
// (buffered commits, appendFrom, zap, pack, copies with tags) leaves the index sound.
#include <gtest/gtest.h>

#include "engine_support.h"
#include "xbase/cdx_check.h"
#include "xbase/error.h"

using namespace xbase;
using namespace enginetest;
using namespace testsupport;

namespace {

std::vector<TagDef> tags() {
  return {{"name", "name", "", false, false}, {"up", "UPPER(name)", "", false, false},
          {"qtyd", "qty", "", true, false}};
}

// name / qty: B 2, a 5, AB 3 (deleted), A 1, C 4
std::string makeIndexed(const TempFolder& dir, TableVariant v = TableVariant::Legacy) {
  CreateOptions o = createAs(v);
  o.tags = tags();
  auto c = Cursor::create(dir.file("o.dbf"), TableSchema({FieldDef::character("name", 4), FieldDef::numeric("qty", 3)}, v), o);
  struct { const char* n; int q; bool del; } rows[] = {{"B", 2, false}, {"a", 5, false}, {"AB", 3, true},
                                                     {"A", 1, false}, {"C", 4, false}};
  for (auto r : rows) {
    c->appendBlank();
    c->replace("name", Value::character(r.n));
    c->replace("qty", Value::numeric(r.q));
    if (r.del) c->deleteRecord();
  }
  return dir.file("o.dbf");
}

std::string walk(Cursor& c, bool backwards = false) {
  std::string out;
  for (bool ok = backwards ? c.last() : c.first(); ok; ok = c.skip(backwards ? -1 : 1)) out += rtrim(c.text("name").bytes) + ",";
  return out;
}

}  // namespace

TEST(IndexOrder, WalksSkipDeletedAndFilteredRecordsInBothDirections) {
  TempFolder dir;
  auto c = Cursor::open(makeIndexed(dir));
  ASSERT_TRUE(c->hasIndex());
  c->setOrder("name");
  EXPECT_EQ(walk(*c), "A,B,C,a,");
  EXPECT_EQ(walk(*c, true), "a,C,B,A,");
  c->setShowDeleted(true);
  EXPECT_EQ(walk(*c), "A,AB,B,C,a,");
  c->setShowDeleted(false);
  c->setOrder("qtyd");  // descending
  EXPECT_EQ(walk(*c), "a,C,B,A,");
  c->setFilter(Predicate::compare("qty", CompareOp::Le, Value::numeric(4)));
  EXPECT_EQ(walk(*c), "C,B,A,");
  ASSERT_TRUE(c->first());
  EXPECT_FALSE(c->skip(-1));
  EXPECT_TRUE(c->bof());
  EXPECT_EQ(rtrim(c->text("name").bytes), "C");
  c->clearFilter();
  c->setOrder("name");
  ASSERT_TRUE(c->gotoRecord(1));  // B: the walk goes on from there
  ASSERT_TRUE(c->skip());
  EXPECT_EQ(rtrim(c->text("name").bytes), "C");
  c->setOrder("");
  EXPECT_EQ(walk(*c), "B,a,A,C,");
  EXPECT_THROW(c->setOrder("nosuch"), XbaseError);
}

// A tag chosen while the current record lies outside it (its FOR condition excludes it): the
// walks from either end still step through the tag and end.
TEST(IndexOrder, AnOrderChosenOnARecordOutsideItWalksFromEitherEnd) {
  TempFolder dir;
  auto c = Cursor::open(makeIndexed(dir), {}, exclusiveOpen());
  c->createTags({{"big", "name", "qty > 1", false, false}});
  ASSERT_TRUE(c->gotoRecord(4));  // A, qty 1: not in the tag
  c->setOrder("big");
  EXPECT_EQ(walk(*c), "B,C,a,");
  ASSERT_TRUE(c->gotoRecord(4));
  c->setOrder("big");
  EXPECT_EQ(walk(*c, true), "a,C,B,");
}

TEST(IndexOrder, SeekUsesWholeStringEqualityAndNearestStopsAfter) {
  TempFolder dir;
  auto c = Cursor::open(makeIndexed(dir));
  c->setOrder("name");
  struct Case { const char* key; bool nearest; bool found; const char* at; } cases[] = {
      {"A", false, true, "A"},    {"A ", false, true, "A"},  {"AB", false, false, nullptr},  // deleted
      {"AB", true, false, "B"},   {"BB", true, false, "C"},  {"Z", true, false, "a"},
      {"zz", true, false, nullptr}, {"", true, false, "A"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(c->seek(Value::character(k.key), k.nearest), k.found) << k.key;
    if (k.at) {
      EXPECT_EQ(rtrim(c->text("name").bytes), k.at) << k.key;
    } else {
      EXPECT_TRUE(c->eof()) << k.key;
    }
  }
  c->setOrder("up");
  ASSERT_TRUE(c->seek(Value::character("A")));
  EXPECT_EQ(c->recno(), 2u);  // "a" and "A" share the key; the lower record number comes first
  ASSERT_TRUE(c->skip());
  EXPECT_EQ(c->recno(), 4u);
  c->setOrder("qtyd");
  ASSERT_TRUE(c->seek(Value::numeric(4)));
  EXPECT_EQ(rtrim(c->text("name").bytes), "C");
  c->setOrder("");
  EXPECT_THROW(c->seek(Value::character("A")), XbaseError);
}

TEST(IndexOrder, RelationSeeksTheChildInItsOrder) {
  TempFolder dir;
  auto child = Cursor::open(makeIndexed(dir), "kid");
  child->setOrder("name");
  auto parent = Cursor::create(dir.file("p.dbf"), TableSchema({FieldDef::character("code", 4)}, TableVariant::Legacy),
                               createAs(TableVariant::Legacy));
  for (const char* v : {"C", "AB", "a"}) {
    parent->appendBlank();
    parent->replace("code", Value::character(v));
  }
  parent->setRelation(child.get(), "code");
  ASSERT_TRUE(parent->first());
  EXPECT_EQ(child->recno(), 5u);
  ASSERT_TRUE(parent->skip());
  EXPECT_TRUE(child->eof());  // AB is deleted: no match
  ASSERT_TRUE(parent->skip());
  EXPECT_EQ(child->recno(), 2u);
}

TEST(IndexOrder, EveryKindOfWriteLeavesTheIndexSound) {
  TempFolder dir;
  std::string path = makeIndexed(dir, TableVariant::Current);
  auto sound = [&](const char* step) { EXPECT_EQ(checkIndex(path), std::vector<std::string>{}) << step; };
  sound("create");
  {
    auto a = Cursor::open(path, {}, buffered(Buffering::Table));
    auto b = Cursor::open(path);
    a->appendBlank();
    a->replace("name", Value::character("NEW"));
    ASSERT_TRUE(a->gotoRecord(1));
    a->replace("name", Value::character("BB"));
    b->appendBlank();  // takes the number a's append had for the time being
    b->replace("name", Value::character("FROM B"));
    a->commit();
    EXPECT_EQ(a->recno(), 1u);
    a->setOrder("name");
    ASSERT_TRUE(a->seek(Value::character("NEW")));
    EXPECT_EQ(a->recno(), 7u);
  }
  sound("buffered commit");
  {
    auto src = Cursor::open(path, "src", readOnlyOpen());
    TempFolder other;
    src->copyTo(other.file("copy.dbf"), TableVariant::Legacy, nullptr, {}, tags());
    auto copy = Cursor::open(other.file("copy.dbf"));
    EXPECT_TRUE(copy->hasIndex());
    EXPECT_EQ(checkIndex(other.file("copy.dbf")), std::vector<std::string>{});
    auto c = Cursor::open(path);
    EXPECT_EQ(c->appendFrom(*copy), 6u);
  }
  sound("appendFrom");
  {
    auto c = Cursor::open(path, {}, exclusiveOpen());
    c->pack();
    EXPECT_EQ(c->recordCount(), 12u);
    c->setOrder("name");
    EXPECT_EQ(walk(*c), "A,A,BB,BB,C,C,FROM,FROM,NEW,NEW,a,a,");
  }
  sound("pack");
  {
    auto c = Cursor::open(path, {}, exclusiveOpen());
    c->zap();
    c->appendBlank();
    c->replace("name", Value::character("ZZ"));
  }
  sound("zap");
}

// A key that cannot be formed refuses the whole commit before anything is written, so the table
// and its index never disagree.
TEST(IndexOrder, AKeyThatCannotBeFormedRefusesTheCommitAndWritesNothing) {
  TempFolder dir;
  CreateOptions o = createAs(TableVariant::Legacy);
  o.tags = {{"ratio", "STR(qty/(div+1),10,2)", "", false, false}};
  auto c = Cursor::create(dir.file("r.dbf"),
                          TableSchema({FieldDef::numeric("qty", 5), FieldDef::numeric("div", 5)}, TableVariant::Legacy), o);
  c->appendBlank();
  c->replace("div", Value::numeric(2));
  c->replace("qty", Value::numeric(8));
  c->close();

  auto w = Cursor::open(dir.file("r.dbf"));
  w->setBuffering(Buffering::Row);
  ASSERT_TRUE(w->first());
  w->replace("div", Value::numeric(-1));
  EXPECT_THROW(w->commit(), XbaseError);
  w->revert();
  w->close();

  auto r = Cursor::open(dir.file("r.dbf"));
  ASSERT_TRUE(r->first());
  EXPECT_DOUBLE_EQ(r->number("div"), 2);
  EXPECT_TRUE(checkIndex(dir.file("r.dbf")).empty());
}
