/*
 * Fills the demo data folder with one connected set of maintenance and accounting records.
 * createDemoFamilyTables first makes a list of empty tables, then the tables whose rows lookups
 * builds in memory, and last a second account table in the accounting subfolder. The rows refer to
 * one another by plain values such as work order, employee, vendor and account codes. Nothing here
 * checks those links, so a code changed in one table must be changed in the others that carry it.
 */
#include "data/demo_family_tables.h"

#include <filesystem>

#include "data/catalogue_family.h"
#include "data/demo_tables.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace data {
namespace {

using xbase::Value;

Value S(const char* s) { return Value::character(s); }
Value Num(double d) { return Value::numeric(d); }

using Rows = std::vector<DemoRow>;

// The tables the family's forms only write into, made empty so the pickers have a target.
const char* const kTargets[] = {"rm3time",  "workfile", "vjob",     "vjobout", "vjobpart", "vehparts", "vfluid",
                                "fmleave9", "tcpaytabx", "ttran2",  "ttranpay", "kvquote", "ditchwrk", "ditchreq",
                                "rm3day",   "raw2",     "rawparts", "rord",    "rquo",     "rrcp",     "rhead",
                                "stdvjob",  "vjoblab",  "stdlab",   "vemdept", "inv",      "invsub",   "buappadj",
                                "burec",    "hinv",     "permits"};

// The demo's one work order: the first sample call's, and the project's, sheet lines', vouchers'
// and invoice lines' that were booked to it.
const char* const kWorkOrder = "0000001000";
const char* const kCall = "0000000998";  // the sample call the work answers

Value Day(int daysAgo) { return Value::ofDate(xbase::Date{xbase::Date::today().julian - daysAgo}); }

// One table to make and its records in the order they are appended. The name must be one that
// findFamilyTable knows, or makeDemoFamilyTable throws and the tables after it are not made.
struct Lookup {
  const char* table;
  Rows rows;
};

// Builds one buexp row: the fund is 100 for every account, the amount goes to unencumber and the
// flag becomes acode Y or N. The closed account, passed with 0 and false, gets unencumber 0 and
// acode N.
DemoRow account(const char* code, const char* desc, const char* type, double amount, bool active) {
  return {{"code", S(code)}, {"desc", S(desc)},           {"fund", S("100")},
          {"type", S(type)}, {"unencumber", Num(amount)}, {"acode", S(active ? "Y" : "N")}};
}

// The data folder's accounts, an inactive one among them.
Rows accounts() {
  // The two labour codes are used by other rows: paytab has 100-410-100 as regact and 100-410-110
  // as otact, and the first also stands in bu2, butran, ttran and name. Both buexp tables start
  // from this list, so an account added here appears in both.
  return {account("100-410-100", "ROAD LABOR", "LABOR", 25000, true),
          account("100-410-110", "ROAD OVERTIME", "LABOR", 4000, true),
          account("100-900-000", "CLOSED ACCOUNT", "OTHER", 0, false)};
}

// `filesel` as the accounting module keeps it, with backslashes.
std::string fileselOf(const std::string& dataFolder) {
  std::string sel = joinPath(dataFolder, kDemoAccountingFolder);
  // Only the text kept in the record is changed; createDemoFamilyTables joins the path again for
  // its own use on disk. A folder given as D:/demo is stored beginning D:\demo.
  for (char& ch : sel)
    if (ch == '/') ch = '\\';
  return sel;
}

// Fields that a row does not name stay as appendBlank leaves them. Inactive records are marked in
// two ways: inactive Y in hvtfmast and mtable, acode N in paymastv, name, raw and buexp. Employee
// 130 and the EAST row of CULV-12 have a blank acode as a third case, and 130 also has pay type
// TEMP, which paytab lacks. CULV-12 is stocked twice, 240 at MAIN for 11.25 and 60 at EAST for
// 11.75, so tagnum alone does not identify a raw row.
std::vector<Lookup> lookups(const std::string& dataFolder) {
  // Some amounts follow from others and have to be changed together. On the work sheet, 4 hours at
  // 22.5 make allemptot 90, 4 hours at 45 make alleqptot 180, and a quantity of 2 at 14.5 makes
  // allmattot 29. Overtime rates are one and a half times the regular ones: 22.5 gives 33.75 and
  // 24 gives 36. recnum 1 ties rm3head to its two rm3det lines and, separately, project to its two
  // wodetail lines.
  return {
      {"hvtfmast",
       {{{"initial01", S("JD")},
         {"emp01", S("100")},
         {"name01", S("DOE,JOHN")},
         {"rate01", Num(22.5)},
         {"otrate", Num(33.75)},
         {"paytype", S("REG")},
         {"location", S("MAIN")}},
        {{"initial01", S("MK")},
         {"emp01", S("110")},
         {"name01", S("KANE,MARY")},
         {"rate01", Num(24)},
         {"otrate", Num(36)},
         {"paytype", S("REG")}},
        {{"initial01", S("OLD")}, {"emp01", S("090")}, {"name01", S("GONE,OLIVER")}, {"inactive", S("Y")}},
        {{"initial01", S("")}, {"emp01", S("120")}, {"name01", S("NOID,NORA")}}}},
      {"rm3crew", {{{"crew", S("EAST")}, {"desc", S("EAST GARAGE CREW")}, {"foreman", S("DOE,JOHN")}}}},
      {"rm3code",
       {{{"special", S("RESURF")}, {"desc", S("RESURFACING")}}, {{"special", S("DITCH")}, {"desc", S("DITCHING")}}}},
      {"project",
       {{{"workord", S(kWorkOrder)},
         {"recnum", Num(1)},
         {"pdesc", S("MAPLE RIDGE RESURFACING")},
         {"roadname", S("MAPLE RIDGE ROAD")},
         {"route", S("CR101")},
         {"projtype", S("RESURF")},
         {"wodate", Day(30)},
         {"stdate", Day(20)},
         {"replacev", Num(1200)}}}},
      {"wodetail",
       {{{"recnum", Num(1)}, {"emp1", S("JD")}, {"emp1rate", Num(22.5)}, {"emp1reg", Num(16)}},
        {{"recnum", Num(1)}, {"mat1", S("GRAVEL")}, {"mat1loc", S("MAIN")}, {"mat1qty", Num(10)},
         {"mat1cost", Num(14.5)}, {"unittype", S("TON")}}}},
      {"projtype", {{{"type", S("RESURF")}, {"descript", S("RESURFACING")}}, {{"type", S("DRAIN")}, {"descript", S("DRAINAGE")}}}},
      {"projprio", {{{"priority", S("1")}, {"descript", S("URGENT")}}, {{"priority", S("2")}, {"descript", S("ROUTINE")}}}},
      {"lnumber", {{{"lstwonum", S(kWorkOrder)}}}},
      // A work sheet on the sample pothole call: a labour line and an equipment line.
      {"rm3head",
       {{{"recnum", Num(1)}, {"date", Day(9)}, {"project", S(kWorkOrder)}, {"logno", S(kCall)},
         {"special", S("RESURF")}, {"rtno", S("CR101")}, {"rdname", S("MAPLE RIDGE ROAD")},
         {"roadsec", S("CR101  001")}, {"foreman", S("JD")}, {"comments", S("POTHOLE PATCHED AND ROLLED.")},
         {"allemptot", Num(90)}, {"alleqptot", Num(180)}, {"allmattot", Num(29)}}}},
      {"rm3det",
       {{{"recnum", Num(1)}, {"date", Day(9)}, {"project", S(kWorkOrder)}, {"logno", S(kCall)},
         {"route", S("CR101")}, {"rdname", S("MAPLE RIDGE ROAD")}, {"loccode", S("CR101  001")},
         {"emp1", S("JD")}, {"emp1rate", Num(22.5)}, {"emp1reg", Num(4)}, {"mat1", S("GRAVEL")},
         {"mat1loc", S("MAIN")}, {"mat1qty", Num(2)}, {"mat1cost", Num(14.5)},
         {"comments", S("FILLED THE POTHOLE WITH GRAVEL.")}},
        {{"recnum", Num(1)}, {"date", Day(9)}, {"project", S(kWorkOrder)}, {"logno", S(kCall)},
         {"eq1", S("T-12")}, {"eq1hrs", Num(4)}, {"eq1cost", Num(45)}, {"comments", S("HAULED AND ROLLED.")}}}},
      {"rsal",
       {{{"tagnum", S("CULV-12")}, {"loc", S("MAIN")}, {"cost", Num(11.25)}, {"units", S("FT")}, {"supnum", Num(12)},
         {"desc1", S("12 INCH CULVERT PIPE")}, {"project", S(kWorkOrder)}, {"route_no", S("CR101")},
         {"roadname", S("MAPLE RIDGE ROAD")}}}},
      // The accounting and receivable records of the work order.
      {"bu2",
       {{{"project", S(kWorkOrder)}, {"date", Day(8)}, {"code", S("100-410-100")}, {"vendor", S("ACME SUPPLY")},
         {"vendorno", Num(12)}, {"amount", Num(145)}, {"comments", S("GRAVEL FOR PATCHING")}}}},
      {"butran",
       {{{"project", S(kWorkOrder)}, {"date", Day(7)}, {"code", S("100-410-100")}, {"vendor", S("ACME SUPPLY")},
         {"vendorno", Num(12)}, {"amount", Num(50)}, {"comments", S("RETURNED GRAVEL")}, {"type", S("R")}}}},
      {"buinv", {{{"project", S(kWorkOrder)}, {"vendorno", Num(12)}, {"vendor", S("ACME SUPPLY")}}}},
      {"ttran",
       {{{"workord", S(kWorkOrder)}, {"date", Day(5)}, {"unit", S("NTP")}, {"account", S("100-410-100")},
         {"ecost", Num(250)}, {"item", S("LABOR")}, {"idesc", S("PATCHING CREW")}, {"invoice", S("0100")}}}},
      {"townr",
       {{{"unit", S("NTP")}, {"tname", S("NORTH TOWNSHIP")}, {"balance", Num(1250)}, {"city", S("NORTHFIELD")},
         {"state", S("OH")}, {"zip", S("44001")}},
        {{"unit", S("RCO")}, {"tname", S("RIVERTON CONSTRUCTION")}, {"balance", Num(0)}, {"city", S("RIVERTON")},
         {"state", S("OH")}, {"zip", S("44002")}}}},
      {"nextinv", {{{"assinv", S("0100")}}}},
      {"paytab",
       {{{"code", S("REG")},
         {"descript", S("REGULAR PAY")},
         {"regact", S("100-410-100")},
         {"otact", S("100-410-110")},
         {"costcat", S("LABOR")},
         {"payreg", Num(22.5)},
         {"payot", Num(33.75)}},
        {{"code", S("SNOW")}, {"descript", S("SNOW REMOVAL")}, {"costcat", S("SNOW")}}}},
      {"paymastv",
       {{{"emp01", S("100")},
         {"name01", S("DOE")},
         {"fname01", S("JOHN")},
         {"middle01", S("Q")},
         {"ss01", S("123-45-6789")},
         {"class01", S("DRIVER")},
         {"rate01", Num(22.5)},
         {"otrate", Num(33.75)},
         {"paytyp", S("REG")},
         {"acode", S("Y")}},
        {{"emp01", S("130")}, {"name01", S("PARK")}, {"fname01", S("LEE")}, {"paytyp", S("TEMP")}, {"acode", S("")}},
        {{"emp01", S("090")}, {"name01", S("GONE")}, {"fname01", S("OLIVER")}, {"acode", S("N")}}}},
      {"buexp", accounts()},
      {"acctloc", {{{"filesel", Value::character(fileselOf(dataFolder))}}}},
      {"buvcat", {{{"cd1", Num(10)}, {"desccd1", S("ROADS")}}, {{"cd1", Num(20)}, {"desccd1", S("BRIDGES")}}}},
      {"buvcls", {{{"cd2", S("PAVE")}, {"desc", S("PAVING")}}, {{"cd2", S("DECK")}, {"desc", S("DECK REPAIR")}}}},
      {"name",
       {{{"vendorno", Num(12)},
         {"supnam", S("ACME SUPPLY")},
         {"hphone", S("555-0100")},
         {"account", S("100-410-100")},
         {"acode", S("Y")}},
        {{"vendorno", Num(5)}, {"supnam", S("OLD STONE CO")}, {"acode", S("N")}}}},
      {"mtable",
       {{{"cdtype", S("M")},
         {"cd", S("GRAVEL")},
         {"matdesc", S("CRUSHED GRAVEL")},
         {"unit", Num(14.5)},
         {"unittype", S("TON")},
         {"vendor", S("ACME SUPPLY")}},
        {{"cdtype", S("M")},
         {"cd", S("DIESEL")},
         {"matdesc", S("DIESEL FUEL")},
         {"unit", Num(2.5)},
         {"unittype", S("GAL")}},
        {{"cdtype", S("M")}, {"cd", S("TAR")}, {"matdesc", S("OLD TAR MIX")}, {"unit", Num(9)}, {"inactive", S("Y")}},
        {{"cdtype", S("E")}, {"cd", S("GRADER")}, {"matdesc", S("MOTOR GRADER")}, {"unit", Num(65)}, {"cpm", Num(1.2)}},
        {{"cdtype", S("E")},
         {"cd", S("ROLLER")},
         {"matdesc", S("OLD ROLLER")},
         {"unit", Num(30)},
         {"inactive", S("Y")}}}},
      {"vehicle",
       {{{"inv_no", S("T-12")},
         {"make", S("INTERNATIONAL")},
         {"type", S("DUMP TRUCK")},
         {"model", S("7400")},
         {"rental", Num(45)},
         {"miles", Num(88000)},
         {"cpm", Num(0.85)}}}},
      {"rinvloc",
       {{{"loc", S("MAIN")}, {"cname", S("MAIN GARAGE")}}, {{"loc", S("EAST")}, {"cname", S("EAST GARAGE")}}}},
      {"raw",
       {{{"tagnum", S("CULV-12")},
         {"loc", S("MAIN")},
         {"loc2", S("A1")},
         {"desc", S("12 INCH CULVERT PIPE")},
         {"type", S("PIPE")},
         {"units", S("FT")},
         {"acost", Num(11.25)},
         {"qtyhand", Num(240)},
         {"supname", S("ACME SUPPLY")},
         {"supnum", Num(12)},
         {"acode", S("Y")}},
        {{"tagnum", S("CULV-12")},
         {"loc", S("EAST")},
         {"loc2", S("B4")},
         {"desc", S("12 INCH CULVERT PIPE")},
         {"type", S("PIPE")},
         {"units", S("FT")},
         {"acost", Num(11.75)},
         {"qtyhand", Num(60)},
         {"acode", S("")}},
        {{"tagnum", S("SIGN-STOP")},
         {"loc", S("MAIN")},
         {"loc2", S("C2")},
         {"desc", S("STOP SIGN 30 INCH")},
         {"type", S("SIGN")},
         {"units", S("EA")},
         {"acost", Num(38)},
         {"qtyhand", Num(14)},
         {"acode", S("Y")}},
        {{"tagnum", S("OLD-PART")}, {"loc", S("MAIN")}, {"desc", S("DISCONTINUED PART")}, {"acode", S("N")}}}},
      {"rawcat", {{{"cat", S("DRN")}, {"desc", S("DRAINAGE")}}, {{"cat", S("SGN")}, {"desc", S("SIGNS")}}}},
      {"rawtype", {{{"type", S("PIPE")}, {"desc", S("PIPE")}}, {{"type", S("SIGN")}, {"desc", S("SIGN")}}}},
      {"rawsrce", {{{"srce", S("P")}, {"desc", S("PURCHASED")}}, {{"srce", S("S")}, {"desc", S("SALVAGED")}}}},
      {"vemtab",
       {{{"code", S("OIL")},
         {"descript", S("OIL CHANGE")},
         {"costcat", S("SERVICE")},
         {"intcode", S("200")},
         {"typecost", S("M")}},
        {{"code", S("TIRE")},
         {"descript", S("TIRE REPAIR")},
         {"costcat", S("REPAIR")},
         {"intcode", S("100")},
         {"typecost", S("O")}}}},
  };
}

}  // namespace

// Can be called again after a failure: the first table that cannot be made ends the run with an
// exception, the ones already made stay, and the next call skips those and goes on with the
// missing ones.
void createDemoFamilyTables(const std::string& dataFolder) {
  // An empty row list still makes the table, with the fields and tags of its definition. hinv is
  // also made by createDemoInventoryTables, empty there too; whichever call comes first makes it
  // and the other finds it present.
  for (const char* t : kTargets) makeDemoFamilyTable(dataFolder, t, {});
  for (const Lookup& l : lookups(dataFolder)) makeDemoFamilyTable(dataFolder, l.table, l.rows);
  // The accounting folder's own account table lists every account, the inactive one too.
  const std::string accounting = joinPath(dataFolder, kDemoAccountingFolder);
  std::error_code ec;
  // This overload reports a file system failure through ec instead of throwing filesystem_error,
  // which a caller prepared for xbase::XbaseError would not catch. A folder that already exists is
  // no error.
  std::filesystem::create_directories(accounting, ec);
  Rows every = accounts();
  // This account is in the accounting folder only. Its buexp gets four records against three in
  // the data folder, which shows from which of the two a list was read.
  every.push_back(account("100-700-200", "FUEL AND OIL", "SUPPLIES", 9000, true));
  // The check for an existing table looks in the folder passed here, so the buexp made in the data
  // folder does not stop this one.
  makeDemoFamilyTable(accounting, "buexp", every);
}

}  // namespace data
