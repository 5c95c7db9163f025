/*
 * Builds the definitions of the legend, code-list and maintenance pickers, and fills sign
 * descriptions directly from a code already in the record. The pickers are plain data: columns,
 * write-back rules and companion copies, appended to the caller's vector. The direct lookups use
 * the companion cases of a legend picker definition, so a change to those cases reaches both the
 * list and the lookups.
 */
#include "inventory/sign_legend_pickers.h"

#include "app_core/repair_advice.h"
#include "formbase/core/binding.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace inventory {
namespace {

using namespace lookups;

// The legend defaults: the description always; the cost only while the sign's is 0 and the
// colours, size, blank material and type only while blank, unless `always` (`getslegd`).
std::vector<Copy> legendDefaults(bool always) {
  // In each entry the target stands left of the arrow and the legend field right of it; a bare
  // name serves as both. "cost<-lprice" therefore fills the sign's cost from lprice.
  std::vector<Copy> c = copies({"cost<-lprice", "back_color", "leg_color", "size", "desc<-ldesc", "mattype", "type"});
  for (Copy& x : c)
    if (!always && x.target != "desc") x.mark = Mark::WhenEmpty;
  return c;
}

// Gives three cases for each of the two aliases. The second and third codes bring only their own
// description, whatever `always` says, so they cannot change the colours, size or cost that belong
// to the main legend.
std::vector<CompanionCase> legendCompanions(bool always) {
  std::vector<CompanionCase> out;
  for (const char* alias : {"sign", "sign2"}) {
    const std::string a(alias);
    out.push_back({{a + ".legend"}, legendDefaults(always)});
    out.push_back({{a + ".mutcd2"}, copies({"desc2<-ldesc"})});
    out.push_back({{a + ".mutcd3"}, copies({"desc3<-ldesc"})});
  }
  return out;
}

// One flag makes the twins: `byDescription` swaps the two leading columns, swaps the roles of the
// sort buttons and makes the companion copies overwrite.
PickerDef legendPicker(const char* name, const char* tag, bool byDescription) {
  PickerDef d = picker(name, "Select Sign MUTCD Code", "Select Sign MUTCD Code", "sleg", "slegpop", tag, "legend");
  d.columns = byDescription ? columns({{"ldesc", "Description"}, {"legend", "MUTCD Code"}})
                            : columns({{"legend", "MUTCD Code"}, {"ldesc", "Description"}});
  for (const Column& c : columns({{"back_color", "Back"}, {"leg_color", "Legend"}, {"size", "Size"},
                                  {"mattype", "Material Type"}}))
    d.columns.push_back(c);
  // Headings are derived from the columns, so this must follow the last column added.
  d.labels = headingsOf(d.columns);
  d.sortLabel = "Sort Codes by:";
  // Each button has either an order tag or a picker name, never both. In `getsleg` the MUTCD
  // button carries "slgnd" and the Description button leads to `getslegd`; in the twin it is the
  // other way round.
  d.buttons = {{"MUTCD Code", byDescription ? "" : "slgnd", byDescription ? "getsleg" : ""},
               {"Description", byDescription ? "ldesc" : "", byDescription ? "" : "getslegd"}};
  d.rules = storeRules({begins("leg"), at(3, "leg"), at(2, "leg"), at(2, "mutcd")});
  d.companions = legendCompanions(byDescription);
  return d;
}

// The `writes` list does not own its strings' array, which lives only as long as the object it was
// initialized in. Do not keep a copy of a row beyond the `lists` array.
struct CodeList {
  const char* picker;
  const char* caption;
  const char* heading;
  const char* table;
  const char* tag;
  const char* field;
  const char* columnHeading;
  std::initializer_list<const char*> writes;
};

// The single field is both the column shown and the value the picker gives. The bindings it may
// write are listed in full by the row, so a new form field needs an entry there.
PickerDef codeListPicker(const CodeList& l) {
  PickerDef d = picker(l.picker, l.caption, l.heading, l.table, l.table, l.tag, l.field);
  d.columns = columns({{l.field, l.columnHeading}});
  d.labels = headingsOf(d.columns);
  d.rules = invertedRules(l.writes);
  return d;
}

// The maintenance records of the sign that the caller's `sign` work area stands on; none while
// the caller has no sign open.
std::optional<xbase::Predicate> maintenanceOfCallersSign(const LookupContext& ctx, const xbase::TableSchema&) {
  xbase::Cursor* sign = ctx.form.session ? ctx.form.session->find("sign") : nullptr;
  // An empty predicate holds for every record, so its negation holds for none. Without a current
  // sign the list is thus empty instead of showing the maintenance of all signs.
  if (!sign || sign->eof() || sign->bof()) return xbase::Predicate::negate(xbase::Predicate());
  // The sign's ID goes in as a fixed value, so a predicate built for one sign does not follow the
  // caller to another.
  return xbase::Predicate::compare("sign_id", xbase::CompareOp::Eq, xbase::Value::character(sign->text("sign_id").bytes));
}

PickerDef maintenancePicker() {
  PickerDef d = picker("getmaint", "Select Sign Maintenance Record", "Select Sign Maintenance Record", "maint2",
                       "maint2b", "mntdate", "maint_id");
  d.columns = columns({{"date", "Date"}, {"rep_cause1", "Repair Cause"}, {"rep_work1", "Sign Work"},
                       {"rep_work2", "Post Work"}, {"maint_id", "Maint #"}, {"sign_id", "Sign #"}});
  d.labels = headingsOf(d.columns);
  d.filter = maintenanceOfCallersSign;
  d.filterOnActivate = true;
  return d;
}

// Built once, with the `getsleg` behaviour of filling only what is empty. Only its companion cases
// are used; its columns and buttons are never shown.
const PickerDef& legendLookupDef() {
  static const PickerDef d = legendPicker("getsleg2", "slgnd", false);
  return d;
}

// Looks up the code in `codeField` of `sign2` and makes the companion copies of "sign2.<field>".
bool legendLookup(LookupContext& ctx, const char* codeField) {
  xbase::Cursor* sign2 = ctx.form.session ? ctx.form.session->find("sign2") : nullptr;
  // The end-of-file test comes before any field is read, and the table test before any open, so
  // these ordinary situations end quietly without a message.
  if (!sign2 || sign2->eof() || !ctx.tableExists("sleg")) return false;
  const std::string code = sign2->text(codeField).bytes;
  // Trimming serves the blank test only; the seek below gets the code as the field holds it.
  if (xbase::rtrim(code).empty()) return false;
  bool found = false;
  try {
    xbase::OpenOptions o;
    o.readOnly = true;
    // A second open of its own, so a caller's `sleg` keeps its record pointer.
    auto sleg2 = xbase::Cursor::open(ctx.tablePath("sleg"), "sleg2", o);
    // The seek searches the selected order, so the legend-code order must be set first.
    sleg2->setOrder("slgnd");
    found = sleg2->seek(xbase::Value::character(code));
    // The code field's name also chooses the companion case: "mutcd2" gives "sign2.mutcd2", which
    // fills desc2 alone.
    if (found) applyCompanions(legendLookupDef(), *sleg2, ctx, std::string("sign2.") + codeField);
  } catch (const xbase::XbaseError& e) {
    ctx.message(app_core::engineErrorText(e));
  }
  // Reached after a hit, a miss or an engine error, so `sign2` ends up selected in each case. The
  // early returns above leave the selection as it was.
  ctx.form.session->select("sign2");
  return found;
}

}  // namespace

void addSignLegendPickers(std::vector<PickerDef>& out) {
  out.push_back(legendPicker("getsleg", "slgnd", false));
  out.push_back(legendPicker("getslegd", "ldesc", true));
  const CodeList lists[] = {
      {"getstype", "Select Sign TYPE", "Select Sign Type", "tabstype", "type", "sign_type", "Sign TYPE",
       {"sign.type", "sign2.type", "sleg.type", "raw.signtype", "rrcp.signtype"}},
      {"getsmatt", "Select Material Type", "Select Material Type", "tabmattp", "mattype", "mattype", "Material Type",
       {"sleg.mattype", "sign.mattype", "sign2.mattype", "raw.mattype", "rrcp.mattype"}},
      {"getcolor", "Select Color", "Select Color", "tabcolor", "color", "color", "Color",
       {"sign.back_color", "sign.leg_color", "sign2.back_color", "sign2.leg_color", "sleg.back_color",
        "sleg.leg_color", "raw.leg_color", "rrcp.leg_color", "raw.back_color", "rrcp.back_color"}},
      {"getmntre", "Select Maintenance Responsibility", "Select Maintenance Responsibility", "tabmntre", "owner",
       "owner", "Maintenance Responsibility", {"sign.owner", "sign2.owner"}},
      {"getsuptp", "Select Support Type", "Select Support Type", "tabsuptp", "support", "support", "Support Type",
       {"sign.support", "sign2.support"}},
      {"getmanuf", "Select Sheeting Type", "Select Sheeting Type", "tabmanuf", "manuf", "manuf", "Sheeting Type",
       {"sign.manuf", "sign2.manuf", "rrcp.manuf", "raw.manuf"}},
      {"getsclas", "Select Sign Classification", "Select Sign Classification", "tabclass", "sign_class", "sign_class",
       "Sign Classification", {"sign.sign_class", "sign2.sign_class"}},
  };
  // The loop below finds `getmanuf` by name in `out`, so the code lists must be appended first.
  for (const CodeList& l : lists) out.push_back(codeListPicker(l));
  // The lifetime is shown beside the sheeting type, never written.
  for (PickerDef& d : out)
    if (d.name == "getmanuf") {
      d.columns.push_back({"lifeyears", "Lifetime Expectancy (YEARS)", {}});
      // The headings were made while the picker had one column and must be made again for two.
      d.labels = headingsOf(d.columns);
    }
  out.push_back(maintenancePicker());
}

// These three differ only in the field name, which selects both the code to look up and the copies
// to make.
bool getsleg2(LookupContext& ctx) { return legendLookup(ctx, "legend"); }
bool getsleg3(LookupContext& ctx) { return legendLookup(ctx, "mutcd2"); }
bool getsleg4(LookupContext& ctx) { return legendLookup(ctx, "mutcd3"); }

}  // namespace inventory
