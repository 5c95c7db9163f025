// The scan program's index check on a table whose records were changed behind the index's back:
// each kind of disagreement between a tag and its records is named with the record, in record
// order per tag, and a sound index gives no line.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine_support.h"
#include "xbase/cdx_check.h"
#include "xbase/dbf_header.h"
#include "xbase/file_io.h"

using namespace xbase;
using namespace enginetest;

namespace {

constexpr int kRecords = 3000;  // several leaves per tag

// name N0001.., qty = record number % 40; tag big holds only qty > 10, uqty the first record of
// each qty.
std::string makeTable(const testsupport::TempFolder& dir) {
  CreateOptions o = createAs(TableVariant::Current);
  o.tags = {{"name", "name", "", false, false}, {"big", "qty", "qty > 10", false, false},
            {"qtyd", "STR(qty, 4) + name", "", true, false}, {"uqty", "qty", "", false, true}};
  auto c = Cursor::create(dir.file("t.dbf"),
                          TableSchema({FieldDef::character("name", 5), FieldDef::numeric("qty", 4)}, TableVariant::Current), o);
  for (int i = 1; i <= kRecords; ++i) {
    char b[8];
    std::snprintf(b, sizeof b, "N%04d", i);
    c->appendBlank();
    c->replace("name", Value::character(b));
    c->replace("qty", Value::numeric(i % 40));
  }
  return dir.file("t.dbf");
}

// Writes raw bytes into a field of a record, behind the index's back.
void poke(const std::string& dbf, uint32_t recno, const char* field, const std::string& bytes) {
  auto f = openFile(dbf, OpenMode::ReadWrite);
  DbfHeader h = readDbfHeader(*f, "t.dbf");
  f->writeAt(h.recordOffset(recno) + h.schema.find(field)->offset, bytes.data(), bytes.size());
}

void setCount(const std::string& dbf, uint32_t count) {
  auto f = openFile(dbf, OpenMode::ReadWrite);
  DbfHeader h = readDbfHeader(*f, "t.dbf");
  h.recordCount = count;
  writeDbfCounts(*f, h);
}

}  // namespace

TEST(IndexCheck, NamesEachRecordWhoseKeysDisagreeWithTheTags) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  EXPECT_EQ(checkIndex(dbf), std::vector<std::string>{});

  poke(dbf, 900, "name", "X0900");  // name and qtyd keys differ
  poke(dbf, 20, "qty", "   5");     // qty 20 -> 5: leaves big
  poke(dbf, 5, "qty", "  25");      // qty 5 -> 25: joins big without a key
  EXPECT_EQ(checkIndex(dbf), (std::vector<std::string>{
                                 "t.cdx tag BIG: record 5 has no key.",
                                 "t.cdx tag BIG: record 20 is listed but does not meet the condition.",
                                 "t.cdx tag NAME: the key of record 900 differs from its expression on the record.",
                                 "t.cdx tag QTYD: the key of record 5 differs from its expression on the record.",
                                 "t.cdx tag QTYD: the key of record 20 differs from its expression on the record.",
                                 "t.cdx tag QTYD: the key of record 900 differs from its expression on the record.",
                                 "t.cdx tag UQTY: the key of record 5 differs from its expression on the record.",
                                 "t.cdx tag UQTY: the key of record 20 differs from its expression on the record.",
                             }));
}

TEST(IndexCheck, NamesRecordsTheTagsListBeyondTheTableAndRecordsTheyLack) {
  testsupport::TempFolder dir;
  std::string dbf = makeTable(dir);
  setCount(dbf, kRecords - 1);
  std::vector<std::string> lines = checkIndex(dbf);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "t.cdx tag NAME: it lists record 3000, which the table does not hold.",
                       "t.cdx tag QTYD: it lists record 3000, which the table does not hold.",
                   }));
  // A record appended behind the index's back.
  auto f = openFile(dbf, OpenMode::ReadWrite);
  DbfHeader h = readDbfHeader(*f, "t.dbf");
  std::string rec = " N3001  35";
  f->writeAt(h.recordOffset(kRecords + 1), rec.data(), rec.size());
  char eof = 0x1A;
  f->writeAt(h.recordOffset(kRecords + 2), &eof, 1);
  h.recordCount = kRecords + 1;
  writeDbfCounts(*f, h);
  f.reset();
  EXPECT_EQ(checkIndex(dbf), (std::vector<std::string>{
                                 "t.cdx tag BIG: record 3001 has no key.",
                                 "t.cdx tag NAME: record 3001 has no key.",
                                 "t.cdx tag QTYD: record 3001 has no key.",
                             }));
}
