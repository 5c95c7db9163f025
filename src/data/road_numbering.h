// Road record numbers: the counter `rdrec` and the programs that give numbers from it —
// `getrdrec` for one road section, the index rebuild's repair of numbers that are zero or
// repeated, and `assrdrec`, which numbers every section afresh during the system update.
#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "data/catalogue.h"

namespace xbase {
class Cursor;
}

namespace data {

// Reads the number `rdrec` holds, writes it plus one, under the counter's record lock, and
// returns the number read. A counter below 1 gives no number: it throws XbaseError(Invalid), so
// a section never receives 0, the mark of an unnumbered section. The lock is waited for `wait`,
// then XbaseError(Locked) is thrown and nothing is given.
uint32_t nextRoadRecordNumber(const std::string& rdrecPath,
                              std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

// `getrdrec`: gives the current record of `rdmast` the next road record number.
uint32_t getrdrec(xbase::Cursor& rdmast, const std::string& rdrecPath,
                  std::chrono::milliseconds wait = std::chrono::milliseconds(5000));

// The rebuild's repair: walks `rdmast` (opened shared) in the order of tag `recnum`; a record
// whose number is 0 or equals the last number kept gets the next number; the walk goes on with
// the record that followed it. Returns the count of records renumbered.
uint32_t repairRoadNumbers(const std::string& rdmastPath, const std::string& rdrecPath);

// What `assrdrec` did to the road history.
struct RoadNumberingResult {
  uint32_t sections = 0;       // road sections numbered
  uint32_t historyMoved = 0;   // history rows that followed their section to its new number
  uint32_t historyLeft = 0;    // rows left as they were: their old number was 0 or shared
};

// `assrdrec`: numbers every live road section, in stored order, from the counter. A history row
// of `rdhist` follows its section to the new number where its old number belonged to exactly one
// section; rows of a number 0 or shared by several sections are left and counted.
RoadNumberingResult assrdrec(const Folders& folders);

}  // namespace data
