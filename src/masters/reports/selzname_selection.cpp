// The constituent report and label selection as a declaration (see selzname_selection.h).
#include "masters/reports/selzname_selection.h"

#include "masters/reports/report_dialog.h"

namespace masters {

namespace {
// Shared by the four ranges that have a picker: last name, company, vendor number and employee
// number.
const char* const kPickerHint = "Press F10 or RIGHT MOUSE CLICK to select";
}

// Declares the ranges, orders and report types over `zname`. The order of the entries in each list
// is part of the declaration, and the two defaults further down refer to entries by caption.
formbase::SelectionSpec constituentSelection() {
  using formbase::range;
  formbase::SelectionSpec s;
  s.source = "zname";
  // The vendor and employee numbers are two ranges each: the number and the text part. Only
  // the boxes with a picker reach the dispatcher.
  s.ranges = {range("Mail Code", "mcode", "beg", "end").text(1).withoutSelection(),
              range("Zip Code", "zip", "bzip", "ezip").text(10).withoutSelection(),
              range("Last Name", "lname", "blname", "elname").text(15).picker(kPickerHint),
              range("Company", "supnam", "bsupnam", "esupnam").text(40).picker(kPickerHint),
              range("Vendor Number", "vendorno", "bvend1", "evend1").number(0, 9999999, "9999999").picker(kPickerHint),
              range("Vendor Number, text", "vend14c", "bven14", "even14").text(14).withoutSelection(),
              range("Employee Number", "emp", "bemp1", "eemp1").number(0, 99999, "99999").picker(kPickerHint),
              range("Employee Number, text", "emp14c", "bemp14", "eemp14").text(14).withoutSelection()};
  s.orderVar = "rpt_srt4";
  // The field lists run from the leading field to the later ones: Last Name goes by `lname` and
  // then `fname`, so that people who share a last name are still put in order.
  s.orders = {{"Company Name", {"supnam"}},
              {"Last Name", {"lname", "fname"}},
              {"Vendor Number", {"vendorno", "supnam"}},
              {"Zip Code", {"zip", "lname"}},
              {"Mail Code", {"mcode", "lname", "fname"}}};
  // Must stay the same text as one of the captions in the orders above. It is not the first entry,
  // so it has to be named.
  s.defaultOrder = "Last Name";
  s.typeVar = "rpt_type4";
  // Builds a type with its label flag set. labels("One Label Across", "zlabelb") gives that
  // caption and layout with `labels` true, while the three list formats are written as plain pairs
  // and leave the flag at its default.
  auto labels = [](const char* caption, const char* layout) {
    formbase::ReportType t{caption, layout};
    t.labels = true;
    return t;
  };
  s.types = {{"Detail", "znamec1"},
             {"One Line Format", "zname1l"},
             {"Two Line Format", "zname"},
             labels("One Label Across", "zlabelb"),
             labels("Two Labels Across", "zlab2b"),
             labels("Three Labels Across", "zlab3b"),
             labels("Custom Three Labels Across", "zlab3bkv"),
             labels("Another Custom Three Labels Across", "zlab3kv")};
  // Names the type by caption, not by its layout `zname1l`; the two texts have to change together.
  s.defaultType = "One Line Format";
  return s;
}

std::unique_ptr<formbase::SelectionForm> openConstituentReport(const formbase::FormContext& context, QWidget* parent) {
  // No spreadsheet output and no maximize button.
  formbase::DialogSpec dialog = reportDialog("LOGNAME", "Constituent Names File Report Selection", false, "znamepop");
  // Has to be set before the next statement, which moves the dialog into loadSelection.
  dialog.maximizeButton = false;
  return loadSelection(std::move(dialog), constituentSelection(), context, parent);
}

}  // namespace masters
