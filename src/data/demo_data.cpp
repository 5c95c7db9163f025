/*
 * Builds a data folder of sample tables: counters, users, departments, roads, people and three
 * calls, with the lookup tables they refer to. createDemoDataFolder fills the base tables, calls
 * the family and inventory builders, checks that every catalogue table of the data folder exists
 * and then writes a marker file. Each table's rows come from a callback that receives the table's
 * cursor. Order counts: rdrec must exist before rdmast draws numbers from it, and rdmast hands
 * those numbers on to rdhist. Township codes, user names and priorities are repeated by hand
 * across tables and have to agree.
 */
#include "data/demo_data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "data/catalogue.h"
#include "data/demo_family_tables.h"
#include "data/demo_inventory_tables.h"
#include "data/demo_tables.h"
#include "data/road_numbering.h"
#include "data/user_id.h"
#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/number_text.h"

namespace data {
namespace {

using xbase::Cursor;
using xbase::Value;

using Row = DemoRow;

Value S(const std::string& s) { return Value::character(s); }
Value Num(double d) { return Value::numeric(d); }
Value Day(xbase::Date d) { return Value::ofDate(d); }
// Subtracts from the julian day number, so month and year ends need no special care; daysAgo(0) is
// today.
xbase::Date daysAgo(int n) { return xbase::Date{xbase::Date::today().julian - n}; }

void addRow(Cursor& c, const Row& row) { addDemoRow(c, row); }
void makeTable(const std::string& folder, const TableDef& def, const std::function<void(Cursor&)>& fill) {
  makeDemoTable(folder, def, fill);
}

// The highest number a numeric or digit field holds in an existing table; 0 when there is none.
double highestIn(const std::string& folder, const char* tableName, const char* field) {
  std::string path = xbase::findFileNoCase(folder, std::string(tableName) + ".dbf");
  if (path.empty()) return 0;
  double top = 0;
  auto c = Cursor::open(path);
  // Deleted records count too, so a counter built from this result does not fall below a number
  // that a deleted record still holds.
  c->setShowDeleted(true);
  for (c->first(); !c->eof(); c->skip(1)) {
    Value v = c->get(field);
    // Digit fields such as logno are text, so "0000001532" goes through readNumber and is compared
    // as 1532.
    double n = v.kind == xbase::ValueKind::Numeric ? v.number : xbase::readNumber(v.text);
    if (n > top) top = n;
  }
  return top;
}

// Pads with leading zeros and drops any fraction: digits(998, 10) gives "0000000998". A number
// wider than the width is returned whole, not cut, so digits(12345, 3) gives "12345".
std::string digits(double n, int width) {
  std::string s = std::to_string(static_cast<long long>(n));
  return s.size() >= size_t(width) ? s : std::string(size_t(width) - s.size(), '0') + s;
}

// Keyed by the table name exactly as the catalogue spells it. A table without an entry here is
// described by its index name in fillFilestat.
const std::map<std::string, std::string>& descriptions() {
  static const std::map<std::string, std::string> d{
      {"zloghist", "Callward Archive"},       {"znumber", "Log and Work Order Numbers"},
      {"zlogopt", "Log Browse Sort Order"},  {"rdrec", "Road Record Number"},
      {"gpsdeflt", "GPS Receiver Settings"}, {"kbrfparm", "Import Parameters File"},
      {"xlsfile", "Last Table Exported"},    {"gpsport", "GPS Ports"},
      {"gpsbaud", "GPS Speeds"},             {"mergelst", "Merge List"},
      {"worddocs", "Word Processor Documents"},
  };
  return d;
}

// Writes one record per catalogue table. The module flags are added in a loop over familyModules,
// so a new module gets its column without a change here; only callward is marked "Y".
void fillFilestat(Cursor& c) {
  for (const auto& t : catalogue()) {
    auto d = descriptions().find(t.name);
    Row row{{"tablename", S(t.name)}, {"descript", S(d != descriptions().end() ? d->second : t.indexName)}};
    for (const auto& m : familyModules()) row.emplace_back(m.field, S(m.field == "callward" ? "Y" : "N"));
    row.emplace_back("skipit", S(t.name == "gpsport" || t.name == "gpsbaud" ? "Y" : "N"));
    addRow(c, row);
  }
}

struct Road {
  const char* route;
  const char* name;
  const char* twp;
  const char* from;
  const char* to;
  double length;
};
// The order matters: each sample call picks its road by position in this array, and the section
// number in loccode is that position plus one. Inserting a road in the middle would move calls to
// other roads.
const Road kRoads[] = {
    {"CR101", "MAPLE RIDGE ROAD", "NTP", "STATE ROUTE 9", "HILLTOP LANE", 2.40},
    {"CR101", "MAPLE RIDGE ROAD", "NTP", "HILLTOP LANE", "COUNTY LINE", 1.85},
    {"CR204", "OLD MILL ROAD", "STP", "RIVER STREET", "QUARRY ROAD", 3.10},
    {"TR12", "QUARRY ROAD", "STP", "OLD MILL ROAD", "END", 0.95},
    {"TR35", "CEDAR LANE", "ETP", "MAIN STREET", "PINE AVENUE", 1.20},
};

void fillDataFolder(const std::string& folder) {
  auto make = [&](const char* name, const std::function<void(Cursor&)>& fill) { makeTable(folder, table(name), fill); };

  // Counters first: the sample roads draw their numbers from rdrec.
  make("znumber", [&](Cursor& c) {
    // In a new folder zlog does not exist yet, highestIn gives 0 and both counters start at 1000,
    // the number of the last sample call below. If a zlog is already there with 1532 as its
    // highest logno, the log counter is written as 0000001532.
    double top = std::max(1000.0, highestIn(folder, "zlog", "logno"));
    addRow(c, {{"logno", S(digits(top, 10))}, {"lstwonum", S(digits(std::max(1000.0, highestIn(folder, "zlog", "wonumber")), 10))}});
  });
  // Stores one more than the highest recnum found in rdmast, deleted records included, which is 1
  // when there is no rdmast.
  make("rdrec", [&](Cursor& c) { addRow(c, {{"recnum", Num(highestIn(folder, "rdmast", "recnum") + 1)}}); });
  make("zlogopt", [](Cursor& c) { addRow(c, {{"sortby", S("Log Number")}, {"rptsort", S("Log Number")}}); });
  make("gpsdeflt", [](Cursor& c) { addRow(c, {{"portno", S("1")}, {"baudrate", S("4800")}}); });
  // The import's first selection: a blank folder and every range open (To bounds of "Z" to the
  // width, dates to 12/31/2099), so that the first import selects every call.
  make("kbrfparm", [](Cursor& c) {
    // date2 is set by hand because the loop below only handles Character fields.
    Row open{{"date2", Value::ofDate(xbase::Date::fromYmd(2099, 12, 31))}};
    // A To bound is recognised by its type and a name ending in 2; a field 7 wide gets "ZZZZZZZ".
    // A new Character field with such a name is opened the same way.
    for (const auto& f : table("kbrfparm").fields)
      if (f.type == xbase::FieldType::Character && f.name.back() == '2') open.push_back({f.name, S(std::string(f.length, 'Z'))});
    addRow(c, open);
  });
  // Adds one record with no field set, unlike the tables made without a fill function, which get
  // no record from here.
  make("xlsfile", [](Cursor& c) { addRow(c, {}); });

  make("zuser", [](Cursor& c) {
    const char* users[][3] = {{"ADAMS", "MARY", "OFFICE MANAGER"},
                              {"BAKER", "TOM", "ROAD SUPERVISOR"},
                              {"CARTER", "LINDA", "CLERK"}};
    // The id is derived from last and first name. The zlog rows call userId with the same names,
    // so a spelling changed here must be changed there too.
    for (auto& u : users)
      addRow(c, {{"id", S(userId(u[0], u[1]))}, {"lastname", S(u[0])}, {"firstname", S(u[1])}, {"title", S(u[2])}});
  });
  make("zdept", [](Cursor& c) {
    addRow(c, {{"department", S("ROAD MAINTENANCE")}, {"supervisor", S("TOM BAKER")}, {"supertitle", S("ROAD SUPERVISOR")},
               {"deptabr", S("RDM")}, {"deptabrn", Num(10)}});
    addRow(c, {{"department", S("ENGINEERING")}, {"supervisor", S("PAUL EVANS")}, {"supertitle", S("COUNTY ENGINEER")},
               {"deptabr", S("ENG")}, {"deptabrn", Num(20)}});
    addRow(c, {{"department", S("ADMINISTRATION")}, {"supervisor", S("MARY ADAMS")}, {"supertitle", S("OFFICE MANAGER")},
               {"deptabr", S("ADM")}, {"deptabrn", Num(30)}});
  });
  make("zprior", [](Cursor& c) {
    // The first pair fixes the element type, and the remaining braces convert to it. The sample
    // calls repeat these day counts in their overdue column, so both have to change together.
    for (auto [name, days] : {std::pair{"EMERGENCY", 1}, {"HIGH", 3}, {"NORMAL", 7}, {"LOW", 30}})
      addRow(c, {{"assignment", S(name)}, {"overdue_in", Num(days)}});
  });
  make("moptab", [](Cursor& c) {
    // The sample calls copy opno, opcode and opdesc from here, for example DRN, 4.5 and DITCH
    // CLEANING.
    struct W { const char* opno; double code; const char* desc; const char* calc; } codes[] = {
        {"PAT", 1.0, "POTHOLE PATCHING", "LENGTH"},
        {"SNW", 2.0, "SNOW PLOWING", "LENGTH"},
        {"MOW", 3.0, "ROADSIDE MOWING", "LENGTH"},
        {"DRN", 4.5, "DITCH CLEANING", "LENGTH"},
        {"PAV", 5.0, "RESURFACING", "LENGTH*WIDTH-SURFACE"},
        {"SGN", 6.0, "SIGN REPAIR", "LENGTH"}};
    for (auto& w : codes)
      addRow(c, {{"opno", S(w.opno)}, {"opcode", Num(w.code)}, {"opdesc", S(w.desc)}, {"roadcalc", S(w.calc)},
                 {"f", S("Y")}, {"l", S("Y")}, {"m", S("Y")}, {"mvh", S("N")}});
  });
  make("town", [](Cursor& c) {
    // The unit codes NTP, STP and ETP are the ones used as twp by the roads and mail routes and as
    // unit by the people.
    const char* towns[][3] = {{"NTP", "NORTH TOWNSHIP", "NORTHFIELD"}, {"STP", "SOUTH TOWNSHIP", "RIVERTON"},
                              {"ETP", "EAST TOWNSHIP", "CEDAR FALLS"}};
    for (auto& t : towns)
      addRow(c, {{"unit", S(t[0])}, {"tname", S(t[1])}, {"city", S(t[2])}, {"state", S("OH")}, {"zip", S("44001")}});
  });
  make("mail", [](Cursor& c) {
    const char* routes[][4] = {{"NORTHFIELD 1", "NORTHFIELD", "44001", "NTP"},
                               {"RIVERTON 1", "RIVERTON", "44002", "STP"},
                               {"CEDAR FALLS 1", "CEDAR FALLS", "44003", "ETP"}};
    for (auto& r : routes)
      addRow(c, {{"tabval", S(r[0])}, {"city", S(r[1])}, {"state", S("OH")}, {"zip", S(r[2])}, {"twp", S(r[3])}});
  });
  make("rdclass", [](Cursor& c) {
    for (const char* k : {"LOCAL", "COLLECTOR", "ARTERIAL"}) addRow(c, {{"class", S(k)}, {"desc", S(std::string(k) + " ROAD")}});
  });
  make("rdtype", [](Cursor& c) {
    for (const char* k : {"ASPHALT", "CHIP SEAL", "GRAVEL", "CONCRETE"}) addRow(c, {{"type", S(k)}, {"desc", S(std::string(k) + " SURFACE")}});
  });
  // Looked up only now because rdrec is made above; the roads below take their numbers through
  // this path.
  std::string rdrecPath = xbase::findFileNoCase(folder, "rdrec.dbf");
  // Filled while rdmast is written and read by the rdhist rows, so rdmast has to be made first.
  // Positions follow kRoads: entry 0 is the first CR101 section, entry 2 is CR204.
  std::vector<uint32_t> roadNumbers;
  make("rdmast", [&](Cursor& c) {
    int section = 1;
    for (const auto& r : kRoads) {
      uint32_t n = nextRoadRecordNumber(rdrecPath);
      roadNumbers.push_back(n);
      // The route is padded to 7 characters and followed by a three-digit section, so the third
      // road becomes "CR204  003". The section runs on through all the roads and does not restart
      // for each route.
      std::string loc = xbase::padRight(r.route, 7) + digits(section++, 3);
      addRow(c, {{"route", S(r.route)}, {"roadname", S(r.name)}, {"loccode", S(loc)}, {"twp", S(r.twp)},
                 {"fromloc", S(r.from)}, {"toloc", S(r.to)}, {"length", Num(r.length)}, {"width", Num(24)},
                 {"type", S("ASPHALT")}, {"class", S("LOCAL")}, {"recnum", Num(n)}});
    }
  });
  make("rdhist", [&](Cursor& c) {
    if (roadNumbers.size() < 2) return;
    addRow(c, {{"recnum", Num(roadNumbers[0])}, {"date", Day(daysAgo(400))}, {"adt", Num(850)},
               {"comments", S("TRAFFIC COUNT")}});
    addRow(c, {{"recnum", Num(roadNumbers[2])}, {"date", Day(daysAgo(120))}, {"project", S("0000000998")},
               {"comments", S("CRACK SEALING")}});
  });
  make("zname", [](Cursor& c) {
    addRow(c, {{"fname", S("JOHN")}, {"lname", S("SMITH")}, {"ad1", S("12 HILLTOP LANE")}, {"city", S("NORTHFIELD")},
               {"state", S("OH")}, {"zip", S("44001")}, {"wphone", S("555-201-3344")}, {"unit", S("NTP")}, {"mcode", S("C")}});
    addRow(c, {{"fname", S("ANN")}, {"lname", S("JONES")}, {"ad1", S("400 RIVER STREET")}, {"city", S("RIVERTON")},
               {"state", S("OH")}, {"zip", S("44002")}, {"wphone", S("555-310-7788")}, {"unit", S("STP")}, {"mcode", S("C")}});
    addRow(c, {{"supnam", S("VALLEY GRAVEL SUPPLY")}, {"vendorno", Num(1001)}, {"vend14c", S("VGS")},
               {"city", S("RIVERTON")}, {"state", S("OH")}, {"wphone", S("555-300-1000")}});
  });
  make("bucds", [](Cursor& c) {
    addRow(c, {{"cd1", Num(100)}, {"desccd1", S("ROAD MATERIALS")}, {"cd2", S("GRAVEL")}, {"desc", S("GRAVEL AND STONE")}});
    addRow(c, {{"cd1", Num(200)}, {"desccd1", S("EQUIPMENT")}, {"cd2", S("FUEL")}, {"desc", S("FUEL AND OIL")}});
  });
  make("filestat", fillFilestat);
  make("zlog", [&](Cursor& c) {
    struct Call {
      int ago;
      const char* who;
      const char* fname;
      const char* lname;
      const char* phone;
      const char* priority;
      int overdue;
      const char* opno;
      double opcode;
      const char* opdesc;
      int road;
      const char* notes;
      bool done;
    } calls[] = {
        {10, "BAKER", "JOHN", "SMITH", "555-201-3344", "NORMAL", 7, "PAT", 1.0, "POTHOLE PATCHING", 0,
         "Large pothole in the eastbound lane near the Hilltop Lane intersection.", true},
        {3, "BAKER", "ANN", "JONES", "555-310-7788", "HIGH", 3, "DRN", 4.5, "DITCH CLEANING", 2,
         "Ditch along Old Mill Road is blocked and water is over the road after rain.", false},
        {0, "CARTER", "JOHN", "SMITH", "555-201-3344", "LOW", 30, "SGN", 6.0, "SIGN REPAIR", 4,
         "Stop sign at Cedar Lane and Main Street is leaning.", false},
    };
    // Three calls numbered from 998 end at 1000, the floor of the log counter in znumber. A fourth
    // call would pass that counter unless one of the two is moved.
    int number = 998;
    for (const auto& k : calls) {
      const Road& r = kRoads[k.road];
      xbase::Date date = daysAgo(k.ago);
      // Compared as a std::string, because comparing two char pointers would test addresses. Any
      // name other than BAKER gets LINDA, so a call for a third person needs its own case here.
      std::string first = k.who == std::string("BAKER") ? "TOM" : "LINDA";
      std::string notes = k.notes;
      // Due dates are the call date plus the overdue days: the first call, 10 days old with 7 days
      // allowed, was due 3 days ago, the second is due today and the third in 30 days. callinst
      // takes the first 60 characters of the notes, or all of them when shorter.
      Row row{{"logno", S(digits(number++, 10))}, {"date", Day(date)}, {"time", S("09:15:00")},
              {"takeby", S(userId("ADAMS", "MARY"))}, {"who", S(userId(k.who, first))},
              {"dept", S("ROAD MAINTENANCE")}, {"fname", S(k.fname)}, {"lname", S(k.lname)}, {"phone", S(k.phone)},
              {"priority", S(k.priority)}, {"datedue", Day(xbase::Date{date.julian + k.overdue})},
              {"opno", S(k.opno)}, {"opcode", Num(k.opcode)}, {"opdesc", S(k.opdesc)}, {"route", S(r.route)},
              {"rdname", S(r.name)}, {"location", S(r.from)}, {"toloc", S(r.to)},
              {"loccode", S(xbase::padRight(r.route, 7) + digits(k.road + 1, 3))}, {"twp", S(r.twp)},
              {"city", S("NORTHFIELD")}, {"state", S("OH")}, {"zip", S("44001")}, {"notes", S(notes)},
              {"callinst", S(notes.substr(0, 60))}, {"contact", Day(date)}};
      // Only a finished call gets dated, two days after it came in, so the first sample call was
      // closed 8 days ago.
      if (k.done) row.emplace_back("dated", Day(xbase::Date{date.julian + 2}));
      // the completed call went to a work order, the counter's last (the family's demo records share it)
      if (&k == &calls[0]) row.emplace_back("wonumber", S(digits(1000, 10)));
      addRow(c, row);
    }
  });
  // With no fill function, no sample records are supplied for these tables.
  for (const char* empty : {"zloghist", "mergelst", "worddocs"}) make(empty, nullptr);
  make("gpsport", [](Cursor& c) {
    for (const char* p : {"1", "2", "3", "4"}) addRow(c, {{"portno", S(p)}});
  });
  make("gpsbaud", [](Cursor& c) {
    for (const char* b : {"4800", "9600", "19200", "38400"}) addRow(c, {{"baudrate", S(b)}});
  });
}

}  // namespace

void createDemoDataFolder(const std::string& dataFolder) {
  std::error_code ec;
  // The error code keeps create_directories from throwing; a folder that could not be made shows
  // up when its tables are created or checked below.
  if (!dataFolder.empty()) std::filesystem::create_directories(dataFolder, ec);
  fillDataFolder(dataFolder);
  createDemoFamilyTables(dataFolder);
  createDemoInventoryTables(dataFolder);
  // A table added to the catalogue for the data folder but not made above is reported here by
  // name.
  for (const auto& t : catalogue())
    if (t.folder == Folder::Data && xbase::findFileNoCase(dataFolder, t.fileName()).empty())
      throw xbase::XbaseError(xbase::ErrorCode::Io, "Could not create " + t.fileName() + " in " + dataFolder);
  std::string marker = joinPath(dataFolder, markerFileName("mrkcopy"));
  // An existing marker file is left as it is.
  if (!xbase::fileExists(marker)) {
    std::ofstream out(marker);
    out << "marker template\n";
    // A failed open is caught here too, since writing to an unopened stream sets its error state.
    if (!out) throw xbase::XbaseError(xbase::ErrorCode::Io, "Could not write " + marker);
  }
}

// Makes only dfilter, in the program folder and without sample records, so it is separate from the
// data folder's setup.
void createProgramFolderTables(const std::string& programFolder) {
  std::error_code ec;
  if (!programFolder.empty()) std::filesystem::create_directories(programFolder, ec);
  makeTable(programFolder, table("dfilter"), nullptr);
}

}  // namespace data
