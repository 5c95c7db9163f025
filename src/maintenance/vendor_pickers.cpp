// A vendor's number or company name goes into the target; its address, phone, default account and
// custom code follow into the companion fields. A part's or voucher's account is only filled when
// blank, and a voucher takes the vendor's custom code only when the vendor has a category.
#include "maintenance/vendor_pickers.h"

#include "lookups/picker_helpers.h"
#include "xbase/predicate.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::begins;
using lookups::CompanionCase;
using lookups::Copy;
using lookups::exact;
using lookups::KeyRule;
using lookups::Mark;
using lookups::PickerDef;
using lookups::Target;

// Leaves out each vendor whose acode is not "Y". Both parameters are there for the filter's
// signature and go unused, so the list does not depend on the form the picker was opened from.
std::optional<xbase::Predicate> activeVendors(const lookups::LookupContext&, const xbase::TableSchema&) {
  return xbase::Predicate::compare("acode", xbase::CompareOp::Eq, xbase::Value::character("Y"));
}

// "cnum..." and "nnum...": a current or new vendor's number and code into fixed variables only.
KeyRule fixedVendor(const char* prefix) {
  // With the prefix "c" the rule takes names that begin with cnum, and pairs cnum with vendorno
  // and ccode with vend14c. The pairs are made from the prefix, not from the name that matched, so
  // a name such as cnum2 also fills cnum and ccode.
  const std::string p(prefix);
  return KeyRule{begins(p + "num"), Target::None, "", {{p + "num", "vendorno"}, {p + "code", "vend14c"}}};
}

const Copy kAccountWhenEmpty{"code", "account", Mark::WhenEmpty};
const char* const kAddress[] = {"ad1", "ad2", "city", "state", "zip"};

// Appends the five address fields to the copies it is given, so address({}) yields the address
// alone. Each copy uses one name on both sides and so suits only a target with the fields ad1 to
// zip; permits, with cad1 and czip, has its copies spelled out.
std::vector<Copy> address(std::vector<Copy> c) {
  for (const char* f : kAddress) c.push_back(Copy{f, f});
  return c;
}

// A case chosen by how the name begins, which is why the list of whole names stays empty.
CompanionCase variables(const char* keyword, std::vector<Copy> copies) {
  return CompanionCase{{}, std::move(copies), {begins(keyword)}, true};
}

PickerDef vendorByNumber() {
  PickerDef d = lookups::picker("getvend", "Select Vendor", "Select Vendor By Vendor Number", "name", "name2", "supnum",
                                "vendorno");
  d.columns = lookups::columns({{"vendorno", "Vendor #"}, {"supnam", "Vendor Name"}, {"contact", "Contact"},
                                {"compdate", "Compliance Date"}, {"hphone", "Phone"}, {"fax", "Fax"}});
  // Taken from the columns, so it has to follow them; a column added above gets its label here.
  d.labels = lookups::headingsOf(d.columns);
  d.filter = activeVendors;
  // The assignment replaces the whole list, so it has to come before the loop that appends the
  // store rules.
  d.rules = {fixedVendor("c"), fixedVendor("n")};
  for (auto& r : lookups::storeRules({begins("bv"), begins("ev"), at(2, "num"), at(2, "sup"), at(2, "vend")}))
    d.rules.push_back(r);
  // In these texts the companion's field stands left of the arrow and the vendor's field right of
  // it; a name without an arrow stands for both.
  const std::vector<Copy> nameAndPhone = lookups::copies({"supname<-supnam", "phone<-hphone"});
  // Each case lists the targets that share one set of copies. A pick in raw.supnum, for instance,
  // also brings the name, the phone and, if it is still blank, the account, while rawparts.supnum
  // gets the name alone.
  d.companions = {
      {{"rquo.supnum", "rord.supnum", "rrcp.supnum", "workfile.supnum", "rawpop.supnum"}, nameAndPhone},
      {{"rhead.supnum", "rawparts.supnum"}, lookups::copies({"supname<-supnam"})},
      {{"raw.supnum", "raw2.supnum"}, lookups::appended(nameAndPhone, {kAccountWhenEmpty})},
      {{"bu2.vendorno", "butran.vendorno"},
       lookups::appended(address(lookups::copies({"vend14c", "vendor<-supnam"})), {kAccountWhenEmpty})},
      {{"butran.shipto"}, lookups::copies({"shipname<-supnam"})},
      {{"rm3det.vendorno"}, lookups::copies({"vendnam<-supnam"})},
      {{"rm3head.vendorno"},
       lookups::appended(address(lookups::copies({"vendnam<-supnam"})),
                         lookups::copies({"fname", "lname", "phone<-hphone"}))},
      {{"mtable.vendorno"}, lookups::copies({"vendor<-supnam"})},
      {{"buinv.vendorno"}, lookups::copies({"vend14c", "vendor<-supnam"})},
      variables("dsup", lookups::copies({"dsupname<-supnam", "dphone<-hphone"})),
  };
  return d;
}

// The counterpart of the cases in vendorByNumber(): the copies bring the number where those bring
// the name, so rquo.supname gets supnum and phone. For buinv.vendorno the picker's rule writes
// nothing itself, and the number, vend14c and the name all come from its case here.
std::vector<CompanionCase> byNameCases() {
  const std::vector<Copy> numberAndPhone = lookups::copies({"supnum<-vendorno", "phone<-hphone"});
  // The base for bu2 and butran: butran.vendor takes it as it stands, and bu2.vendor adds the two
  // custom codes below. Both of those carry the same test on customn, so they are filled together
  // or not at all.
  const std::vector<Copy> voucher =
      lookups::appended(address(lookups::copies({"vend14c", "vendorno"})), {kAccountWhenEmpty});
  // The vendor's custom code only when it has a category; the classification follows that test.
  const std::vector<Copy> customCode{Copy{"custom", "customn", Mark::Always, "", "customn"},
                                     Copy{"custom2", "custom2n", Mark::Always, "", "customn"}};
  return {
      {{"rquo.supname", "rord.supname", "rrcp.supname", "workfile.supname", "rawpop.supname"}, numberAndPhone},
      {{"rhead.supname", "rawparts.supname"}, lookups::copies({"supnum<-vendorno"})},
      {{"raw.supname", "raw2.supname"}, lookups::appended(numberAndPhone, {kAccountWhenEmpty})},
      {{"bu2.vendor"}, lookups::appended(voucher, customCode)},
      {{"butran.vendor"}, voucher},
      {{"rm3det.vendnam", "buinv.vendor", "mtable.vendor"}, lookups::copies({"vendorno"})},
      {{"rm3head.vendnam"},
       lookups::appended(address(lookups::copies({"vendorno"})), lookups::copies({"fname", "lname", "phone<-hphone"}))},
      {{"buinv.vendorno"}, lookups::copies({"vendorno", "vend14c", "vendor<-supnam"})},
      {{"townr.tname"},
       lookups::appended(address({}), lookups::copies({"fax", "email", "mcode", "fedid", "phone<-hphone"}))},
      {{"vjobout.odepart"},
       lookups::copies({"odepart<-supnam", "oaddress1<-ad1", "oaddress2<-ad2", "ocity<-city", "ostate<-state",
                        "ozip<-zip", "vendorno"})},
      {{"permits.contractor"},
       lookups::copies({"cad1<-ad1", "cad2<-ad2", "ccity<-city", "cstate<-state", "czip<-zip", "chphone<-hphone",
                        "cwphone<-wphone", "ccphone<-phone", "cemail<-email"})},
      variables("dsup", lookups::copies({"dsupnum<-vendorno", "dphone<-hphone"})),
  };
}

// By company name, and by the name it was previously known as.
std::vector<PickerDef> vendorByName() {
  // The picker's own name is left empty, since the two pickers made at the end each bring theirs.
  PickerDef d = lookups::picker("", "Select Vendor", "Select Vendor By Company Name", "name", "name2", "", "supnam");
  d.columns = lookups::columns({{"supnam", "Vendor Name"}, {"oldname", "Previously Known As"}, {"contact", "Contact"},
                                {"compdate", "Compliance Date"}, {"vendorno", "Vendor #"}, {"hphone", "Phone"}});
  d.filter = activeVendors;
  d.rules = lookups::storeRules({at(2, "supnam"), at(2, "supnm"), at(2, "vendn")});
  // The fixed rules are added after the store rules because the assignment above would drop them.
  d.rules.push_back(fixedVendor("c"));
  d.rules.push_back(fixedVendor("n"));
  // The invoice's vendor number is a number: no company name goes there, only its companion's number.
  d.rules.push_back(KeyRule{exact("buinv.vendorno"), Target::None, "", {}});
  d.companions = byNameCases();
  // Both pickers are made from d, so everything they share has to be set before this call. They
  // differ only in what is listed here: getname uses the order name8 with supnam, getnamep the
  // order pname with oldname.
  return lookups::sameListInOrders(d, {{"getname", "name8", "Vendor Name", "supnam"},
                                       {"getnamep", "pname", "Previously Known As", "oldname"}});
}

}  // namespace

// Appends getvend, getname and getnamep in that order and keeps what out already holds.
void addVendorPickers(std::vector<PickerDef>& out) {
  out.push_back(vendorByNumber());
  // The returned vector lives until the loop ends, so its elements can be moved out and need no
  // copy.
  for (PickerDef& d : vendorByName()) out.push_back(std::move(d));
}

}  // namespace maintenance
