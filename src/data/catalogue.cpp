// The catalogue's tables as data. Field widths the record layouts fix are kept as given; where
// they are open, a width is chosen to hold what the forms and pickers write (a city from the mail
// routes, a full work-order number). Paths and other long texts are memos.
#include "data/catalogue.h"

#include "xbase/error.h"
#include "xbase/file_io.h"

namespace data {
namespace {

using xbase::FieldDef;
using xbase::TagDef;

FieldDef C(const char* n, int w) { return FieldDef::character(n, w); }
// The width counts the point and the decimals: a field of 8 with 3 holds up to 9999.999, one of 12
// with 2 up to 999999999.99.
FieldDef N(const char* n, int w, int d = 0) { return FieldDef::numeric(n, w, d); }
FieldDef D(const char* n) { return FieldDef::date(n); }
FieldDef M(const char* n) { return FieldDef::memo(n); }
// T and Tdesc differ only in the fourth value, which makes the order run downwards: `date1` and
// `datedes` of `zlog` share the key `date` and list it in opposite directions.
TagDef T(const char* n, const char* key) { return TagDef{n, key, "", false, false}; }
TagDef Tdesc(const char* n, const char* key) { return TagDef{n, key, "", true, false}; }

// Gives the layout of both `zlog` and `zloghist`, so a field added here reaches the two tables
// alike and they cannot drift apart.
std::vector<FieldDef> zlogFields() {
  return {
      // caller and call
      C("logno", 10), D("date"), C("time", 8), C("takeby", 30), C("dept", 30), C("who", 30),
      C("cname", 40), C("phone", 12), C("ext", 6), C("phone2", 12), C("ext2", 6), C("priority", 30),
      M("notes"), D("dated"), C("ad1", 30), C("ad2", 30),
      C("city", 25),  // the mail routes' city width, more than the 16 the entry form takes
      C("state", 2), C("zip", 10), C("opno", 3), N("opcode", 8, 3), C("opdesc", 30), C("fname", 15),
      C("lname", 15), N("vendorno", 7), C("fax", 12), C("email", 60), C("route", 7), C("rdname", 32),
      C("location", 30), C("toloc", 30), N("log_point", 8, 4), C("loccode", 15), C("twp", 3),
      D("datedue"), C("wonumber", 16), C("callinst", 60), C("loc2", 60), C("culv_no", 20),
      C("bridge", 20), C("sign_no", 20), C("guard_no", 20),
      // response
      C("invoice", 15), N("payables", 12, 2), N("receivable", 12, 2), M("actions"), D("contact"),
      C("posfeed", 1),
      // pictures, position and document
      M("picfile"), M("picfile2"), C("pic1cap", 40), C("pic2cap", 40), M("gpspic"), N("latitude", 20, 8),
      N("longitude", 20, 8), D("gpsdate"), M("gpsnotes"), C("address", 100), M("pdffile"),
      // report work columns, blank in the log
      C("sort1", 40), C("sort2", 40),
  };
}

// Each entry is brace-initialised in the member order of TableDef: name, folder, index display
// name, fields, tags, and the one-record flag where it is true. A change of that member order has
// to be followed here. The position in the list is also the order in which missingDataTables
// reports names.
std::vector<TableDef> build() {
  std::vector<TableDef> t;

  // Indexed tables, in the order the index rebuild treats them.
  t.push_back({"dfilter", Folder::Program, "Filter Definition File",
               {C("table1", 10), M("filter1"), C("order1", 10)},
               {T("table1", "table1")}});

  // Keys that join fields turn dates and numbers into text of fixed length, which keeps them
  // sorting by value: `priority+DTOS(date)` gives 30 characters and then eight like "20010315", so
  // calls of one priority run by day. The sort-order lists further down choose these tags by name;
  // renaming a tag here means renaming it there.
  t.push_back({"zlog", Folder::Data, "Callward File", zlogFields(),
               {T("logno", "logno"), T("date1", "date"), T("takeby", "takeby"), T("who", "who"),
                T("dept", "dept"), T("phone", "phone"), T("phone2", "phone2"), T("cname", "cname"),
                T("name1", "lname+fname"), T("opcode", "opno+STR(opcode,8,3)+opdesc"),
                T("route", "route+rdname"), T("datedue", "datedue"),
                T("city", "city+state+opno+STR(opcode,8,3)"), T("wonumber", "wonumber"),
                T("priority", "priority+DTOS(date)"), T("rdname", "rdname+route"), Tdesc("datedes", "date"),
                T("twp", "twp+DTOS(date)"), T("ad1", "ad1+city+state+zip"), T("dated", "dated")}});

  t.push_back({"zuser", Folder::Data, "Callward User File",
               {C("id", 30), C("lastname", 15), C("firstname", 15), C("title", 30)},
               {T("id1", "id"), T("lastname", "lastname")}});

  // STR(deptabrn,4) pads on the left, so 7 becomes "   7" and comes before "  12"; as unpadded
  // text it would come after.
  t.push_back({"zdept", Folder::Data, "Department List",
               {C("department", 30), C("supervisor", 40), C("supertitle", 40), C("deptabr", 3),
                N("deptabrn", 4)},
               {T("department", "department"), T("deptabr", "deptabr"), T("deptabrn", "STR(deptabrn,4)")}});

  // `assignment` is as wide as the log's `priority`, the value applyPriorityDueDate seeks in this
  // tag. Three digits limit `overdue_in` to 999 days.
  t.push_back({"zprior", Folder::Data, "Priority List", {C("assignment", 30), N("overdue_in", 3)},
               {T("assignment", "assignment")}});

  // applyWorkCodeDescription builds the `workcode` key by hand, three characters of `opno` and
  // eight of number, 11 in all; a change of either width or of the key has to be made in both
  // places.
  t.push_back({"moptab", Folder::Data, "Work Code List",
               {C("opno", 3), N("opcode", 8, 3), C("opdesc", 30), C("overhead", 1), C("paytype", 10),
                C("regact", 18), C("otact", 18), C("roadcalc", 25), C("f", 1), C("l", 1), C("m", 1),
                C("mvh", 1), N("custom", 5), C("custom2", 6)},
               {T("workcode", "opno+STR(opcode,8,3)"), T("opdesc", "opdesc"), T("dunmir", "opcode")}});

  // In the `route` tag the section code follows the route, so the records of one route stand
  // together with the lowest code first. applyRouteRule seeks with the route alone and relies on
  // this.
  t.push_back({"rdmast", Folder::Data, "Road Master List",
               {C("route", 7), C("roadname", 32), N("length", 12, 2), C("loccode", 15), C("subdiv", 30),
                C("fromloc", 30), C("toloc", 30), N("width", 12, 2), C("twp", 3), N("beglog", 8, 4),
                N("endlog", 8, 4), N("sec", 3), C("distrct", 1), N("width2", 12, 2), N("width3", 12, 2),
                D("indate"), C("type", 15), C("class", 20), C("cond", 1), C("surfmat", 1), N("factor", 4, 1),
                C("stroadno", 5), N("replacev", 12, 2), D("inspdue"), N("adt", 6), N("truckpct", 3),
                N("pavecond", 5, 1), C("inspector", 5), M("notes"), C("roaddir", 2), D("resurf"),
                C("stateinv", 10), C("fedaid", 10), C("snroute", 7), N("recnum", 7), N("repairv", 12, 2),
                N("latitude1", 20, 8), N("longitude1", 20, 8), N("latitude2", 20, 8), N("longitude2", 20, 8),
                C("address", 100), C("address2", 100)},
               {T("route", "route+loccode"), T("roadname", "roadname+loccode"), T("loccode", "loccode"),
                T("rr", "roadname+route+twp"), T("subdiv", "subdiv+route+loccode"),
                T("snroute", "snroute+route"), T("loccode2", "loccode+roadname+route"),
                T("fromloc", "fromloc+roadname+route"), T("toloc", "toloc+roadname+route"),
                T("roaddir", "roaddir+STR(sec,3,0)+loccode"), T("recnum", "recnum"),
                T("loccode3", "loccode+roadname+route+fromloc+toloc")}});

  t.push_back({"town", Folder::Data, "Township List",
               {C("unit", 3), C("tname", 40), C("fname", 15), C("lname", 15), C("ad1", 30), C("ad2", 30),
                C("city", 15), C("state", 2), C("zip", 10), C("phone", 12), C("fax", 12), C("fedid", 12),
                C("comments", 30), N("balance", 12, 2), C("meetp", 20), C("meetd", 20), C("meett", 5),
                C("mcode", 1), M("notes")},
               {T("tunit", "unit"), T("tname", "tname")}});

  t.push_back({"zname", Folder::Data, "Constituent List",
               {C("job", 12), C("fname", 15), C("lname", 15), C("ad1", 30), C("ad2", 30), C("city", 30),
                C("state", 2), C("zip", 10), C("hphone", 12), C("wphone", 12), C("comments", 30),
                C("mcode", 1), C("unit", 3), C("custom1", 8), C("custom2", 8), C("custom3", 15),
                C("custom4", 15), C("custom5", 5), N("vendorno", 7), N("emp", 5), C("emp14c", 14),
                C("vend14c", 14), C("supnam", 40), C("fedid", 12), C("email", 30), C("fax", 12), M("notes")},
               {T("iwork", "wphone"), T("clname", "lname+fname"), T("nemp", "STR(emp,5)+emp14c"),
                T("nvend", "STR(vendorno,7)+vend14c"), T("izip", "zip"), T("hphone", "hphone"),
                T("munit", "unit"), T("name8", "supnam")}});

  t.push_back({"mail", Folder::Data, "Mail Table File",
               {C("tabval", 20), C("city", 25), C("state", 2), C("zip", 10), C("twp", 3)},
               {T("tabval", "tabval"), T("city", "city"), T("zip", "zip"), T("twp", "twp")}});

  // `recdate` brings the entries of one record number together in date order: number 42 on 15
  // March 2001 has the key "     42" followed by "20010315".
  t.push_back({"rdhist", Folder::Data, "Road History File",
               {N("recnum", 7), D("date"), N("adt", 6), C("accident", 40), C("inspector", 5), C("project", 16),
                C("comments", 80)},
               {T("recnum", "recnum"), T("recdate", "STR(recnum,7,0)+DTOS(date)"), T("date", "DTOS(date)")}});

  t.push_back({"rdclass", Folder::Data, "Road Class Table File", {C("class", 20), C("desc", 60), M("notes")},
               {T("class", "class")}});

  t.push_back({"rdtype", Folder::Data, "Road Type Table File", {C("type", 15), C("desc", 60), M("notes")},
               {T("rdtype", "type")}});

  // The two codes are indexed in both sequences as well as alone: `bucds1` starts with the number
  // and `bucds2` with the text code, so either one can lead a search.
  t.push_back({"bucds", Folder::Data, "Voucher Custom Code Table File",
               {N("cd1", 5), C("desccd1", 30), C("cd2", 6), C("desc", 30)},
               {T("bucds1", "STR(cd1,5)+cd2"), T("bucds2", "cd2+STR(cd1,5)"), T("bucds3", "STR(cd1,5)"),
                T("bucds4", "cd2")}});

  {
    // The flag columns come from familyModules(), one character each in its order. With ten
    // modules the table has 13 fields: two before the flags and `skipit` after them. A module
    // added to that list changes this structure too.
    std::vector<FieldDef> f{C("tablename", 10), C("descript", 40)};
    for (const auto& m : familyModules()) f.push_back(C(m.field.c_str(), 1));
    f.push_back(C("skipit", 1));
    t.push_back({"filestat", Folder::Data, "File Listing File", std::move(f), {T("tablename", "tablename")}});
  }

  // Tables without an index.
  t.push_back({"zloghist", Folder::Data, "", zlogFields(), {}});

  // One-record tables.
  t.push_back({"znumber", Folder::Data, "", {C("logno", 10), C("lstwonum", 16)}, {}, true});
  t.push_back({"zlogopt", Folder::Data, "", {C("sortby", 20), C("rptsort", 20)}, {}, true});
  t.push_back({"rdrec", Folder::Data, "", {N("recnum", 7)}, {}, true});
  t.push_back({"gpsdeflt", Folder::Data, "", {C("portno", 10), C("baudrate", 10)}, {}, true});
  // The pairs `rdname`, `twp`, `route`, `logno`, `takeby` and `who`, each ending in 1 and 2, have
  // the widths of those fields in `zlog`, so a log value fits uncut.
  t.push_back({"kbrfparm", Folder::Data, "",
               {M("filesel"), D("date1"), D("date2"), C("rdname1", 32), C("rdname2", 32), C("twp1", 3),
                C("twp2", 3), C("route1", 7), C("route2", 7), C("project1", 16), C("project2", 16),
                C("logno1", 10), C("logno2", 10), C("takeby1", 30), C("takeby2", 30), C("who1", 30),
                C("who2", 30)},
               {}, true});
  t.push_back({"xlsfile", Folder::Data, "", {M("filename")}, {}, true});

  // Lists shipped with the update that no function of this module reads.
  t.push_back({"gpsport", Folder::Data, "", {C("portno", 10)}, {}});
  t.push_back({"gpsbaud", Folder::Data, "", {C("baudrate", 10)}, {}});
  t.push_back({"mergelst", Folder::Data, "", {C("fieldname", 10), C("caption", 30)}, {}});
  t.push_back({"worddocs", Folder::Data, "", {C("docname", 40), M("docfile")}, {}});
  return t;
}

}  // namespace

bool TableDef::hasMemo() const {
  for (const auto& f : fields)
    if (xbase::isMemoType(f.type)) return true;
  return false;
}

xbase::TableSchema TableDef::schema(xbase::TableVariant variant) const { return {fields, variant}; }

// The pointer leads into this table's own `tags`, so it holds while the table lives and its tags
// stay unchanged.
const xbase::TagDef* TableDef::tag(std::string_view tagName) const {
  for (const auto& t : tags)
    if (xbase::equalsNoCase(t.name, tagName)) return &t;
  return nullptr;
}

// The order here fixes the order of the flag columns in `filestat`. `accounting` and `receivable`
// use the full ten characters a dBASE field name may have.
const std::vector<FamilyModule>& familyModules() {
  static const std::vector<FamilyModule> modules{
      {"Callward", "callward"},   {"Orvane", "orvane"},         {"Hestrel", "hestrel"},
      {"Accounting", "accounting"}, {"Accounts Receivable", "receivable"}, {"KZP", "kzp"},
      {"Signs", "signs"},         {"Culverts and Bridges", "culverts"}, {"Guardrails", "guardrail"},
      {"Parts Inventory", "inventory"},
  };
  return modules;
}

// Built on the first call and kept until the program ends, so pointers and references handed out
// by findTable and table stay valid. C++ runs that first build once even when several threads
// arrive together.
const std::vector<TableDef>& catalogue() {
  static const std::vector<TableDef> tables = build();
  return tables;
}

const TableDef* findTable(std::string_view name) {
  // "ZLOG.DBF" is cut to "ZLOG" and then matches `zlog`. A name of four characters or fewer is
  // left whole, so a bare ".dbf" does not turn into an empty name.
  if (name.size() > 4 && xbase::equalsNoCase(name.substr(name.size() - 4), ".dbf")) name.remove_suffix(4);
  for (const auto& t : catalogue())
    if (xbase::equalsNoCase(t.name, name)) return &t;
  return nullptr;
}

const TableDef& table(std::string_view name) {
  if (const TableDef* t = findTable(name)) return *t;
  throw xbase::XbaseError(xbase::ErrorCode::NotFound, "No table " + std::string(name) + " in the catalogue");
}

// Returns a copy, so a caller may change the list without touching the catalogue.
std::vector<xbase::TagDef> definedTags(const std::string& fileName) {
  const TableDef* t = findTable(fileName);
  return t ? t->tags : std::vector<xbase::TagDef>{};
}

// Each tag has to exist in `zlog` under this name; the list covers that table's tags except
// `takeby` and `priority`. logFilterSortOrders changes two labels by position, so an entry
// inserted before them shifts its targets.
const std::vector<SortOrder>& logBrowseSortOrders() {
  static const std::vector<SortOrder> orders{
      {"Company Name", "cname"},      {"Last Name", "name1"},
      {"Date Due", "datedue"},        {"Date Taken", "date1"},
      {"Department", "dept"},         {"Assigned To", "who"},
      {"Work Phone Number", "phone"}, {"Home Phone Number", "phone2"},
      {"Work Order Number", "wonumber"}, {"Work Code", "opcode"},
      {"Log Number", "logno"},        {"City/Work Code", "city"},
      {"Road Name", "rdname"},        {"Route", "route"},
      {"Date-Descending", "datedes"}, {"Township", "twp"},
      {"Address", "ad1"},             {"Date Completed", "dated"},
  };
  return orders;
}

const std::vector<SortOrder>& logFilterSortOrders() {
  static const std::vector<SortOrder> orders = [] {
    std::vector<SortOrder> o = logBrowseSortOrders();
    // Counted from zero, 6 is "Work Phone Number" and 7 is "Home Phone Number". The change is made
    // in a copy, so the browse list keeps its own labels.
    o[6].label = "Work Phone";
    o[7].label = "Home Phone";
    return o;
  }();
  return orders;
}

std::string sortTagForLabel(const std::vector<SortOrder>& orders, std::string_view label) {
  while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
  // The comparison is exact in case and length: "Route" finds `route`, while "Work Phone" looked
  // up in the browse list matches nothing and falls through to `logno`. A label therefore has to
  // be looked up in the list that offered it.
  for (const auto& o : orders)
    if (o.label == label) return o.tag;
  return "logno";
}

std::vector<std::string> missingDataTables(std::string_view dataFolder) {
  const std::string folder(dataFolder);
  std::vector<std::string> missing;
  bool anyThere = false;
  for (const auto& t : catalogue()) {
    // `dfilter` lives in the program folder and is not expected here.
    if (t.folder != Folder::Data) continue;
    if (xbase::findFileNoCase(folder, t.fileName()).empty())
      missing.push_back(t.fileName());
    else
      anyThere = true;
  }
  if (!anyThere) missing.clear();
  return missing;
}

std::string tablePath(const Folders& folders, const TableDef& table) {
  return joinPath(table.folder == Folder::Program ? folders.program : folders.data, table.fileName());
}

}  // namespace data
