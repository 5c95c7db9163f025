/*
 * Describes the browse dialogs for the tables rdmast, zname and moptab as data: their boxes, sort
 * choices, columns and layouts. Each of the three functions fills a new BrowseFilterSpec and
 * returns it, without opening a table or showing a window. Names tie the parts together: a range
 * names the field it limits and the two variables that hold its ends, and a sort choice pairs the
 * label shown with the tag asked of the table. Small helpers add a mask or a check to a column.
 */
#include "masters/browse_filters.h"

#include <QString>

#include "masters/forms.h"

namespace masters {

using calllog::Bound;
using calllog::FilterCondition;
using formbase::range;

namespace {

// The mask is 12 characters long, the same as the width of the home phone range, so the two have
// to change together.
constexpr const char* kPhone = "999-999-9999";

formbase::BrowseColumn column(const char* field, const char* heading, std::string mask = {}) {
  formbase::BrowseColumn c{field, heading};
  c.mask = std::move(mask);
  return c;
}

// A usage flag of a work code: a blank, "Y" or "N", capitals only.
std::string flagRule(const QString& typed) {
  // Trailing blanks are cut before the test, so "Y " passes and a field of blanks counts as empty,
  // while " Y" and "y" get the message. An accepted entry returns the empty text.
  QString t = typed;
  while (t.endsWith(QLatin1Char(' '))) t.chop(1);
  return t.isEmpty() || t == QLatin1String("Y") || t == QLatin1String("N") ? "" : "Must be blank, Y or N";
}

// Ties flagRule to the column, so each flag column checks its entries in the same way.
formbase::BrowseColumn flagColumn(const char* field, const char* heading) {
  formbase::BrowseColumn c{field, heading};
  c.valid = flagRule;
  return c;
}

}  // namespace

BrowseFilterSpec brsroadSpec() {
  BrowseFilterSpec s;
  s.name = "brsroad";
  s.caption = "Road Master File Browse";
  s.table = "rdmast";
  const std::string valid = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid ";
  // Each range gives the label, the field, and then the FROM and TO variables, which must differ
  // from those of the other ranges or two boxes would share one value.
  s.ranges = {
      range("Road Name", "roadname", "brdname7", "erdname7").text(32).picker(valid + "Road Names"),
      range("Route", "route", "broute7", "eroute7").text(7).picker(valid + "Routes"),
      range("Snow Route", "snroute", "bsnroute7", "esnroute7").text(7).picker(valid + "Snow Routes"),
      range("Road Section", "loccode", "bloc7", "eloc7").text(15)
          .picker("Press F10  or RIGHT MOUSE CLICK for Popup of Valid Road Sections"),
      range("Township", "twp", "btwp7", "etwp7").text(3).picker(valid + "Townships"),
      range("District", "distrct", "bdistrct7", "edistrct7").text(1),
      range("Road Direction", "roaddir", "bdir7", "edir7").text(2),
      range("Inspection Date", "indate", "bindate7", "eindate7").date(),
      range("Inspection Due Date", "inspdue", "binspdue7", "einspdue7").date(),
  };
  // Replaces the hint of the box bound to btwp7 only; the TO box keeps the text given with the
  // range.
  s.hints = {{"btwp7", "Press F10  or RIGHT MOUSE CLICK for Popup of Valid Townships"}};
  // Joins each new filter even when the boxes are left untouched, so records with a negative
  // length drop out. "Browse/Clear Filter" sets no conditions and shows them again.
  s.always = {FilterCondition::number_("length", Bound::AtLeast, 0)};
  s.orderVar = "rpt_srt7";
  // The second text of each pair has to be a tag of rdmast for the sort to take effect.
  s.orders = {{"Road Name", "roadname"},
              {"Route", "route"},
              {"Road Section", "loccode"},
              {"Snow Route", "snroute"},
              {"Direction/Section/Road Section", "roaddir"}};
  s.defaultOrder = "Road Name";
  // Because this variable is named, its Yes or No decides on editing and picks between the two
  // layouts below.
  s.editVar = "brsrd1";
  s.layout = "rdmastne";
  s.editLayout = "rdmast";
  s.adding = true;
  s.dispatcher = "poproadr";
  s.maximizeByMarker = true;
  return s;
}

BrowseFilterSpec brsznameSpec() {
  BrowseFilterSpec s;
  s.name = "brszname";
  s.caption = "Constituents File Browse";
  s.table = "zname";
  // The two number ranges have a mask with as many digits as their upper limit: seven for 9999999
  // and five for 99999. The phone range sets its own defaults, 12 blanks and "ZZZ-ZZZ-ZZZZ"; left
  // untouched, neither end adds a condition.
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
  // Part of each new filter, so a record with a negative vendor number is left out of it.
  s.always = {FilterCondition::number_("vendorno", Bound::AtLeast, 0)};
  s.orderVar = "rpt_srtz";
  s.orders = {{"Vendor Name", "name8"}, {"Vendor Number", "nvend"}, {"Phone", "hphone"}, {"Zip", "izip"},
              {"Employee Number", "nemp"}, {"Township", "munit"},  {"Last Name", "clname"}};
  s.defaultOrder = "Last Name";
  // There is no question about editing in this dialog, so editable() returns this flag.
  s.alwaysEditable = true;
  s.layout = "zname";
  s.adding = true;
  s.deleting = true;
  // With columns listed, the window shows these fields in this order and not every field of zname.
  // The three phone columns share the mask of the home phone range.
  s.columns = {column("supnam", "Company Name"), column("fname", "First Name"), column("lname", "Last Name"),
               column("unit", "TWP"),          column("hphone", "Phone 1", kPhone), column("wphone", "Phone 2", kPhone),
               column("fax", "Fax Number", kPhone), column("ad1", "Address"), column("ad2", "Address"),
               column("city", "City"),         column("state", "State"),      column("zip", "Zip"),
               column("vendorno", "Vendor #"), column("fedid", "Fed ID"),     column("mcode", "Select Code"),
               column("emp", "Employee #")};
  s.dispatcher = "znamepop";
  return s;
}

// The dialog has no ranges; it asks only for the sort order and whether editing is allowed.
BrowseFilterSpec brsmoptbSpec() {
  BrowseFilterSpec s;
  s.name = "brsmoptb";
  s.caption = "Work Code Table File Browse";
  s.table = "moptab";
  // Makes "Browse/New Filter" stop after clearing the old filter and setting the order, so the
  // whole table is shown.
  s.newFilter = false;
  s.orderVar = "cdsrto2";
  s.orders = {{"Work Code", "workcode"}, {"Description", "opdesc"}};
  s.defaultOrder = "Work Code";
  s.editVar = "brsm2";
  s.layout = "moptabne";
  s.editLayout = "moptab";
  // The last four columns take only a blank, "Y" or "N"; the others have no check of their own
  // here.
  s.columns = {column("opno", "OP Code-1"),      column("opcode", "OP Code-2"), column("opdesc", "Description"),
               column("paytype", "Pay Type"),    column("regact", "Regular Account"),
               column("otact", "O.T.Account"),   column("custom", "custom"),    column("custom2", "custom2"),
               flagColumn("f", "Callward?"),     flagColumn("m", "Hestrel?"),   flagColumn("l", "Orvane?"),
               flagColumn("mvh", "Road Maint?")};
  // The dispatcher of the family's work sheets answers none of the dialog's names.
  s.dispatcher = "kbrmpop";
  s.textBoxTest = false;
  return s;
}

}  // namespace masters
