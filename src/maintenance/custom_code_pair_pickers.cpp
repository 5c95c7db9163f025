/*
 * Builds both pickers over `bucds` from one function, so that their rules stay mirror images.
 * Whichever half of the pair is picked, the companion cases write the other half from the same
 * row, which keeps the two codes on a record from one `bucds` entry.
 */
#include "maintenance/custom_code_pair_pickers.h"

#include "lookups/picker_helpers.h"

namespace maintenance {
namespace {

using lookups::at;
using lookups::PickerDef;

PickerDef pairPicker(bool byCategory) {
  PickerDef d = lookups::picker(byCategory ? "getbucds" : "getbucd2", "Select Custom Code", "Select Custom Code",
                                "bucds", "bucds", byCategory ? "bucds1" : "bucds2", byCategory ? "cd1" : "cd2");
  const std::pair<const char*, const char*> category{"cd1", "Category"}, categoryText{"desccd1", ""},
      cls{"cd2", "Class"}, clsText{"desc", ""};
  d.columns = byCategory ? lookups::columns({category, categoryText, cls, clsText})
                         : lookups::columns({cls, clsText, category, categoryText});
  d.labels = {"Category", "Class"};
  if (byCategory) {
    d.rules = lookups::storeRules({at(2, "bcustom"), at(2, "cd1")});
    // A pick for `bu2.custom` stores `cd1` there and copies `cd2` of the same row into `custom2`;
    // the name record has its own field, `custom2n`.
    d.companions = {{{"bu2.custom", "moptab.custom"}, lookups::copies({"custom2<-cd2"})},
                    {{"name.customn"}, lookups::copies({"custom2n<-cd2"})}};
  } else {
    d.rules = lookups::storeRules({at(2, "bcustom2"), at(2, "cd2")});
    d.companions = {{{"bu2.custom2", "moptab.custom2"}, lookups::copies({"custom<-cd1"})},
                    {{"name.custom2n"}, lookups::copies({"customn<-cd1"})}};
  }
  return d;
}

}  // namespace

void addCustomCodePairPickers(std::vector<PickerDef>& out) {
  out.push_back(pairPicker(true));
  out.push_back(pairPicker(false));
}

}  // namespace maintenance
