// The constituent pickers over `zname` (alias `znames`): by last name, work/cell phone, home
// phone, company name, vendor number and employee number, with the caller blocks they fill in
// the log and in the family's payment, work-sheet and permit records.
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"

namespace lookups {
namespace {

// Builds six pickers over one table and appends them to the caller's list. The helper fills in
// what they share, then each gets its own key, columns and rules for the variables that can take
// the key. All but the employee picker also carry companions: lists of copies, grouped under the
// binding names they serve, that fill the rest of a caller's block from the same record. In a copy
// such as `phone<-wphone` the target field stands left and the `zname` field right; a bare name
// serves for both.
PickerDef constituentPicker(const char* name, const char* heading, const char* tag, const char* key,
                            std::vector<Column> cols) {
  PickerDef d = picker(name, "Select Constituent", heading, "zname", "znames", tag, key);
  d.columns = std::move(cols);
  // The headings are read from `d.columns` because `cols` has just been moved from; swapping the
  // two steps would leave the labels without columns to come from.
  d.labels = headingsOf(d.columns);
  return d;
}

}  // namespace

void addConstituentPickers(std::vector<PickerDef>& out) {
  PickerDef lname = constituentPicker("getzlnam", "Select Constituent By Last Name", "clname", "lname",
                                      columns({{"lname", "Last Name"}, {"fname", "First Name"}, {"supnam", "Vendor Name"},
                                               {"wphone", "Work Phone"}, {"vendorno", "Vendor #"}}));
  // The number is the position where the keyword starts, counted from 1: `blname` has "lnam" at 2,
  // and a name with two letters in front has it at 3.
  lname.rules = storeRules({at(2, "lnam"), at(3, "lnam")});
  // No list names the field it is keyed on: under `zlog.lname` there is no `lname`. The same
  // record field goes to different targets, so `supnam` lands in `cname`, `company` or `vendnam`
  // depending on the table.
  lname.companions = {
      {{"zlog.lname"},
       copies({"fname", "phone<-wphone", "ad1", "ad2", "city", "state", "zip", "cname<-supnam", "phone2<-hphone", "fax",
               "vendorno"})},
      {{"ttranpay.lname"}, copies({"fname", "phone<-wphone", "ad1", "ad2", "city", "state", "zip", "company<-supnam"})},
      {{"rm3head.lname"},
       copies({"vendnam<-supnam", "vendorno", "ad1", "ad2", "city", "state", "zip", "fname", "phone<-wphone"})},
      {{"permits.lname"}, copies({"ad1", "ad2", "city", "state", "zip", "fname", "wphone", "email", "hphone"})},
  };

  PickerDef work = constituentPicker("getzphon", "Select Constituent By Work/Cell Phone Number", "iwork", "wphone",
                                     columns({{"wphone", "Work Phone"}, {"lname", "Last Name"}, {"fname", "First Name"},
                                              {"supnam", "Vendor Name"}, {"vendorno", "Vendor #"}}));
  work.rules = storeRules({at(2, "phon")});
  // Unlike the last-name list, the `zlog.phone` list has no copy into `phone2`, so a choice by
  // work phone does not bring the home phone along.
  work.companions = {
      {{"zlog.phone"},
       copies({"fname", "lname", "ad1", "ad2", "city", "state", "zip", "cname<-supnam", "fax", "vendorno"})},
      {{"ttranpay.phone"}, copies({"fname", "lname", "ad1", "ad2", "city", "state", "zip", "company<-supnam"})},
      {{"rm3head.phone"}, copies({"vendnam<-supnam", "vendorno", "ad1", "ad2", "city", "state", "zip", "fname", "lname"})},
      {{"permits.wphone"}, copies({"ad1", "ad2", "city", "state", "zip", "fname", "lname", "hphone", "email"})},
  };

  PickerDef home = constituentPicker("getzphnh", "Select Constituent By Home Phone Number", "hphone", "hphone",
                                     columns({{"hphone", "Home Phone"}, {"lname", "Last Name"}, {"fname", "First Name"},
                                              {"supnam", "Vendor Name"}, {"vendorno", "Vendor #"}}));
  home.rules = storeRules({at(2, "home")});
  // Here the work phone is a companion: `zlog.phone2` also fills `phone` from `wphone`.
  home.companions = {
      {{"zlog.phone2"},
       copies({"phone<-wphone", "fname", "lname", "ad1", "ad2", "city", "state", "zip", "cname<-supnam", "fax",
               "vendorno"})},
      {{"permits.hphone"}, copies({"ad1", "ad2", "city", "state", "zip", "fname", "lname", "wphone", "email"})},
  };

  PickerDef company = constituentPicker("getzvend", "Select Constituent By Company Name", "name8", "supnam",
                                        columns({{"supnam", "Vendor Name"}, {"lname", "Last Name"},
                                                 {"fname", "First Name"}, {"wphone", "Work Phone"},
                                                 {"vendorno", "Vendor #"}}));
  company.rules = storeRules({at(2, "cnam"), at(2, "supna")});
  // The log dispatcher sends every name with "supn" at position 2 to this picker, so both kinds
  // arrive here. `bsupnam` meets "supna" and belongs to the company name, while `bsupnum` meets
  // "supnu" and needs the number; this rule names `vendorno` in place of the key.
  company.rules.push_back({at(2, "supnu"), Target::Variable, "vendorno", {}});  // a vendor-number bound
  company.companions = {
      {{"zlog.cname"},
       copies({"fname", "phone<-wphone", "ad1", "ad2", "city", "state", "zip", "lname", "phone2<-hphone", "fax",
               "vendorno"})},
      {{"ttranpay.company"}, copies({"fname", "lname", "ad1", "ad2", "city", "state", "zip", "phone<-wphone"})},
      {{"rm3head.vendnam"},
       copies({"vendorno", "ad1", "ad2", "city", "state", "zip", "fname", "lname", "phone<-wphone"})},
  };

  PickerDef vendor = constituentPicker("getzvndn", "Select Constituent By Company Name", "name8", "vendorno",
                                       columns({{"vendorno", "Vendor #"}, {"supnam", "Vendor Name"},
                                                {"lname", "Last Name"}, {"fname", "First Name"},
                                                {"wphone", "Work Phone"}}));
  vendor.rules = storeRules({at(2, "supnum"), at(2, "vend1")});
  // The mirror of the company picker's lists: the number is the key here, so the company name
  // becomes the companion, as `cname` in the log and `vendnam` in the work-sheet header.
  vendor.companions = {
      {{"zlog.vendorno"},
       copies({"fname", "phone<-wphone", "ad1", "ad2", "city", "state", "zip", "lname", "fax", "cname<-supnam",
               "phone2<-hphone"})},
      {{"rm3head.vendorno"},
       copies({"vendnam<-supnam", "ad1", "ad2", "city", "state", "zip", "fname", "lname", "phone<-wphone"})},
  };

  PickerDef emp = constituentPicker("getzemp", "Select Constituent By Employee Number", "name8", "emp",
                                    columns({{"emp", "Emp#"}, {"lname", "Last Name"}, {"fname", "First Name"},
                                             {"wphone", "Work Phone"}, {"hphone", "Home Phone"}, {"email", "E-Mail"}}));
  // The constituent report compares `bemp14`/`eemp14` with the text `emp14c`: they take that text.
  emp.rules = storeRules({begins("bemp14"), begins("eemp14")}, "emp14c");
  // `bemp14` also has "emp" at position 2, so it meets both sets of rules. The `emp14c` rules
  // stand first in the list; keep these general ones behind them.
  for (KeyRule& r : storeRules({at(2, "emp")})) emp.rules.push_back(std::move(r));

  // The array holds pointers so that each definition can be moved out; a list of the definitions
  // themselves would copy them. The locals are spent after this loop, so finish any change to them
  // above it.
  for (PickerDef* d : {&lname, &work, &home, &company, &vendor, &emp}) out.push_back(std::move(*d));
}

}  // namespace lookups
