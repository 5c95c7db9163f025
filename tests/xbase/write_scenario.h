// A run of writes through exclusive opens that read between their writes, kept byte for byte in
// tests/fixtures/engine-writes/ as the engine wrote it when every read was a read call: an
// indexed table with a memo file, and one without an index, whose appends are held back and
// written in batches. Deterministic but for the date the header is stamped with.
#pragma once
#include <string>

#include "xbase/cursor.h"

namespace enginetest {

inline std::string scenarioName(int i) { return "N" + std::to_string((i * 7919) % 1000); }

inline void writeScenario(const std::string& folder) {
  using namespace xbase;
  TableSchema schema({FieldDef::character("name", 12), FieldDef::numeric("qty", 6), FieldDef::memo("notes")},
                     TableVariant::Current);
  CreateOptions indexed;
  indexed.tags = {{"name", "name", "", false, false}, {"qty", "STR(qty,6)", "", true, false}};
  {
    auto c = Cursor::create(folder + "/a.dbf", schema, indexed);
    c->setOrder("name");
    for (int i = 0; i < 600; ++i) {
      c->appendBlank();
      c->replace("name", Value::character(scenarioName(i)));
      c->replace("qty", Value::numeric(i));
      if (i % 5 == 0) c->replaceText("notes", std::string(size_t(40 + i % 90), char('a' + i % 26)));
      if (i % 50 == 49) {
        c->first();
        c->skip(20);
        (void)c->text("name");
        c->seek(Value::character("N7"), true);
        (void)c->number("qty");
      }
    }
    for (uint32_t r = 3; r <= 600; r += 37) {
      c->gotoRecord(r);
      c->deleteRecord();
    }
    c->gotoRecord(40);
    c->recall();
    c->gotoRecord(77);
    c->replace("name", Value::character("MOVED"));
    c->gotoRecord(5);
    c->replaceText("notes", std::string(700, 'z'));
    c->setBuffering(Buffering::Table);
    for (uint32_t r = 100; r < 140; ++r) {
      c->gotoRecord(r);
      c->replace("qty", Value::numeric(r * 3));
    }
    for (int i = 0; i < 30; ++i) {
      c->appendBlank();
      c->replace("name", Value::character("LATE" + std::to_string(i)));
      c->replaceText("notes", "late " + std::to_string(i));
    }
    c->commit();
  }
  {
    auto c = Cursor::create(folder + "/b.dbf", schema);
    for (int i = 0; i < 3000; ++i) {
      c->appendBlank();
      c->replace("name", Value::character(scenarioName(i)));
      c->replace("qty", Value::numeric(i));
      if (i % 7 == 0) c->replaceText("notes", std::string(size_t(10 + i % 200), char('A' + i % 26)));
      if (i % 500 == 499) {
        c->gotoRecord(uint32_t(i / 2 + 1));
        (void)c->number("qty");
        c->replace("qty", Value::numeric(-i));
      }
    }
  }
}

}  // namespace enginetest
