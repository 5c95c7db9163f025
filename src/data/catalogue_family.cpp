// The family's tables as data (see catalogue_family.h). Widths the owning modules fix are kept;
// where they are open, a field is as wide as the value the lookups write into it (a route 7, a
// road name 32, a location 30, a road section 15, a structure number 20, a work order 16).
#include "data/catalogue_family.h"

#include <utility>

#include "xbase/field.h"

namespace data {
namespace {

using xbase::FieldDef;

// These builders and `T` repeat those of catalogue.cpp; both sets sit in unnamed namespaces, so
// the equal names do not clash when linked.
FieldDef C(const char* n, int w) { return FieldDef::character(n, w); }
FieldDef N(const char* n, int w, int d = 0) { return FieldDef::numeric(n, w, d); }
FieldDef D(const char* n) { return FieldDef::date(n); }
FieldDef M(const char* n) { return FieldDef::memo(n); }

using Fields = std::vector<FieldDef>;

// Strings field groups together in the order given, which becomes the field order of the table.
// Repeated names are not looked for, so two parts of one call must not contain the same field. The
// elements of an initializer list are const, hence the copies.
Fields join(std::initializer_list<Fields> parts) {
  Fields out;
  for (const Fields& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The four structure numbers that work records and projects carry.
Fields structures() { return {C("culv_no", 20), C("bridge", 20), C("guard_no", 20), C("sign_no", 20)}; }
// The number is called `workcode` here, while `zlog`, `moptab`, `ditchreq` and the numbered pairs
// of `cr86` call it `opcode`; the widths agree (3, then 8 with 3 decimals). A table whose layout
// says `opcode` therefore cannot use this group.
Fields workCode() { return {C("opno", 3), N("workcode", 8, 3)}; }
// Two street lines, then a city as wide as in `zlog` and `mail`. Tables without street lines list
// city, state and zip themselves.
Fields address() { return {C("ad1", 30), C("ad2", 30), C("city", 25), C("state", 2), C("zip", 10)}; }
// The road location of a work-sheet line, a time entry and a work file.
Fields lineLocation() {
  // Shared by `rm3det`, `rm3time` and `workfile`. `rm3head` and `project` spell their location out
  // because their field names differ, such as `rtno` and `roadsec`, or `roadname` and `fromloc`,
  // so a width changed here has to be looked at there too.
  return {C("route", 7),  C("rdname", 32),   C("loccode", 15), C("bloc", 30), C("eloc", 30), N("blog", 8, 4),
          N("elog", 8, 4), C("distrct", 1), N("sec", 3),      C("twp", 3),  N("length", 12, 2)};
}
// Used by `rm3det` and `rm3time`. `paytype`, `regact` and `otact` have the widths of `code`,
// `regact` and `otact` in `paytab`, so the values of a pay code fit uncut.
Fields labour() {
  return {C("emp1", 5), N("emp1rate", 8, 2), N("emp1otr", 8, 2), C("paytype", 10), C("regact", 18), C("otact", 18)};
}

xbase::TagDef T(const char* n, const char* key) { return xbase::TagDef{n, key, "", false, false}; }

// Leaves the display name empty, gives no tags and clears the one-record flag; where a table needs
// tags or the flag, they are set on the result afterwards.
TableDef target(const char* name, Fields fields) { return TableDef{name, Folder::Data, "", std::move(fields), {}, false}; }
// A table whose pickers list it in the orders of these tags: "tag" on the field of its name, or
// "tag=field".
TableDef target(const char* name, Fields fields, std::initializer_list<std::string_view> tags) {
  TableDef t = target(name, std::move(fields));
  // "slgnd=legend" gives the tag `slgnd` on the key `legend`; "ldesc" gives `ldesc` on `ldesc`.
  // The key may be an expression, as in "rtag=tagnum+loc", because only the first equals sign
  // divides the text.
  for (std::string_view tag : tags) {
    const size_t eq = tag.find('=');
    // Without an equals sign `eq` is npos, and a substr of that length returns the whole text.
    const std::string tagName(tag.substr(0, eq));
    const std::string key(eq == std::string_view::npos ? tag : tag.substr(eq + 1));
    t.tags.push_back(xbase::TagDef{tagName, key, "", false, false});
  }
  return t;
}

// Appends the tables in a fixed order. Where a stored table needs more statements, the lines after
// it reach it through t.back(), so no other push_back may come between a table and the lines that
// finish it.
std::vector<TableDef> build() {
  std::vector<TableDef> t;
  // --- signs, culverts, guardrails, addresses, crash reports ---
  t.push_back(target(
      "sign", {C("sign_id", 20),    C("sign_no", 20),    C("legend", 12),     C("mutcd2", 12),   C("mutcd3", 12),
               C("desc", 60),       C("desc2", 60),      C("desc3", 60),      C("type", 30),     C("route_no", 7),
               C("road_name", 32),  C("unit", 3),        C("loccode", 15),    C("fromloc", 30),  N("log_point", 8, 4),
               N("log_feet", 7),    C("inter_rout", 7),  C("inter_road", 32), C("subdiv", 40),   C("lot", 15),
               C("tourrt", 7),      C("beginpt", 30),    C("break", 1),       C("size", 10),     C("side", 1),
               C("dirface", 2),     C("roaddir", 2),     C("activity", 1),    C("manuf", 40),    C("support", 40),
               D("dateer"),         C("owner", 40),      C("comments", 49),   N("numpost", 3),   N("numsign", 3),
               C("height", 5),      C("offset", 5),      C("sign_class", 40), C("back_color", 15), C("leg_color", 15),
               C("mattype", 40),    C("adddesc", 30),    N("cost", 10, 2),    D("date"),         D("mantdate"),
               C("cond", 15),       N("latitude", 20, 8), N("longitude", 20, 8)}));
  // `slog2` orders signs along a route by their log point: route "12" at 3.25 gives "12" padded to
  // seven characters and then "  3.2500". The fixed eight characters make 3.25 come before 10.5.
  t.back().tags = {T("sign_id", "sign_id"),     T("sign_no", "sign_no"), T("legend", "legend"),
                   T("roadname", "road_name"), T("route", "route_no"), T("slog2", "route_no+STR(log_point,8,4)")};
  // Each field repeats one of `sign` at the same width, so a sign's values can be copied in uncut.
  t.push_back(target("signpic", {C("sign_id", 20), C("road_name", 32), C("route_no", 7), C("roaddir", 2),
                                 C("loccode", 15), C("fromloc", 30), C("subdiv", 40)}));
  t.push_back(target("signmat", {C("sign_id", 20), C("maint_id", 20), C("tagnum", 18), C("loc", 10),
                                 N("cost", 10, 3), N("supnum", 7), C("units", 5), C("desc", 100)}));
  // The sign legends and the sign module's code lists, each listed in the order of its one tag.
  t.push_back(target("sleg", {C("legend", 12), C("ldesc", 60), C("back_color", 15), C("leg_color", 15), C("size", 10),
                              C("mattype", 40), C("type", 30), N("lprice", 10, 2)},
                     {"slgnd=legend", "ldesc"}));
  // This list table and those after it down to `tabclass` have one tag each, on the value they
  // offer, and that value is as wide as its counterpart in `sign`: `type` 30, `mattype` 40, the
  // two colours 15, `owner` 40. Widening a field there means widening it here.
  t.push_back(target("tabstype", {C("sign_type", 30)}, {"type=sign_type"}));
  t.push_back(target("tabmattp", {C("mattype", 40)}, {"mattype"}));
  t.push_back(target("tabcolor", {C("color", 15)}, {"color"}));
  t.push_back(target("tabmntre", {C("owner", 40)}, {"owner"}));
  t.push_back(target("tabsuptp", {C("support", 40)}, {"support"}));
  t.push_back(target("tabmanuf", {C("manuf", 40), N("lifeyears", 3)}, {"manuf"}));
  t.push_back(target("tabclass", {C("sign_class", 40)}, {"sign_class"}));
  // The records that refer to a sign by its internal ID.
  t.push_back(target("maint2", {C("maint_id", 20), C("sign_id", 20), D("date"), C("rep_cause1", 40),
                                C("rep_work1", 40), C("rep_work2", 40), C("employee", 5), N("rate", 9, 2),
                                C("project", 16)},
                     {"mntdate=DTOS(date)"}));
  t.push_back(target("insp2", {C("sign_id", 20), C("inspector", 5), C("insp2", 5), C("project", 16)}));
  // Only the plain fields stand here. The loop after it appends 21 two-character code fields to
  // the same table, which makes 35 fields, and the tags follow; both steps go through t.back().
  t.push_back(target("culvert", {C("culv_no", 20), C("typestr", 10), C("inactive", 1), C("route_no", 7),
                                 C("road_name", 32), N("log_point", 8, 4), C("loccode", 15), C("fromloc", 30),
                                 C("toloc", 30), C("unit", 3), N("length", 10, 2), N("diameter_n", 8, 2),
                                 C("subdiv", 30), C("material", 18)}));
  // The coded fields the culvert's option controls are bound to, each an option code of `copts`.
  for (const char* n : {"class", "roadid", "maintres", "shape", "inshape", "outshape", "matmake", "inmat", "outmat",
                        "gage1", "gage2", "ingage", "outgage", "protect", "hcondi", "hcondo", "modtype", "modmat",
                        "abrcond", "cpinlet", "cpoutlet"})
    t.back().fields.push_back(C(n, 2));
  // The tag names `roadname` and `route` are the same in `sign`, `culvert` and `guard`, whose
  // fields are `road_name` and `route_no`, so one tag name gives the same order in the three
  // tables.
  t.back().tags = {T("culv_no", "culv_no"), T("roadname", "road_name"), T("route", "route_no")};
  t.push_back(target("guard", {C("guard_no", 20), C("route_no", 7), C("road_name", 32), N("log_point", 8, 4),
                               N("endlog", 8, 4), C("loccode", 15), C("fromloc", 30), C("toloc", 30), C("unit", 3),
                               N("begfeet", 8), N("endfeet", 8), N("btrans", 8), N("etrans", 8), C("material", 18)}));
  t.back().tags = {T("guard_no", "guard_no"), T("roadname", "road_name"), T("route", "route_no")};
  // The inventory counters, one record each: the last structure number given, the next sign ID.
  for (auto [name, fields] : {std::pair<const char*, Fields>{"signnum", {C("nextnum", 20), C("lastsign", 20)}},
                              {"culvnum", {C("lastculv", 20)}},
                              {"gardnum", {C("lastgard", 20)}}}) {
    // `auto [name, fields]` binds a copy of each pair, so the fields can be moved out; the pairs
    // in the list itself are const.
    TableDef counter = target(name, std::move(fields));
    // target() clears this flag, so it is set here, before the table is stored.
    counter.oneRecord = true;
    t.push_back(std::move(counter));
  }
  t.push_back(target("hinv", join({{C("roadname", 32), C("route", 7), C("twp", 3), C("subdiv", 30), N("factor", 4, 1),
                                    C("mail", 20)},
                                   {C("city", 25), C("state", 2), C("zip", 10)}})));
  // The address module's district lists, one entry per record.
  for (const char* name : {"schools", "vote", "fire", "utility", "subdiv", "ems"})
    t.push_back(target(name, {C("tabval", 30)}, {"tabval"}));
  // The crash report with the coded fields its option controls are bound to, the culvert's and
  // the coded answers' option tables: the options of every numbered box of one record kind.
  {
    // The four plain fields come first; the calls below append 90 code fields of two characters,
    // in the order in which they are made. Moving a call moves its fields within the record.
    Fields oh1 = {C("unit", 3), C("city", 40), C("roadname", 32), C("route", 7)};
    // Each coded box of the report: the field, or its vehicle (a, b) and occupant (a to d) columns.
    auto coded = [&](const char* stem, std::initializer_list<const char*> suffixes) {
      // An empty list stands for a field without a suffix, and the loop below then has nothing to
      // do: `severe` gives the one field `severe`.
      if (suffixes.size() == 0) oh1.push_back(C(stem, 2));
      // The name is put together at run time, and C takes a plain character pointer, so the field
      // is made directly. Stem and suffix together must stay within the ten characters of a dBASE
      // field name.
      for (const char* x : suffixes) oh1.push_back(FieldDef::character(std::string(stem) + x, 2));
    };
    coded("severe", {});
    coded("hitskip", {});
    // Seven stems with four suffixes give 28 fields, `pos_a` to `injury_d`.
    for (const char* n : {"pos_", "safe_", "airbag_", "airbags_", "eject_", "trap_", "injury_"})
      coded(n, {"a", "b", "c", "d"});
    for (const char* n : {"locnm_", "type_", "preca_", "contc_", "defect_"}) coded(n, {"a", "b"});
    // The letter is the vehicle and the digit counts within it: four fields for `a`, four for `b`.
    coded("soe_", {"a1", "a2", "a3", "a4", "b1", "b2", "b3", "b4"});
    for (const char* n : {"firsthe_", "mosthe_", "control_", "frdir_", "todir_", "cond_", "dui_", "duits_", "drugts_",
                          "duitt_", "drugtt_"})
      coded(n, {"a", "b"});
    coded("drugtr_", {"a1", "a2", "b1", "b2"});
    // `type_inter` has ten characters already, so it could not take a suffix.
    for (const char* n : {"type_inter", "occur", "roadcont"}) coded(n, {});
    coded("roadc_", {"1", "2"});
    for (const char* n : {"impact", "weather"}) coded(n, {});
    coded("light_", {"1", "2"});
    for (const char* n : {"bus", "workzone", "workers", "hazmat", "typezone", "loczone", "hazmatre"}) coded(n, {});
    // `oh1` is moved from here and `coded` writes into it, so any further coded field has to be
    // added above.
    t.push_back(target("oh1", std::move(oh1)));
  }
  // `box` is the whole key, so the options of one box stand together in this order but are not
  // sorted by `option`. That field has two characters, the width of the coded fields of `oh1`.
  t.push_back(target("oh1opt", {N("box", 3), C("option", 2), C("desc", 60)}, {"box"}));
  t.push_back(target("copts", {N("box", 3), C("option", 2), C("desc", 60), C("desc2", 60)}, {"box"}));
  t.push_back(target("cr86opts", {N("box", 3), C("option", 2), C("desc", 60), C("desc2", 60)}, {"box"}));
  {
    // Thirty fields in all: 18 of ten characters named by number words, then six pairs of work
    // code and number.
    Fields cr86;
    for (const char* n : {"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten", "eleven",
                          "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen"})
      cr86.push_back(C(n, 10));
    for (int i = 1; i <= 6; ++i) {
      // The pairs run from `opno1` and `opcode1` to `opno6` and `opcode6`, with the widths of
      // `moptab`, so each pair can form a `workcode` key.
      cr86.push_back(FieldDef::character("opno" + std::to_string(i), 3));
      cr86.push_back(FieldDef::numeric("opcode" + std::to_string(i), 8, 3));
    }
    t.push_back(target("cr86", std::move(cr86)));
  }
  // Two addresses share the record. The first is address(); the second carries a `c` before its
  // names (`cad1` to `czip`) because field names must differ within one table.
  t.push_back(target("permits", join({{C("roadname", 32), C("route", 7), C("twp", 3), C("subdiv", 30), C("lname", 15),
                                       C("fname", 15)},
                                      address(),
                                      {C("wphone", 12), C("hphone", 12), C("email", 30), C("contractor", 40),
                                       C("cad1", 30), C("cad2", 30), C("ccity", 25), C("cstate", 2), C("czip", 10),
                                       C("chphone", 12), C("cwphone", 12), C("ccphone", 12), C("cemail", 30)}})));

  // --- work sheets, work files, projects ---
  t.push_back(target("rm3head", join({{N("recnum", 7), D("date"), C("project", 16), N("estnum", 7), C("special", 20)},
                                      workCode(),
                                      {C("rtno", 7), C("rdname", 32), C("roadsec", 15), C("bloc", 30), C("eloc", 30),
                                       N("log_point", 8, 4), N("elog", 8, 4), C("distrct", 1), N("sec", 3),
                                       C("twp", 3), N("length", 12, 2)},
                                      structures(),
                                      {C("selemp", 5), C("foreman", 5), C("takeby", 5), N("vendorno", 7),
                                       C("vendnam", 40), C("fname", 15), C("lname", 15), C("phone", 12)},
                                      address(),
                                      {C("cityb", 25), C("account", 18), C("invoice", 15), C("logno", 10),
                                       C("com2", 60), D("complete"), M("comments"), N("allemptot", 12, 2),
                                       N("alleqptot", 12, 2), N("allmattot", 12, 2)}})));
  // Replaces the empty tag list that target() left. `date` is indexed as DTOS text, so a search in
  // it needs "20010315" and not a date value.
  t.back().tags = {T("recnum", "recnum"), T("rdname1", "rdname"), T("project1", "project"), T("date", "DTOS(date)"),
                   T("special", "special")};
  // `recnum` leads to the sheet and `logno` to the call, each with a tag below. The employee,
  // equipment and material occur once per line, with their hours and quantity near the end.
  t.push_back(target("rm3det", join({{N("recnum", 7), D("date"), C("project", 16), N("estnum", 7), C("special", 20),
                                      C("logno", 10)},
                                     workCode(), lineLocation(), structures(), labour(),
                                     {C("eq1", 10), N("eq1cost", 10, 2), N("eq1cpm", 10, 3), C("mat1", 18),
                                      C("mat1loc", 10), N("mat1cost", 10, 3), C("fuelpart", 18), C("fuelploc", 10),
                                      N("fuelqty", 10, 2), N("fuelunit", 10, 3), N("fuel", 10, 2), C("vemcode", 6),
                                      N("vendorno", 7), C("vendnam", 40), N("emp1reg", 9, 2), N("emp1ot", 9, 2),
                                      N("eq1hrs", 9, 2), N("mat1qty", 9, 3), M("comments")}})));
  // The lines of a call, and the lines of a sheet.
  t.back().tags = {T("logno1", "logno"), T("recnum", "recnum")};
  {
    // Starts with the single fields; the loop below adds five materials, 15 fields more. Unlike
    // `rm3det`, it has rates and costs but no hours, and no quantity for its materials.
    Fields time = join({labour(), {C("special", 20)}, workCode(), lineLocation(), structures(),
                        {C("eq1", 10), N("eq1cost", 10, 2), N("eq1cpm", 10, 3), C("spreader", 10), N("scost", 10, 2),
                         N("scpm", 10, 3), C("fuelpart", 18), N("fuelqty", 10, 2), N("fuelunit", 10, 3),
                         N("fuel", 10, 2)}});
    // For 2 the names are `mat2`, `mat2loc` and `mat2cost`. The first set matches `mat1`,
    // `mat1loc` and `mat1cost` of `rm3det` in name and width.
    for (int i = 1; i <= 5; ++i) {
      const std::string n = std::to_string(i);
      time.push_back(FieldDef::character("mat" + n, 18));
      time.push_back(FieldDef::character("mat" + n + "loc", 10));
      time.push_back(FieldDef::numeric("mat" + n + "cost", 10, 3));
    }
    t.push_back(target("rm3time", std::move(time)));
  }
  t.push_back(target("rm3code", join({{C("special", 20), C("desc", 40), D("date"), C("project", 16), C("roadsec", 15),
                                       C("twp", 3)},
                                      structures()}),
                     {"special", "desc"}));
  // workCode() is already a whole field list, so it serves as the layout without join().
  t.push_back(target("rm3day", workCode()));
  t.push_back(target("workfile", join({lineLocation(), {C("special", 20)}, workCode(),
                                       {C("paytype", 10), C("supname", 40), N("supnum", 7), C("phone", 12)},
                                       structures()})));
  // The road fields follow `rdmast` in name and width, from `route` to `width` and again from
  // `indate` to `surfmat`, so a road's values fit uncut. The totals `allemptot`, `allmattot` and
  // `alleqptot` match those of `rm3head`.
  t.push_back(target("project", join({{C("workord", 16), N("recnum", 7), C("pdesc", 60), D("wodate"),
                                       N("replacev", 12, 2)},
                                      workCode(),
                                      {C("route", 7), C("roadname", 32), C("loccode", 15), C("fromloc", 30),
                                       C("toloc", 30), N("beglog", 8, 4), N("endlog", 8, 4), C("distrct", 1),
                                       N("sec", 3), C("twp", 3), N("length", 12, 2), N("width", 12, 2)},
                                      structures(),
                                      {D("indate"), C("type", 15), C("class", 20), C("cond", 1), C("surfmat", 1),
                                       N("priority", 5, 1), N("adt", 6), N("truckpct", 3), C("inspector", 5),
                                       D("stdate"), D("enddate"), N("pctfb", 6, 2), N("pctloh", 6, 2),
                                       N("pctmoh", 6, 2), D("completed"), M("notes"), N("allemptot", 12, 2),
                                       N("allmattot", 12, 2), N("alleqptot", 12, 2), M("picfile"),
                                       C("pic1cap", 40), M("picfile2"), C("pic2cap", 40), M("picfile3"),
                                       C("pic3cap", 40), M("picfile4"), C("pic4cap", 40), C("projtype", 10),
                                       N("vchamt", 12, 2), N("rcpamt", 12, 2), N("invamt", 12, 2),
                                       N("payamt", 12, 2), N("poamt", 12, 2)}}),
                     {"workord", "recnum", "roadname", "route"}));
  // Each record holds one employee, one piece of equipment and one material. The only tag is on
  // `recnum`, a number that `project` carries too. `eq1` has 12 characters here and 10 in
  // `rm3det`, so a value copied from here to there could be cut.
  t.push_back(target("wodetail", join({{N("recnum", 7), C("emp1", 5), N("emp1rate", 8, 2), N("emp1otr", 8, 2),
                                        N("emp1reg", 9, 2), N("emp1ot", 9, 2), C("eq1", 12), N("eq1cost", 10, 2),
                                        N("eq1hrs", 9, 2), C("mat1", 18), C("mat1loc", 10), N("mat1qty", 9, 3),
                                        N("mat1cost", 10, 3), C("unittype", 10)},
                                       workCode()}),
                     {"recnum"}));
  // A project's types and priorities, each a code with its description.
  t.push_back(target("projtype", {C("type", 10), C("descript", 40)}, {"projtype=type"}));
  t.push_back(target("projprio", {C("priority", 10), C("descript", 40)}, {"projprio=priority"}));
  t.push_back(target("hvtfmast", join({{C("initial01", 5), C("emp01", 10), C("name01", 30), C("ss01", 11),
                                        C("class01", 10), N("rate01", 8, 2), N("otrate", 8, 2), C("paytype", 10),
                                        N("payreg", 8, 2), N("payot", 8, 2), C("regact", 18), C("otact", 18),
                                        C("inactive", 1), C("crew", 10), C("vehicle", 10), C("spreader", 10),
                                        C("material", 18), C("location", 10), C("snroute", 7)},
                                       workCode()}),
                     {"initial=initial01", "emp01", "name=name01"}));
  // Spelled out because the number is called `opcode` here, where `ditchwrk` has `workcode` from
  // workCode().
  t.push_back(target("ditchreq", {C("opno", 3), N("opcode", 8, 3)}));
  t.push_back(target("ditchwrk", join({workCode(), {C("emp1", 5), N("emp1rate", 8, 2), C("eq1", 10), N("eq1cost", 10, 2),
                                                    C("mat1", 18), N("mat1cost", 10, 3)}})));

  // --- parts inventory, vehicles, receivables ---
  t.push_back(target("rsal", {C("tagnum", 18), C("loc", 10), N("cost", 10, 3), C("units", 5), N("supnum", 7),
                              C("desc1", 60), C("maint_id", 20), C("project", 16), C("signnum", 20), C("route_no", 7),
                              C("roadname", 32), C("culvertnum", 20), C("bridgenum", 20), C("guardnum", 20)}));
  t.push_back(target("raw2", {C("code", 18), C("supname", 40), N("supnum", 7), C("phone", 12)}));
  t.push_back(target("rawparts", {C("supname", 40), N("supnum", 7)}));
  for (const char* order : {"rord", "rquo"})
    t.push_back(target(order, {C("supname", 40), N("supnum", 7), C("phone", 12)}));
  t.push_back(target("rrcp", {C("supname", 40), N("supnum", 7), C("phone", 12), C("signtype", 40), C("mattype", 40),
                              C("back_color", 15), C("leg_color", 15), C("manuf", 40)}));
  t.push_back(target("rhead", {C("empname", 30), C("supname", 40), N("supnum", 7)}));
  t.push_back(target("rinvloc", join({{C("loc", 10), C("cname", 30)}, {C("city", 25), C("state", 2), C("zip", 10)}}),
                     {"loc"}));
  t.push_back(target("vemdept", {C("city", 25), C("state", 2), C("zipcode", 10)}));
  t.push_back(target("vjob", {C("city", 25), C("state", 2), C("zip", 10), C("mechanic", 5), N("rate", 8, 2),
                              C("invnbr", 16)}));
  t.push_back(target("stdvjob", {C("mechanic", 5), N("rate", 8, 2)}));
  // Inside the loop `labour` is the table's name and hides the function labour().
  for (const char* labour : {"vjoblab", "stdlab"})
    t.push_back(target(labour, {C("chg1", 5), N("rate", 8, 2), N("otrate", 8, 2)}));
  t.push_back(target("vjobout", {C("city", 25), C("state", 2), C("zip", 10), N("vendorno", 7), C("odepart", 30),
                                 C("oaddress1", 30), C("oaddress2", 30), C("ocity", 25), C("ostate", 2),
                                 C("ozip", 10)}));
  t.push_back(target("ttranpay", join({{C("lname", 15), C("fname", 15), C("phone", 12)}, address(),
                                       {C("company", 40), C("invoice", 16), C("item", 40), C("loc", 10),
                                        N("ucost", 10, 2), C("idesc", 30)}})));
  // The one-record counters of the invoice and batch numbers and of the project work orders.
  for (auto [name, field] : {std::pair{"nextinv", "assinv"}, std::pair{"lnumber", "lstwonum"}}) {
    // The number is kept as text of 16 characters, the width of `workord` in `project` and of
    // `invoice` in `ttran`.
    TableDef counter = target(name, {C(field, 16)});
    counter.oneRecord = true;
    t.push_back(std::move(counter));
  }
  // Uses the tag names of `town`, `tunit` and `tname`, so code that picks an order by name works
  // on either table.
  t.push_back(target("townr", join({{C("unit", 3), C("tname", 40), N("balance", 12, 2)}, address(),
                                    {C("phone", 12), C("fax", 12), C("email", 30), C("mcode", 1), C("fedid", 12)}}),
                     {"tunit=unit", "tname"}));

  // --- department fields of the inventory and accounting records ---
  t.push_back(target("inv", {C("dept", 3)}));
  // The department has 30 characters here, as `department` in `zdept`; in `inv`, `buappadj`,
  // `buexp`, `burec` and `buinv` it has three, as `deptabr` there.
  t.push_back(target("invsub", {C("dept", 30)}));
  t.push_back(target("buappadj", {C("dept", 3)}));
  t.push_back(target("buexp", {C("code", 18), C("desc", 40), C("fund", 10), C("type", 10), N("unencumber", 12, 2),
                               C("incola", 1), C("incol", 1), C("acode", 1), C("dept", 3)},
                     {"code", "desc", "type"}));
  t.push_back(target("burec", {C("dept", 3)}));
  t.push_back(target("buinv", {C("project", 16), C("dept", 3), N("vendorno", 7), C("vend14c", 14), C("vendor", 40)}));
  // The vendor file and the accounting module's custom codes: a category number and a
  // classification code.
  t.push_back(target("name", join({{N("vendorno", 7), C("supnam", 40), C("oldname", 40), C("contact", 30),
                                    D("compdate"), C("hphone", 12), C("wphone", 12), C("phone", 12), C("fax", 12),
                                    C("email", 30), C("vend14c", 14), C("account", 18)},
                                   address(),
                                   {C("fname", 15), C("lname", 15), C("mcode", 1), C("fedid", 12), N("customn", 5),
                                    C("custom2n", 6), C("acode", 1)}}),
                     {"supnum=STR(vendorno,7)", "name8=supnam", "pname=oldname"}));
  // The number is indexed as five characters of text, 12 as "   12", in the same form as the tag
  // `bucds3` of `bucds`. A search has to pass the padded text, not a number.
  t.push_back(target("buvcat", {N("cd1", 5), C("desccd1", 30)}, {"buvcat1=STR(cd1,5)"}));
  t.push_back(target("buvcls", {C("cd2", 6), C("desc", 30)}, {"buvcls1=cd2"}));
  // Vouchers and transactions as the work-order status report reads them; a transaction's type
  // "R" is a receipt.
  Fields voucher = {C("dept", 3),      C("project", 16), D("date"),          C("code", 18), C("vendor", 40),
                    N("amount", 12, 2), C("comments", 40), C("ad1", 30),     C("ad2", 30),
                    C("city", 25),     C("state", 2),     C("zip", 10),      C("vend14c", 14),
                    N("vendorno", 7),  N("custom", 5),    C("custom2", 6)};
  // Passes a copy, because the same list is used once more for `butran`; moving it here would
  // leave that table without these fields.
  t.push_back(target("bu2", voucher));
  // A transaction also ships to a vendor of its own.
  t.push_back(target("butran", join({voucher, {C("type", 1), N("shipto", 7), C("shipname", 40)}})));
  t.push_back(target("ttran", {C("workord", 16), D("date"), C("unit", 3), C("account", 18), N("ecost", 12, 2),
                               C("item", 40), C("invoice", 16), N("ucost", 10, 2), C("idesc", 30), C("loc", 10),
                               C("idesc2", 60)}));
  t.push_back(target("ttran2", {C("item", 40), C("loc", 10), N("ucost", 10, 2), C("idesc", 30), C("idesc2", 60)}));
  t.push_back(target("rm3crew", {C("crew", 10), C("desc", 40), C("foreman", 30)}, {"crew"}));
  t.push_back(target("kvquote", {C("invoice", 16), C("item", 40), C("loc", 10), N("ucost", 10, 2), C("idesc", 30)}));
  // The cost table: kind "M" material or "E" equipment, a unit cost or hourly rate, a cost per mile.
  t.push_back(target("mtable", {C("cdtype", 1), C("cd", 18), C("inactive", 1), C("matdesc", 30), N("unit", 10, 3),
                                N("cpm", 10, 3), C("unittype", 10), C("vendor", 40), N("vendorno", 7),
                                C("special", 20)},
                     {"cd", "matdesc", "vendor", "cdplus=cdtype+cd"}));
  // The parts master: an item is its number at a location.
  {
    // Built in four steps whose order is the field order: ten leading fields, ten quantities, six
    // dates and 16 further fields, 42 in all. A quantity of 11 characters with 3 decimals holds up
    // to 9999999.999.
    Fields raw = {C("tagnum", 18), C("loc", 10),      C("loc2", 10),  C("type", 10),      C("catagory", 3),
                  C("invsrce", 1), C("desc", 100),    C("units", 5),  N("acost", 10, 3),  N("rtcost", 9, 2)};
    for (const char* q : {"qtyhand", "qtyord", "reoqty", "rqtyord", "rcvqty", "sellqty", "adjqty", "lastqty", "piqty",
                          "origqty"})
      raw.push_back(N(q, 11, 3));
    for (const char* d : {"rcvdate", "selldate", "adjdate", "orddate", "pidate", "calcdate"}) raw.push_back(D(d));
    raw.insert(raw.end(), {N("supnum", 7), N("altsup", 7), C("supname", 40), C("phone", 12), C("code", 18),
                           C("vcode", 6), C("stag", 18), C("jobnum", 12), C("anotheri", 1), C("acode", 1),
                           FieldDef::memo("comments"), C("signtype", 40), C("mattype", 40), C("back_color", 15),
                           C("leg_color", 15), C("manuf", 40)});
    // A part kept at two locations has two records with the same `tagnum`; `rtag` adds the
    // location and tells them apart. Its key is 18 characters of number and ten of location, 28 in
    // all.
    t.push_back(target("raw", std::move(raw),
                       {"tagnum", "rtag=tagnum+loc", "type", "desc", "loc2", "supname"}));
  }
  // This and the next two tables list the codes of `catagory`, `type` and `invsrce` in `raw`, with
  // the same widths of 3, 10 and 1.
  t.push_back(target("rawcat", {C("cat", 3), C("desc", 30)}, {"cat"}));
  t.push_back(target("rawtype", {C("type", 10), C("desc", 30)}, {"type"}));
  t.push_back(target("rawsrce", {C("srce", 1), C("desc", 30)}, {"srce"}));
  // The names end in 1 although a record holds a single set; `part1` and `loc1` have the widths of
  // `tagnum` and `loc` in `raw`.
  for (const char* parts : {"vehparts", "vfluid"})
    t.push_back(target(parts, {C("part1", 18), C("loc1", 10), N("cost1", 10, 3), C("desc1", 60)}));
  t.push_back(
      target("vjobpart", {C("part1", 18), C("loc1", 10), N("cost1", 10, 3), C("desc1", 60), C("partcode1", 6)}));
  t.push_back(target("vehicle", {C("inv_no", 10), C("make", 15), C("type", 15), C("model", 15), N("rental", 10, 2),
                                 N("miles", 10), N("hours", 10, 1), D("date"), N("cpm", 10, 3)},
                     {"inv_no"}));
  t.push_back(target("vemtab", {C("code", 6), C("descript", 30), C("costcat", 10), C("intcode", 10), C("hstcode", 10),
                                C("typecost", 1)},
                     {"code", "intcode"}));

  // --- payroll ---
  t.push_back(target("paymastv", {C("emp01", 10), C("name01", 20), C("fname01", 15), C("middle01", 15), C("ss01", 11),
                                  C("class01", 10), N("rate01", 8, 2), N("otrate", 8, 2), C("paytyp", 10),
                                  C("acode", 1)},
                     {"emp01", "paymast2=name01+fname01"}));
  t.push_back(target("paytab", {C("code", 10), C("descript", 40), C("regact", 18), C("otact", 18), C("costcat", 10),
                                N("payreg", 8, 2), N("payot", 8, 2)},
                     {"code"}));
  // The fields repeat those of `paymastv` with 03 in place of 01, at the same widths, so an
  // employee's number and name fit uncut.
  t.push_back(target("fmleave9", {C("name03", 20), C("fname03", 15), C("middle03", 15), C("emp03", 10)}));
  t.push_back(target("tcpaytabx", {C("code", 10), C("descript", 40)}));

  // --- accounting: the folder of its account table ---
  {
    // Finished as a local so that the flag is set before the table goes into the list. `filesel`
    // is a 60-character field here, while in `kbrfparm` it is a memo.
    TableDef acctloc = target("acctloc", {C("filesel", 60)});
    acctloc.oneRecord = true;
    t.push_back(std::move(acctloc));
  }
  return t;
}

}  // namespace

// Built once, on the first call, and handed out as const, so pointers from findFamilyTable hold
// until the program ends.
const std::vector<TableDef>& familyTables() {
  static const std::vector<TableDef> all = build();
  return all;
}

// Searches the family list alone and takes the bare name: unlike findTable it does not cut off
// ".dbf", so "sign.dbf" gives null. Callers have to test the result.
const TableDef* findFamilyTable(std::string_view name) {
  for (const TableDef& t : familyTables())
    if (xbase::equalsNoCase(t.name, name)) return &t;
  return nullptr;
}

}  // namespace data
