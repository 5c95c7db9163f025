#include "inventory/sign_pickers.h"

#include <string>

#include "lookups/picker_helpers.h"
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

KeyRule store(NameTest t, const char* source) { return {std::move(t), Target::Variable, source, {}}; }
KeyRule write(NameTest t, const char* source) { return {std::move(t), Target::Field, source, {}}; }

std::vector<KeyRule> mainWriteBack() {
  return {store(begins("leg"), "legend"),     store(at(2, "signnum"), "sign_id"), store(at(2, "signno"), "sign_id"),
          store(at(2, "signid"), "sign_id"),  write(begins("signmat"), "sign_id"), write(begins("signpic"), "sign_id"),
          store(begins("sign"), "sign_no"),   store(at(2, "sign"), "sign_no"),    store(at(2, "stru"), "sign_no"),
          store(at(3, "signno"), "sign_no")};
}

std::vector<Copy> whenSet(std::initializer_list<const char*> list) {
  std::vector<Copy> c = copies(list);
  for (Copy& x : c) x.mark = Mark::WhenSet;
  return c;
}

// The three cases every twin keeps, and the two only `getsignid` and `getsignmu` add.
std::vector<CompanionCase> sharedCompanions() {
  return {
      {{"rm3det.sign_no"},
       whenSet({"route<-route_no", "rdname<-road_name", "blog<-log_point", "loccode", "bloc<-fromloc", "twp<-unit"})},
      {{"rm3head.sign_no"}, whenSet({"rtno<-route_no", "rdname<-road_name", "log_point", "roadsec<-loccode",
                                     "bloc<-fromloc", "twp<-unit"})},
      {{"rsal.signnum"}, whenSet({"route_no", "roadname<-road_name"})},
  };
}
std::vector<CompanionCase> allCompanions() {
  std::vector<CompanionCase> c = sharedCompanions();
  c.push_back({{"project.sign_no"}, whenSet({"route<-route_no", "roadname<-road_name", "beglog<-log_point", "loccode",
                                             "fromloc", "twp<-unit"})});
  c.push_back({{"zlog.sign_no"}, whenSet({"route<-route_no", "rdname<-road_name", "log_point", "loccode",
                                          "location<-fromloc", "twp<-unit"})});
  return c;
}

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

PickerDef signPicker(const Twin& self) {
  PickerDef d = picker(self.picker, "Select Sign", "Select Sign", "sign", "sign2", self.tag, "sign_id");
  d.filter = listedSigns;
  std::vector<const char*> fields = self.leading;
  for (const char* f : {"unit", "log_point", "side", "dirface", "loccode", "comments"}) fields.push_back(f);
  for (const char* f : fields) d.columns.push_back({f, heading(f), {}});
  d.labels = {"Right Mouse Click to Edit Exisiting Sign Master File Record", "Sort Signs by:"};
  for (const Twin& other : twins()) {
    // The route order's re-order button uses the route-and-log-point tag.
    if (&other == &self)
      d.buttons.push_back({other.caption, std::string(other.tag) == "route" ? "slog2" : other.tag, ""});
    else
      d.buttons.push_back({other.caption, "", other.picker});
  }
  d.rules = mainWriteBack();
  d.companions = self.allCases ? allCompanions() : sharedCompanions();
  return d;
}

}  // namespace

void addSignPickers(std::vector<PickerDef>& out) {
  for (const Twin& t : twins()) out.push_back(signPicker(t));
}

}  // namespace inventory
