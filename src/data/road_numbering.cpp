/*
 * Gives road sections their numbers from a counter table, one section at a time or the whole table
 * at once. Both ways go through nextRoadRecordNumber, which advances the counter before the number
 * reaches a record, so a failure in between leaves a gap and not a repeat. assrdrec numbers the
 * sections first and then uses its map of old to new numbers to carry the history rows along.
 */
#include "data/road_numbering.h"

#include <map>
#include <vector>

#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {

uint32_t nextRoadRecordNumber(const std::string& rdrecPath, std::chrono::milliseconds wait) {
  // A counter holding 41 is written back as 42, and 41 is the number given.
  auto step = xbase::advanceCounter(rdrecPath, "recnum", [](const xbase::Value& v) -> std::optional<xbase::Value> {
    if (v.kind != xbase::ValueKind::Numeric || v.number < 1) return std::nullopt;
    return xbase::Value::numeric(v.number + 1);
  }, wait);
  if (!step.written)
    throw xbase::XbaseError(xbase::ErrorCode::Invalid, "The road record counter rdrec holds no number");
  return uint32_t(step.read.number);
}

uint32_t getrdrec(xbase::Cursor& rdmast, const std::string& rdrecPath, std::chrono::milliseconds wait) {
  uint32_t n = nextRoadRecordNumber(rdrecPath, wait);
  rdmast.replace("recnum", xbase::Value::numeric(n));
  return n;
}

uint32_t repairRoadNumbers(const std::string& rdmastPath, const std::string& rdrecPath) {
  auto c = xbase::Cursor::open(rdmastPath, "rdmast");
  c->setOrder("recnum");
  double last = 0;
  uint32_t renumbered = 0;
  c->first();
  while (!c->eof()) {
    double n = c->number("recnum");
    // With numbers 0, 5, 5, 7 and the counter at 20, the 0 becomes 20, the first 5 stays, the
    // second becomes 21 and 7 stays.
    if (n != 0 && n != last) {
      last = n;
      c->skip(1);
      continue;
    }
    // The renumbered record moves to its new place; the walk goes on where it stood.
    uint32_t rec = c->recno();
    // Found before the number changes, since afterwards a skip would start from the record's new
    // place in the tag. Zero means that no record followed.
    uint32_t next = c->skip(1) ? c->recno() : 0;
    c->gotoRecord(rec);
    getrdrec(*c, rdrecPath);
    if (c->buffering() != xbase::Buffering::None) c->commit();
    ++renumbered;
    if (next == 0) break;
    c->gotoRecord(next);
  }
  c->close();
  return renumbered;
}

RoadNumberingResult assrdrec(const Folders& folders) {
  RoadNumberingResult result;
  std::string rdmastPath = xbase::findFileNoCase(folders.data, table("rdmast").fileName());
  std::string rdrecPath = xbase::findFileNoCase(folders.data, table("rdrec").fileName());
  if (rdmastPath.empty() || rdrecPath.empty()) return result;
  std::string rdhistPath = xbase::findFileNoCase(folders.data, table("rdhist").fileName());

  // Both tables are opened before a number is given, so one in use stops the run while both are
  // still unchanged.
  xbase::OpenOptions exclusive;
  exclusive.exclusive = true;
  auto roads = xbase::Cursor::open(rdmastPath, "rdmast", exclusive);
  std::unique_ptr<xbase::Cursor> history;
  if (!rdhistPath.empty()) history = xbase::Cursor::open(rdhistPath, "rdhist", exclusive);

  // How many sections hold each old number: only a number of one section tells its history.
  std::map<double, int> holders;
  // The whole table is read before the first change, because only then is it known which old
  // numbers are shared.
  std::vector<std::pair<uint32_t, double>> sections;
  roads->setOrder("");
  for (roads->first(); !roads->eof(); roads->skip(1)) {
    double old = roads->number("recnum");
    ++holders[old];
    sections.emplace_back(roads->recno(), old);
  }
  std::map<double, uint32_t> renumbered;
  for (const auto& [rec, old] : sections) {
    roads->gotoRecord(rec);
    uint32_t n = getrdrec(*roads, rdrecPath);
    if (roads->buffering() != xbase::Buffering::None) roads->commit();
    ++result.sections;
    // With old numbers 3, 3 and 8, only 8 enters the map; history rows of 3 could belong to either
    // section and stay.
    if (old != 0 && holders[old] == 1) renumbered[old] = n;
  }
  roads->close();

  if (history) {
    // Each row is looked at once, by its old number, so a chain of new numbers never moves a row twice.
    history->setOrder("");
    for (history->first(); !history->eof(); history->skip(1)) {
      auto it = renumbered.find(history->number("recnum"));
      if (it == renumbered.end()) {
        ++result.historyLeft;
        continue;
      }
      history->replace("recnum", xbase::Value::numeric(it->second));
      if (history->buffering() != xbase::Buffering::None) history->commit();
      ++result.historyMoved;
    }
    history->close();
  }
  return result;
}

}  // namespace data
