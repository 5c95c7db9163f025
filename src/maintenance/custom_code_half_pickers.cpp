/*
 * Builds two picker definitions over separate tables and appends them to the caller's list,
 * category first. Each one stores the picked code through its rules, and a companion case adds the
 * code's description when the target is the custom code record itself.
 */
#include "maintenance/custom_code_half_pickers.h"

#include "lookups/picker_helpers.h"

namespace maintenance {
namespace {

using lookups::begins;
using lookups::inCapitals;
using lookups::PickerDef;

PickerDef categoryPicker() {
  PickerDef d = lookups::picker("getvcat", "Select Custom Code Category", "Select Custom Code Category", "buvcat",
                                "buvcat", "buvcat1", "cd1");
  d.columns = lookups::columns({{"cd1", "Category"}, {"desccd1", ""}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({inCapitals(begins("FCD1")), inCapitals(begins("TCD1"))});
  // Picking into `bucds.cd1` also fills the description beside it; other targets get the code
  // alone.
  d.companions = {{{"bucds.cd1"}, lookups::copies({"desccd1"})}};
  return d;
}

PickerDef classificationPicker() {
  PickerDef d = lookups::picker("getvcls", "Select Custom Code Classification", "Select Custom Code Classification",
                                "buvcls", "buvcls", "buvcls1", "cd2");
  d.columns = lookups::columns({{"cd2", "Classification"}, {"desc", ""}});
  d.labels = lookups::headingsOf(d.columns);
  d.rules = lookups::storeRules({inCapitals(begins("FCD2")), inCapitals(begins("TCD2"))});
  // The classification's text lives in `desc`, not in a numbered twin of `desccd1`, so the two
  // functions can't share a field name.
  d.companions = {{{"bucds.cd2"}, lookups::copies({"desc"})}};
  return d;
}

}  // namespace

void addCustomCodeHalfPickers(std::vector<PickerDef>& out) {
  out.push_back(categoryPicker());
  out.push_back(classificationPicker());
}

}  // namespace maintenance
