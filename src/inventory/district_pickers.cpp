#include "inventory/district_pickers.h"

#include "lookups/picker_helpers.h"

namespace inventory {

using namespace lookups;

namespace {

// One table of entries in `tabval`, listed whole in that order, a variable named with the
// keyword at 2 storing the entry.
PickerDef district(const char* name, const char* caption, const char* table, const char* heading, const char* keyword) {
  PickerDef d = picker(name, caption, caption, table, table, "tabval", "tabval");
  d.columns = columns({{"tabval", heading}});
  d.rules = storeRules({at(2, keyword)});
  return d;
}

}  // namespace

void addDistrictPickers(std::vector<PickerDef>& out) {
  out.push_back(district("getschol", "Select School District", "schools", "School District", "scho"));
  out.push_back(district("getvote", "Select Voting Precinct", "vote", "Voting Precinct", "vote"));
  out.push_back(district("getfire", "Select Fire District", "fire", "Fire District", "fire"));
  out.push_back(district("getutil", "Select Utilities", "utility", "Utilities", "util"));
  out.push_back(district("getsubd2", "Select Subdivision", "subdiv", "Subdivision", "subd"));
  out.push_back(district("getems", "Select EMS District", "ems", "EMS District", "ems"));

  PickerDef mail = district("getmail", "Select Mail Route", "mail", "Mail Route", "mail");
  mail.columns = columns({{"tabval", "Mail Route"}, {"city", "City"}, {"state", "State"}, {"zip", "Zip"}, {"twp", "Twp"}});
  // Unmarked: a blank value of the route blanks the address's field.
  mail.companions = {{{"hinv.mail"}, copies({"city", "state", "zip", "twp"})}};
  out.push_back(std::move(mail));

  for (auto it = out.end() - 7; it != out.end(); ++it) it->labels = headingsOf(it->columns);
}

}  // namespace inventory
