// Every field receives the employee ID, except a crew's foreman and an inventory header's employee
// name, which receive the name. A work-sheet line takes the member's rates only when it has no pay
// type of its own or the member's; that one test is code.
#include "maintenance/crew_pickers.h"

#include "formbase/core/binding.h"
#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "xbase/cursor.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::Copy;
using lookups::exact;
using lookups::KeyRule;
using lookups::Mark;
using lookups::PickerDef;
using lookups::Target;

// Listed: members with an ID who are not inactive.
std::optional<xbase::Predicate> activeMembers(const lookups::LookupContext&, const xbase::TableSchema&) {
  using xbase::CompareOp;
  using xbase::Predicate;
  using xbase::Value;
  return Predicate::allOf({Predicate::compare("initial01", CompareOp::Ne, Value::character("")),
                         Predicate::compare("inactive", CompareOp::Ne, Value::character("Y"))});
}

std::vector<KeyRule> memberRules() {
  auto store = [](lookups::NameTest t) { return KeyRule{std::move(t), Target::Variable, "", {}}; };
  auto write = [](lookups::NameTest t, const char* source) { return KeyRule{std::move(t), Target::Field, source, {}}; };
  return {
      KeyRule{begins("dflt"), Target::Variable, "",
              {{"dfltrate01", "rate01"}, {"dfltotrate", "otrate"}, {"dfltpaytyp", "paytype"}}},
      write(exact("insp2.inspector"), ""),
      write(exact("insp2.insp2"), ""),
      store(begins("insp2")),
      KeyRule{begins("cemp"), Target::Variable, "", {{"nempreg", "rate01"}, {"nempot", "otrate"}}},
      store(at(2, "emp")),
      store(begins("emp")),
      store(at(3, "emp")),
      store(begins("inspect")),
      store(at(2, "mecha")),
      store(at(2, "forem")),
      store(at(3, "forem")),
      store(at(4, "emp")),
      write(exact("rm3crew.foreman"), "name01"),
      store(at(2, "owner")),
      write(exact("rhead.empname"), "name01"),
      store(at(2, "item")),
  };
}

std::vector<lookups::CompanionCase> memberCases() {
  const std::vector<Copy> labourCharge = lookups::copies({"rate<-rate01", "otrate"});
  const std::vector<Copy> rateOnly = lookups::copies({"rate<-rate01"});
  auto labourItem = [] {
    std::vector<Copy> c = lookups::copies({"ucost<-rate01", "idesc<-class01"});
    c.push_back(Copy{"item", "", Mark::Always, "LABOR"});
    return c;
  };
  return {
      {{"ditchwrk.emp1"}, lookups::copies({"emp1rate<-rate01"})},
      {{"maint2.employee"}, rateOnly},
      {{"wodetail.emp1"}, lookups::copies({"emp1rate<-rate01"})},
      {{"vjob.mechanic"}, rateOnly},
      {{"stdvjob.mechanic"}, rateOnly},
      {{"vjoblab.chg1"}, labourCharge},
      {{"stdlab.chg1"}, labourCharge},
      {{"rm3time.emp1"},
       {{"emp1rate", "rate01"},
        {"emp1otr", "otrate"},
        {"paytype", "paytype", Mark::WhenSet},
        {"regact", "regact", Mark::WhenSet},
        {"otact", "otact", Mark::WhenSet}}},
      {{"ttran.item"}, labourItem()},
      {{"ttran2.item"}, labourItem()},
  };
}

// "rm3det.emp1": the rates only onto a line without a pay type or with the member's; then the
// member's pay type and accounts where the member has them.
void workSheetLine(const lookups::PickScope& s) {
  auto line = formbase::DataSource{s.ctx.form.session, &s.ctx.vars()}.read(formbase::Binding::parse("rm3det.paytype"));
  const std::string linePay = line ? xbase::rtrim(line->text) : "";
  const std::string memberPay = xbase::rtrim(s.row.text("paytype").bytes);
  if (linePay.empty() || linePay == memberPay) {
    lookups::writeField(s.ctx, "rm3det.emp1rate", s.row.get("rate01"));
    lookups::writeField(s.ctx, "rm3det.emp1otr", s.row.get("otrate"));
  }
  for (const char* f : {"paytype", "regact", "otact"}) {
    const xbase::Value v = s.row.get(f);
    if (!lookups::isBlankValue(v)) lookups::writeField(s.ctx, std::string("rm3det.") + f, v);
  }
}

// The members by ID, by number and by name; the buttons stand number, ID, name.
std::vector<PickerDef> memberPickers() {
  PickerDef d = lookups::picker("", "Select Employee", "Select Employee", "hvtfmast", "hvtfmast", "", "initial01");
  d.columns = lookups::columns({{"initial01", "Emp ID"}, {"name01", "Name"}, {"rate01", "Rate"},
                                {"otrate", "O.T. Rate"}, {"paytype", "Pay Type"}, {"emp01", "Emp #"}});
  d.filter = activeMembers;
  d.rules = memberRules();
  d.companions = memberCases();
  d.hooks = {{exact("rm3det.emp1"), workSheetLine}};
  return lookups::sameListInOrders(d, {{"getemp2o", "emp01", "Emp #", "emp01"},
                                       {"getemp", "initial", "Emp ID", "initial01"},
                                       {"getemp2n", "name", "Name", "name01"}});
}

PickerDef crewPicker() {
  PickerDef d = lookups::picker("getcrew", "Select Crew", "Select Crew", "rm3crew", "rm3crew2", "crew", "crew");
  d.columns = lookups::columns({{"crew", "Crew"}, {"desc", "Description"}, {"foreman", "Foreman"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, "crew")});
  return d;
}

}  // namespace

void addCrewPickers(std::vector<PickerDef>& out) {
  for (PickerDef& d : memberPickers()) out.push_back(std::move(d));
  out.push_back(crewPicker());
}

}  // namespace maintenance
