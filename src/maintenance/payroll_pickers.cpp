// A crew member picked from payroll takes the joined name and the social security number always,
// and the job class, rates, pay type and the pay type's accounts only where it has none; the one
// piece that is code is the name, last, comma, first and middle, each without trailing blanks.
#include "maintenance/payroll_pickers.h"

#include "formbase/core/variables.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_helpers.h"
#include "lookups/write_back.h"
#include "maintenance/dispatch_rules.h"
#include "xbase/cursor.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::CompanionCase;
using lookups::Copy;
using lookups::exact;
using lookups::Mark;
using lookups::PickerDef;

PickerDef payTypePicker() {
  PickerDef d = lookups::picker("getpaytp", "Select Pay Type", "Select Pay Type", "paytab", "paytabx", "code", "code");
  d.columns = lookups::columns({{"code", "Pay Type"},
                                {"descript", "Description"},
                                {"regact", "Regular Account"},
                                {"otact", "OT Account"},
                                {"costcat", "Category"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, "paytype"), begins("paytype1")});
  // The line's rates only from a pay type that has a regular rate; then both, a zero overtime too.
  const std::vector<Copy> line{{"regact", "regact", Mark::WhenSet},
                               {"otact", "otact", Mark::WhenSet},
                               {"emp1rate", "payreg", Mark::Always, "", "payreg"},
                               {"emp1otr", "payot", Mark::Always, "", "payreg"}};
  d.companions = {
      {{"rm3det.paytype"}, line},
      {{"hvtfmast.paytype", "moptab.paytype"}, lookups::copies({"regact", "otact"})},
      CompanionCase{
          {}, lookups::copies({"COSTCAT1<-costcat", "regact1<-regact", "otact1<-otact"}), {begins("paytype1")}, true},
      {{"tcpaytabx.code"}, {{"descript", "descript", Mark::WhenEmpty}}},
  };
  d.footer = [](const lookups::LookupContext& ctx) {
    const std::string title = runText(ctx, "CFBTITLE");
    return title.empty() ? std::string() : "BONUS COST CATEGORY IS " + title;
  };
  return d;
}

std::optional<xbase::Predicate> offered(const lookups::LookupContext&, const xbase::TableSchema&) {
  return xbase::Predicate::compare("acode", xbase::CompareOp::Ne, xbase::Value::character("N"));
}

// What a crew member without them takes from payroll, one field at a time.
std::vector<Copy> whenEmpty() {
  std::vector<Copy> c;
  for (auto [target, source] : std::initializer_list<std::pair<const char*, const char*>>{{"class01", "class01"},
                                                                                          {"rate01", "rate01"},
                                                                                          {"otrate", "otrate"},
                                                                                          {"paytype", "paytyp"},
                                                                                          {"payreg", "rate01"},
                                                                                          {"payot", "otrate"},
                                                                                          {"regact", "vpaytab.regact"},
                                                                                          {"otact", "vpaytab.otact"}})
    c.push_back({target, source, Mark::WhenEmpty});
  return c;
}

// name01 := last name, a comma, the first name, a blank and the middle name.
void joinedName(const lookups::PickScope& s) {
  const std::string name = xbase::rtrim(s.row.text("name01").bytes) + "," + xbase::rtrim(s.row.text("fname01").bytes) + " " +
                           xbase::rtrim(s.row.text("middle01").bytes);
  lookups::writeField(s.ctx, "hvtfmast.name01", xbase::Value::character(name));
}

PickerDef employeePicker(bool byName) {
  PickerDef d = lookups::picker(byName ? "getempnm" : "getemppm", "Select Employee from Employee Master File (Payroll)",
                                byName ? "Select Employee by Last Name" : "Select Employee", "paymastv", "vpaymast",
                                byName ? "paymast2" : "emp01", byName ? "name01" : "emp01");
  const std::pair<const char*, const char*> number{"emp01", "Emp #"}, ss{"ss01", "SS #"}, pay{"paytyp", "Pay Type"};
  if (byName)
    d.columns = lookups::columns({{"name01", "Name"}, {"fname01", ""}, {"middle01", ""}, number, ss, pay});
  else
    d.columns = lookups::columns({number, {"fname01", "Name"}, {"name01", ""}, {"middle01", ""}, ss, pay});
  d.labels = lookups::headingsOf(d.columns);
  d.filter = offered;
  d.related = {{"paytab", "vpaytab", "code", "paytyp"}};
  if (byName) {
    d.rules = lookups::storeRules({at(2, "name")});
    d.companions = {
        {{"fmleave9.name03"}, lookups::copies({"fname03<-fname01", "emp03<-emp01", "middle03<-middle01"})},
        // the joined name (a hook) replaces the bare last name the fallback wrote
        {{"hvtfmast.name01"}, lookups::appended(lookups::copies({"ss01", "emp01"}), whenEmpty())},
    };
  } else {
    d.rules = lookups::storeRules({begins("dflt"), at(2, "emp")});
    d.companions = {{{"hvtfmast.emp01"}, lookups::appended(lookups::copies({"ss01"}), whenEmpty())}};
  }
  d.hooks = {{exact("hvtfmast.emp01"), joinedName}, {exact("hvtfmast.name01"), joinedName}};
  return d;
}

}  // namespace

void addPayrollPickers(std::vector<PickerDef>& out) {
  out.push_back(payTypePicker());
  out.push_back(employeePicker(false));
  out.push_back(employeePicker(true));
}

}  // namespace maintenance
