// Entry numbers, key scopes and the twin open that the grids stand on, checked against a plain
// walk of the same order on a table large enough for several levels of index pages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine_support.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

using namespace xbase;

namespace {

// The width of lname matters to the key scope test, which pads its bounds to the same 15 places.
TableSchema namesSchema() {
  return TableSchema({FieldDef::character("lname", 15), FieldDef::character("city", 20), FieldDef::numeric("n", 6, 0)},
                     TableVariant::Legacy);
}

// 3,000 records with repeated names, a fifth of them deleted.
std::string makeNames(const testsupport::TempFolder& dir) {
  std::string dbf = dir.file("names.dbf");
  CreateOptions o;
  o.variant = TableVariant::Legacy;
  // ndesc runs from high n to low, and lfor holds only the 1,000 records with n below 1000, so the
  // orders differ in length as well as direction.
  o.tags = {{"lname", "lname", ""}, {"ndesc", "n", "", true}, {"lfor", "lname", "n < 1000"}};
  auto c = Cursor::create(dbf, namesSchema(), o);
  // A fixed seed gives the same names on every run, so a failure can be repeated.
  std::mt19937 rng(7);
  for (int i = 0; i < 3000; ++i) {
    c->appendBlank();
    c->replace("lname", Value::character("NAME " + std::to_string(rng() % 400)));
    c->replace("city", Value::character("CITY"));
    c->replace("n", Value::numeric(double(i)));
    if (i % 5 == 0) c->deleteRecord();
  }
  return dbf;
}

// Every entry of the order, visible or not, as record numbers.
std::vector<uint32_t> entries(Cursor& c) {
  std::vector<uint32_t> out;
  bool show = c.showDeleted();
  // Deleted records keep their entries in the order, so they must be shown for the walk to count
  // them; the caller's setting is put back afterwards.
  c.setShowDeleted(true);
  for (bool ok = c.first(); ok; ok = c.skip(1)) out.push_back(c.recno());
  c.setShowDeleted(show);
  return out;
}

}  // namespace

TEST(Ordinals, EntryNumbersMatchAWalkInEveryKindOfOrder) {
  testsupport::TempFolder dir;
  auto c = Cursor::open(makeNames(dir));
  // The empty tag name stands for plain record order.
  for (const char* tag : {"", "lname", "ndesc", "lfor"}) {
    c->setOrder(tag);
    std::vector<uint32_t> walk = entries(*c);
    ASSERT_EQ(c->keyCount(), walk.size()) << tag;
    for (uint64_t n : {uint64_t(0), uint64_t(1), uint64_t(57), uint64_t(walk.size() / 2), uint64_t(walk.size() - 1)}) {
      // Deleted records are hidden here, yet an entry number may land on one, because numbers
      // count all entries of the order.
      ASSERT_TRUE(c->gotoOrdinal(n)) << tag << " " << n;
      EXPECT_EQ(c->recno(), walk[n]) << tag << " " << n;
      EXPECT_EQ(c->ordinal(), n) << tag;
      if (n + 1 < walk.size()) {  // a skip from an ordinal goes on in the order
        // The walk includes deleted records, so skip() must see them too, or it would pass over
        // walk[n + 1] when that one is deleted.
        c->setShowDeleted(true);
        ASSERT_TRUE(c->skip(1));
        EXPECT_EQ(c->recno(), walk[n + 1]) << tag;
        c->setShowDeleted(false);
      }
    }
    // Numbers start at 0, so the count itself is the first one past the end; there ordinal() gives
    // the count.
    EXPECT_FALSE(c->gotoOrdinal(walk.size()));
    EXPECT_TRUE(c->eof());
    EXPECT_EQ(c->ordinal(), walk.size());
  }
}

TEST(Ordinals, AKeyScopeHoldsExactlyTheEntriesWithinItsBounds) {
  testsupport::TempFolder dir;
  auto c = Cursor::open(makeNames(dir));
  c->setOrder("lname");
  // Covers a plain range, one that takes in everything, a single key, bounds in the wrong order,
  // which must give an empty scope, and an upper bound that is no key itself.
  struct Case {
    std::string from, to;
  } cases[] = {{"NAME 1", "NAME 2"}, {"", "ZZZ"}, {"NAME 3", "NAME 3"}, {"NAME 35", "NAME 34"}, {"NAME 399", "NAME 399Z"}};
  for (const Case& k : cases) {
    Cursor::KeyScope s = c->keyScope(Value::character(k.from), Value::character(k.to));
    uint64_t want = 0;
    std::string lo = k.from, hi = k.to;
    // Stored names are padded with blanks to 15, so the bounds must be as well. "NAME 3" then
    // matches only itself and not "NAME 30".
    lo.resize(15, ' ');
    hi.resize(15, ' ');
    c->setShowDeleted(true);
    for (bool ok = c->first(); ok; ok = c->skip(1)) {
      std::string v = c->text("lname").bytes;
      if (v >= lo && v <= hi) ++want;
    }
    c->setShowDeleted(false);
    EXPECT_EQ(s.size(), want) << k.from << ".." << k.to;
  }
  // A descending order numbers its scope from the top.
  c->setOrder("ndesc");
  // The bounds are given low to high even though the order descends. begin is the entry of 199,
  // and end lies one past the entry of 100.
  Cursor::KeyScope s = c->keyScope(Value::numeric(100), Value::numeric(199));
  EXPECT_EQ(s.size(), 100u);
  ASSERT_TRUE(c->gotoOrdinal(s.begin));
  EXPECT_EQ(c->number("n"), 199);
  ASSERT_TRUE(c->gotoOrdinal(s.end - 1));
  EXPECT_EQ(c->number("n"), 100);
}

TEST(Ordinals, ATwinMovesAloneAndCountsAgainAfterAnotherOpenWrites) {
  testsupport::TempFolder dir;
  std::string dbf = makeNames(dir);
  // With table buffering the append below stays with the caller until commit(), which is when the
  // index changes.
  auto caller = Cursor::open(dbf, {}, enginetest::buffered(Buffering::Table));
  caller->setOrder("lname");
  caller->setFilter(Predicate::compare("n", CompareOp::Ge, Value::numeric(10)));
  caller->first();
  caller->skip(5);
  uint32_t at = caller->recno();
  auto twin = caller->twin();
  EXPECT_EQ(twin->order(), "lname");
  ASSERT_NE(twin->filter(), nullptr);
  twin->gotoOrdinal(2000);
  twin->last();
  // The twin takes over order and filter but has its own position, so its moves leave the caller
  // where it was.
  EXPECT_EQ(caller->recno(), at);

  uint64_t gen = twin->indexGeneration(), before = twin->keyCount();
  caller->appendBlank();
  caller->replace("lname", Value::character("AAA FIRST"));
  caller->commit();
  EXPECT_NE(twin->indexGeneration(), gen);
  EXPECT_EQ(twin->keyCount(), before + 1);
  // "AAA FIRST" sorts before every "NAME ..." key, so entry 0 must be the new record; a directory
  // kept from before the commit would give the old first one.
  ASSERT_TRUE(twin->gotoOrdinal(0));
  EXPECT_EQ(twin->text("lname").bytes, "AAA FIRST      ");
}

TEST(Ordinals, ADamagedIndexGivesAnErrorNeverACrash) {
  testsupport::TempFolder dir;
  std::string dbf = makeNames(dir);
  std::string cdx = dir.file("names.cdx");
  std::string good = testsupport::readAll(cdx);
  std::mt19937 rng(99);
  for (int round = 0; round < 150; ++round) {
    // Each round starts from the sound index, so damage does not pile up.
    std::string bad = good;
    // The limit is drawn anew on every pass: a round hits at least one spot and at most six.
    for (int k = 0; k < 1 + int(rng() % 6); ++k) {
      // Page heads and interior child pointers are what the directory reads.
      size_t page = 1024 + 512 * (rng() % ((bad.size() - 1024) / 512));
      // Half of the hits fall in the first 12 bytes of a page, the rest anywhere in its 512.
      size_t at = page + (rng() % 2 ? rng() % 12 : rng() % 512);
      bad[at] = char(rng());
    }
    testsupport::writeAll(cdx, bad);
    // An XbaseError and a normal result are both fine. Any other exception, a crash or a hang
    // fails the test.
    try {
      auto c = Cursor::open(dbf);
      c->setOrder(round % 2 ? "lname" : "ndesc");
      uint64_t n = c->keyCount();
      // The guard keeps n - 1 from wrapping round when the damaged index reports no entries; n + 5
      // asks past the end.
      for (uint64_t at : {uint64_t(0), n / 2, n ? n - 1 : 0, n + 5}) {
        if (c->gotoOrdinal(at)) (void)c->ordinal();
      }
      (void)c->keyScope(Value::character("NAME 1"), Value::character("NAME 3"));
    } catch (const XbaseError&) {
    }
  }
}
