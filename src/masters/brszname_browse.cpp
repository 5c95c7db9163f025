// `brszname`: the constituents file's browse filter (see browse_filters.h).
#include "masters/browse_filters.h"

#include "masters/forms.h"

namespace masters {

using data::Bound;
using data::FilterCondition;
using formbase::range;

// Twelve characters with the dashes, as many as the phone range's text width and its blank lower
// default.
constexpr const char* kPhone = "999-999-9999";

formbase::BrowseFilterSpec brsznameSpec() {
  formbase::BrowseFilterSpec s;
  s.name = "brszname";
  s.caption = "Constituents File Browse";
  s.table = "zname";
  // Each numeric maximum is the largest value its picture can show: 9999999 in seven places, 99999
  // in five. The phone defaults run from twelve blanks to all Z; digits sort between blank and Z,
  // so both an empty phone and one made of digits lie inside the untouched range.
  s.ranges = {
      range("Vendor #", "vendorno", "bsupnum", "esupnum").number(0, 9999999, "9999999").picker(kPickHint),
      range("Vendor Name", "supnam", "bsupname", "esupname").text(40).picker(kPickHint),
      range("Selection Code", "mcode", "bmcode", "emcode").text(1),
      range("Home Phone", "hphone", "bhome", "ehome")
          .text(12)
          .masked(kPhone)
          .defaults(xbase::Value::character(std::string(12, ' ')), xbase::Value::character("ZZZ-ZZZ-ZZZZ"))
          .picker(kPickHint),
      range("Last Name", "lname", "blname", "elname").text(15).picker(kPickHint),
      range("Employee:", "emp", "bemp", "eemp").number(0, 99999, "99999").picker(kPickHint),
  };
  // Vendor number 0 passes; a negative one does not.
  s.always = {FilterCondition::number_("vendorno", Bound::AtLeast, 0)};
  s.orderVar = "rpt_srtz";
  // The second texts are not the field names used in the ranges and columns: "Last Name" orders by
  // clname but filters on lname, so one cannot replace the other.
  s.orders = {{"Vendor Name", "name8"}, {"Vendor Number", "nvend"}, {"Phone", "hphone"}, {"Zip", "izip"},
              {"Employee Number", "nemp"}, {"Township", "munit"},  {"Last Name", "clname"}};
  s.defaultOrder = "Last Name";
  s.alwaysEditable = true;
  s.layout = "zname";
  s.adding = true;
  s.deleting = true;
  // Two columns share the heading "Address", so only the field name tells ad1 from ad2.
  s.columns = {{"supnam", "Company Name"},
               {"fname", "First Name"},
               {"lname", "Last Name"},
               {"unit", "TWP"},
               {.field = "hphone", .heading = "Phone 1", .mask = kPhone},
               {.field = "wphone", .heading = "Phone 2", .mask = kPhone},
               {.field = "fax", .heading = "Fax Number", .mask = kPhone},
               {"ad1", "Address"},
               {"ad2", "Address"},
               {"city", "City"},
               {"state", "State"},
               {"zip", "Zip"},
               {"vendorno", "Vendor #"},
               {"fedid", "Fed ID"},
               {"mcode", "Select Code"},
               {"emp", "Employee #"}};
  s.dispatcher = "znamepop";
  return s;
}

}  // namespace masters
