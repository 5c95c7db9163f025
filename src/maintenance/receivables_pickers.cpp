/*
 * Defines the pickers that read the receivables table `townr` and appends them to the caller's
 * list. The account twins come from one function whose flag sets order, leading column and
 * buttons, and each has a button that leads to the other. The company picker stands apart, with a
 * different key and no buttons.
 */
#include "maintenance/receivables_pickers.h"

#include "lookups/picker_helpers.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::PickerDef;
using lookups::SortButton;

constexpr const char* kCaption = "Select A/R Identifier";

PickerDef accountPicker(bool byName) {
  // The order names a tag and the last argument a column: by identifier the tag is `tunit`, while
  // the value written is `unit` in both lists.
  PickerDef d = lookups::picker(byName ? "gettwpr2" : "gettwpr", kCaption, kCaption, "townr", "townr2",
                                byName ? "tname" : "tunit", "unit");
  if (byName) {
    d.columns = lookups::columns({{"tname", "A/R NAME"}, {"unit", "A/R ID"}, {"balance", "Current Balance"}});
    d.buttons = {SortButton{"A/R Identifier", "", "gettwpr"}, SortButton{"Company Name", "tname", ""}};
  } else {
    d.columns = lookups::columns({{"unit", "A/R ID"}, {"tname", ""}, {"balance", "Current Balance"}});
    d.buttons = {SortButton{"A/R Identifier", "tunit", ""}, SortButton{"Company Name", "", "gettwpr2"}};
  }
  d.labels = byName ? std::vector<std::string>{"A/R ID", "A/R NAME", "Current Balance"} : lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(1, "unit"), at(2, "rtwp"), at(2, "unit"), at(1, "billto")});
  return d;
}

// In the table's record order, not by name.
PickerDef companyPicker() {
  const char* caption = "Select A/R Company Name";
  // Opened under the table's own name, where the account twins use the alias `townr2`.
  PickerDef d = lookups::picker("gettwprn", caption, caption, "townr", "townr", "", "tname");
  d.columns = lookups::columns({{"tname", ""}, {"unit", "A/R ID"}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({at(2, "tnam")});
  return d;
}

}  // namespace

void addReceivablesPickers(std::vector<PickerDef>& out) {
  out.push_back(accountPicker(false));
  out.push_back(accountPicker(true));
  out.push_back(companyPicker());
}

}  // namespace maintenance
