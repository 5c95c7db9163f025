/*
 * Fills the demo data folder with sign, culvert, bridge and guardrail records and the code lists
 * that go with them. Small builders turn their arguments into field and value pairs, tables
 * gathers the rows of each table, and createDemoInventoryTables writes them one after another.
 * Rows are linked by stored text, blanks included, so IDs must be spelled alike wherever they
 * occur.
 */
#include "data/demo_inventory_tables.h"

#include "data/demo_tables.h"

namespace data {
namespace {

using xbase::Value;
using Rows = std::vector<DemoRow>;

Value S(const char* s) { return Value::character(s); }
Value Num(double d) { return Value::numeric(d); }

// The unit is NTP for every sign. The ID is passed already padded on the left, because maint2 and
// signnum hold it in that same form; an unpadded 1 would not equal the ID in the maintenance row.
DemoRow sign(const char* id, const char* no, const char* legend, const char* desc, const char* route,
             const char* road, double logPoint, const char* activity) {
  return {{"sign_id", S(id)},      {"sign_no", S(no)},       {"legend", S(legend)},
          {"desc", S(desc)},       {"route_no", S(route)},   {"road_name", S(road)},
          {"log_point", Num(logPoint)}, {"unit", S("NTP")},  {"activity", S(activity)}};
}

// Culverts, bridges and other kinds share one table and differ only in typestr. The inactive
// argument is Y or empty, and the diameter goes to the numeric field diameter_n.
DemoRow structure(const char* no, const char* kind, const char* inactive, const char* route, const char* road,
                  double length, double diameter) {
  return {{"culv_no", S(no)},    {"typestr", S(kind)},         {"inactive", S(inactive)},
          {"route_no", S(route)}, {"road_name", S(road)},      {"unit", S("NTP")},
          {"length", Num(length)}, {"diameter_n", Num(diameter)}};
}

// A code has a meaning only together with its box number: in oh1opt, code 1 is FATAL under box 2
// but NO INJURY under box 67.
DemoRow option(double box, const char* code, const char* desc) {
  return {{"box", Num(box)}, {"option", S(code)}, {"desc", S(desc)}};
}

struct Table {
  const char* name;
  Rows rows;
};

std::vector<Table> tables() {
  // The counters differ in meaning: signnum holds the next ID, 4, one past the highest sample
  // sign, while culvnum and gardnum hold the last number given. Guardrail lengths are end minus
  // begin, 900 - 100 = 800 feet for G-001 and 300 - 500 = -200 for G-002. Legend R1-2 of the sign
  // without an ID has no row in sleg, so looking it up there finds nothing. Tables with an empty
  // list are made without records.
  return {
      {"sign",
       {sign("                   1", "S-100", "R1-1", "STOP", "CR101", "MAPLE RIDGE ROAD", 0.35, ""),
        sign("                   2", "S-101", "W1-2", "CURVE AHEAD", "TR35", "CEDAR LANE", 1.1, ""),
        sign("                   3", "S-090", "R2-1", "SPEED LIMIT 35 (REPLACED)", "CR101", "MAPLE RIDGE ROAD", 0.8,
             "Y"),  // a history sign: listed by no picker
        sign("", "S-NOID", "R1-2", "YIELD (NO ID YET)", "CR204", "OLD MILL ROAD", 0.2, "")}},
      // The next sign ID as stored, right-aligned; the last structure numbers with leading zeros
      // and leading blanks.
      {"signnum", {{{"nextnum", S("                   4")}}}},
      {"culvnum", {{{"lastculv", S("0099")}}}},
      {"gardnum", {{{"lastgard", S("  0009")}}}},
      {"culvert",
       {structure("C-001", "CULVERT", "", "CR101", "MAPLE RIDGE ROAD", 40, 24),
        structure("C-002", "CULVERT", "Y", "TR35", "CEDAR LANE", 30, 18),  // inactive
        structure("B-001", "BRIDGE", "", "CR204", "OLD MILL ROAD", 120, 36),
        structure("B-002", "BRIDGE", "Y", "TR12", "QUARRY ROAD", 60, 24),  // inactive
        structure("F-001", "FORD", "", "TR12", "QUARRY ROAD", 20, 0)}},   // neither kind
      {"guard",
       {{{"guard_no", S("G-001")}, {"route_no", S("CR101")}, {"road_name", S("MAPLE RIDGE ROAD")},
         {"begfeet", Num(100)}, {"endfeet", Num(900)}, {"btrans", Num(150)}, {"etrans", Num(850)}},
        {{"guard_no", S("G-002")}, {"route_no", S("CR204")}, {"road_name", S("OLD MILL ROAD")},
         {"begfeet", Num(500)}, {"endfeet", Num(300)}}}},  // ends before it begins: a negative length
      {"sleg",
       {{{"legend", S("R1-1")}, {"ldesc", S("STOP")}, {"back_color", S("RED")}, {"leg_color", S("WHITE")},
         {"size", S("30X30")}, {"lprice", Num(38)}},
        {{"legend", S("W1-2")}, {"ldesc", S("CURVE AHEAD")}, {"back_color", S("YELLOW")}, {"leg_color", S("BLACK")},
         {"size", S("30X30")}, {"lprice", Num(42.5)}},
        {{"legend", S("R2-1")}, {"ldesc", S("SPEED LIMIT")}, {"size", S("24X30")}}}},  // no colours
      {"tabstype", {{{"sign_type", S("REGULATORY")}}, {{"sign_type", S("WARNING")}}}},
      {"tabmattp", {{{"mattype", S("ALUMINUM")}}, {{"mattype", S("STEEL")}}}},
      {"tabcolor", {{{"color", S("RED")}}, {{"color", S("WHITE")}}, {{"color", S("YELLOW")}}, {{"color", S("BLACK")}}}},
      {"tabmntre", {{{"owner", S("COUNTY")}}, {{"owner", S("TOWNSHIP")}}}},
      {"tabsuptp", {{{"support", S("U-CHANNEL POST")}}, {{"support", S("WOOD POST")}}}},
      {"tabmanuf", {{{"manuf", S("ACME SIGN CO")}, {"lifeyears", Num(10)}}}},
      {"tabclass", {{{"sign_class", S("TYPE I")}}, {{"sign_class", S("TYPE III")}}}},
      {"maint2",
       {{{"maint_id", S("M-1")}, {"sign_id", S("                   1")},
         {"date", Value::ofDate(xbase::Date{xbase::Date::today().julian - 60})},
         {"rep_cause1", S("KNOCKED DOWN")}, {"rep_work1", S("REPLACED SIGN")}, {"rep_work2", S("NEW POST")},
         {"employee", S("JD")}, {"rate", Num(22.5)}}}},
      {"insp2", {}},
      {"signpic", {}},
      {"signmat", {}},
      {"schools", {{{"tabval", S("NORTHFIELD LOCAL")}}, {{"tabval", S("RIVERTON CITY")}}}},
      {"vote", {{{"tabval", S("PRECINCT 1")}}, {{"tabval", S("PRECINCT 2")}}}},
      {"fire", {{{"tabval", S("NORTH FIRE DISTRICT")}}}},
      {"utility", {{{"tabval", S("RIVERTON WATER")}}}},
      {"subdiv", {{{"tabval", S("MAPLE ESTATES")}}}},
      {"ems", {{{"tabval", S("COUNTY EMS")}}}},
      {"hinv", {}},
      {"oh1", {}},
      {"cr86", {}},
      {"oh1opt",
       {option(2, "1", "FATAL"), option(2, "2", "INJURY"), option(2, "3", "PROPERTY DAMAGE ONLY"),
        option(67, "1", "NO INJURY"), option(67, "2", "POSSIBLE"), option(109, "1", "YES"), option(109, "2", "NO"),
        option(129, "1", "RELEASED"), option(129, "2", "NOT RELEASED")}},
      {"copts",
       {option(8, "1", "COUNTY ROAD"), option(8, "2", "TOWNSHIP ROAD"), option(18, "10", "10 GAGE"),
        option(18, "12", "12 GAGE")}},
      {"cr86opts", {option(1, "G", "GOOD"), option(1, "F", "FAIR"), option(1, "P", "POOR"), option(16, "Y", "YES")}},
  };
}

}  // namespace

void createDemoInventoryTables(const std::string& dataFolder) {
  // The rows are built in full at each call; whether a table is already there is tested later, for
  // one table at a time, so a partly filled folder is completed.
  for (const Table& t : tables()) makeDemoFamilyTable(dataFolder, t.name, t.rows);
}

}  // namespace data
