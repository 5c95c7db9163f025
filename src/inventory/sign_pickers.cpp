/*
 * Builds five sign pickers from one table of twins, and the button that adds a new sign from any
 * of them. The twins share table, filter, write-back rules and add button, and differ in starting
 * order, leading columns and companion cases. Adding runs in two steps: an ID is reserved first,
 * then the new record is filled with the date and, for four known bindings, with the location held
 * by the calling record.
 */
#include "inventory/sign_pickers.h"

#include <string>

#include "formbase/core/binding.h"
#include "inventory/inventory_numbering.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/predicate.h"

namespace inventory {
namespace {

using namespace lookups;

// History signs and signs without an ID are never listed.
std::optional<xbase::Predicate> listedSigns(const LookupContext&, const xbase::TableSchema&) {
  using xbase::CompareOp;
  using xbase::Predicate;
  using xbase::Value;
  return Predicate::allOf({Predicate::compare("sign_id", CompareOp::Ne, Value::character("")),
                           Predicate::compare("activity", CompareOp::Ne, Value::character("Y"))});
}

// `store` makes a rule that targets a variable and `write` one that targets a field; otherwise the
// two are alike.
KeyRule store(NameTest t, const char* source) { return {std::move(t), Target::Variable, source, {}}; }
KeyRule write(NameTest t, const char* source) { return {std::move(t), Target::Field, source, {}}; }

// Longer keywords stand ahead of the shorter ones they contain. "signmat" and "signpic" also begin
// with "sign", yet need sign_id where the general rule gives sign_no; the same holds for
// "signnum", "signno" and "signid" against "sign" at position 2. Keep that order when adding
// rules.
std::vector<KeyRule> mainWriteBack() {
  return {store(begins("leg"), "legend"),     store(at(2, "signnum"), "sign_id"), store(at(2, "signno"), "sign_id"),
          store(at(2, "signid"), "sign_id"),  write(begins("signmat"), "sign_id"), write(begins("signpic"), "sign_id"),
          store(begins("sign"), "sign_no"),   store(at(2, "sign"), "sign_no"),    store(at(2, "stru"), "sign_no"),
          store(at(3, "signno"), "sign_no")};
}

// Marks the whole list at once, so no single copy in a companion case can be left with another
// mark.
std::vector<Copy> whenSet(std::initializer_list<const char*> list) {
  std::vector<Copy> c = copies(list);
  for (Copy& x : c) x.mark = Mark::WhenSet;
  return c;
}

// The three cases every twin keeps, and the two only `getsignid` and `getsignmu` add.
std::vector<CompanionCase> sharedCompanions() {
  // The calling records name the same sign field differently: route_no goes to route in `rm3det`,
  // to rtno in `rm3head` and to route_no in `rsal`. Check the target's own name before copying an
  // entry from one case to another.
  return {
      {{"rm3det.sign_no"},
       whenSet({"route<-route_no", "rdname<-road_name", "blog<-log_point", "loccode", "bloc<-fromloc", "twp<-unit"})},
      {{"rm3head.sign_no"}, whenSet({"rtno<-route_no", "rdname<-road_name", "log_point", "roadsec<-loccode",
                                     "bloc<-fromloc", "twp<-unit"})},
      {{"rsal.signnum"}, whenSet({"route_no", "roadname<-road_name"})},
  };
}
// A twin without these two has no companion case for "project.sign_no" or "zlog.sign_no", so a
// sign picked there through `getsignno` brings no location with it.
std::vector<CompanionCase> allCompanions() {
  std::vector<CompanionCase> c = sharedCompanions();
  c.push_back({{"project.sign_no"}, whenSet({"route<-route_no", "roadname<-road_name", "beglog<-log_point", "loccode",
                                             "fromloc", "twp<-unit"})});
  c.push_back({{"zlog.sign_no"}, whenSet({"route<-route_no", "rdname<-road_name", "log_point", "loccode",
                                          "location<-fromloc", "twp<-unit"})});
  return c;
}

// A field that is not listed gets a blank heading, just as dirface does on purpose, so a forgotten
// entry shows up only as an untitled column.
const char* heading(const std::string& field) {
  static const std::pair<const char*, const char*> headings[] = {
      {"sign_id", "Sign ID"},      {"sign_no", "Sign #"},     {"legend", "MUTCD"},    {"desc", "Description"},
      {"route_no", "Route"},       {"road_name", "Road Name"}, {"unit", "Twp"},        {"log_point", "Log Point"},
      {"side", "Dir"},             {"dirface", ""},           {"loccode", "Road Section"}, {"comments", "Comments"}};
  for (auto [f, h] : headings)
    if (field == f) return h;
  return "";
}

struct Twin {
  const char* picker;
  const char* caption;
  const char* tag;  // the initial order and that of its re-order button
  std::vector<const char*> leading;  // the columns before the common tail
  bool allCases;
};

// Must keep returning the same static vector by reference: `signPicker` recognises its own row by
// address, and a copied row would match none.
const std::vector<Twin>& twins() {
  static const std::vector<Twin> t = {
      {"getsignrd", "Road Name", "roadname", {"road_name", "sign_no", "sign_id", "legend", "desc", "route_no"}, false},
      {"getsignrt", "Route", "route", {"route_no", "sign_no", "sign_id", "legend", "desc", "road_name"}, false},
      {"getsignid", "Sign ID", "sign_id", {"sign_id", "sign_no", "legend", "desc", "route_no", "road_name"}, true},
      {"getsignno", "Sign #", "sign_no", {"sign_no", "sign_id", "legend", "desc", "route_no", "road_name"}, false},
      {"getsignmu", "MUTCD", "legend", {"legend", "sign_id", "sign_no", "desc", "route_no", "road_name"}, true},
  };
  return t;
}

// "Add NEW Sign": the calling record's location copied into the new sign, whatever it holds.
// Each copy is sign field <- field of the calling record; a fixed text is written only while
// the calling record's `when` field is set.
struct Prefill {
  // Compared with the whole trimmed binding, not just with its alias.
  const char* binding;
  std::vector<Copy> copies;
};

const std::vector<Prefill>& prefills() {
  static const std::vector<Prefill> p = {
      {"rm3det.sign_no",
       [] {
         // Built in a lambda because one copy takes a fixed text and a condition, which the
         // "target<-source" notation used here does not express. A sign added from `rm3det` gets
         // cond "Excellent" only if that record's mat1 is set.
         std::vector<Copy> c = copies({"mantdate<-date", "route_no<-route", "road_name<-rdname", "loccode",
                                       "fromloc<-bloc", "log_point<-blog", "unit<-twp"});
         c.push_back({"cond", "", Mark::Always, "Excellent", "mat1"});
         return c;
       }()},
      {"rm3head.sign_no", copies({"mantdate<-date", "route_no<-rtno", "road_name<-rdname", "loccode<-roadsec",
                                  "fromloc<-bloc", "log_point", "unit<-twp"})},
      {"zlog.sign_no", copies({"mantdate<-date", "route_no<-route", "road_name<-rdname", "loccode",
                               "fromloc<-location", "log_point", "unit<-twp"})},
      {"project.sign_no", copies({"route_no<-route", "road_name<-roadname", "loccode", "fromloc",
                                  "log_point<-beglog", "unit<-twp"})},
  };
  return p;
}

// Copies one value or silently leaves the field alone: a null value, a field the sign table lacks
// and a value the engine refuses are all skipped. One unsuitable value therefore does not stop the
// copies after it.
void put(xbase::Cursor& sign, const std::string& field, const xbase::Value& v) {
  if (v.isNull() || !sign.schema().find(field)) return;
  try {
    if (v.kind == xbase::ValueKind::Character)
      sign.replaceText(field, v.text);
    else
      sign.replace(field, v);
  } catch (const xbase::XbaseError&) {
    // a value of another type or too wide for the sign's field stays out
  }
}

void fillNewSign(const AddScope& s) {
  // Set before the binding is looked at, so signs added from bindings without a prefill, such as
  // "maint2.sign_id", get their date too. No prefill targets this field; the caller's date goes to
  // mantdate.
  put(s.record, "date", xbase::Value::ofDate(xbase::Date::fromDtos(s.ctx.form.settingText("cfsysdate"))));
  const std::string_view binding = trimmedName(s.binding);
  // A binding without a dot gives the whole name as alias, which does no harm because no prefill
  // matches it.
  const std::string alias(binding.substr(0, binding.find('.')));
  const formbase::DataSource caller{s.ctx.form.session, &s.ctx.vars()};
  auto read = [&](const std::string& field) {
    // The source record is the one named by the binding: for "zlog.sign_no" the field "location"
    // is read as "zlog.location". A field that cannot be read becomes null, which `put` ignores.
    auto v = caller.read(formbase::Binding::parse(alias + "." + field));
    return v ? *v : xbase::Value::null();
  };
  for (const Prefill& p : prefills()) {
    if (binding != p.binding) continue;
    for (const Copy& c : p.copies) {
      // A copy without a `when` field is unconditional. With one, a blank or unreadable field
      // skips this copy only, not the rest.
      if (!c.when.empty() && isBlankValue(read(c.when))) continue;
      // Fixed text wins over the source field, which is empty for such a copy.
      put(s.record, c.target, c.text.empty() ? read(c.source) : xbase::Value::character(c.text));
    }
    return;
  }
}

AddButton addNewSign() {
  AddButton a;
  a.caption = "Add NEW Sign";
  // The ID is taken before the sign is appended: a missing or locked counter adds no sign.
  a.reserveKey = [](LookupContext& ctx) -> std::optional<xbase::Value> {
    // The counter has already moved on when the ID comes back, and nothing here returns it. An ID
    // whose sign is not added afterwards leaves a gap and is not used again.
    auto id = reserveSignId(ctx);
    if (!id) return std::nullopt;
    return xbase::Value::character(*id);
  };
  a.fill = fillNewSign;
  // The first four bindings are those with a prefill; the other four receive the new sign's key
  // but give it no location. A new prefill needs its binding here as well.
  a.writeBack = {"rm3det.sign_no",  "rm3head.sign_no", "zlog.sign_no",    "project.sign_no",
                 "maint2.sign_id", "insp2.sign_id",   "signpic.sign_id", "rsal.signnum"};
  return a;
}

PickerDef signPicker(const Twin& self) {
  PickerDef d = picker(self.picker, "Select Sign", "Select Sign", "sign", "sign2", self.tag, "sign_id");
  d.filter = listedSigns;
  std::vector<const char*> fields = self.leading;
  // Six leading and six common columns make twelve. The two lists must not overlap, or a field
  // would be shown twice.
  for (const char* f : {"unit", "log_point", "side", "dirface", "loccode", "comments"}) fields.push_back(f);
  for (const char* f : fields) d.columns.push_back({f, heading(f), {}});
  d.note = "Right Mouse Click to Edit Exisiting Sign Master File Record";
  d.sortLabel = "Sort Signs by:";
  // Every twin gets all five buttons in table order. In `getsignrt` the Route button re-orders by
  // "slog2" while the other four open their own pickers. The tag is wrapped in a string because
  // comparing two bare character pointers would compare addresses, not text.
  for (const Twin& other : twins()) {
    // The route order's re-order button uses the route-and-log-point tag.
    if (&other == &self)
      d.buttons.push_back({other.caption, std::string(other.tag) == "route" ? "slog2" : other.tag, ""});
    else
      d.buttons.push_back({other.caption, "", other.picker});
  }
  d.rules = mainWriteBack();
  // The row's flag decides whether the project and zlog cases are included.
  d.companions = self.allCases ? allCompanions() : sharedCompanions();
  d.add = addNewSign();
  d.recordForm = "signa";
  return d;
}

}  // namespace

// Each definition is complete in itself, but its buttons name the other four pickers, so all five
// belong in the registry together.
void addSignPickers(std::vector<PickerDef>& out) {
  for (const Twin& t : twins()) out.push_back(signPicker(t));
}

}  // namespace inventory
