// The city picker over the mail routes and the road class and surface type pickers.
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"

namespace lookups {
namespace {

PickerDef codePicker(const char* name, const char* caption, const char* heading, const char* table, const char* tag,
                     const char* key) {
  return picker(name, caption, heading, table, table, tag, key);
}

// The road section's and the project's own field take the code; a bound beginning with the
// code's name stores it; any other name is a field.
std::vector<KeyRule> codeRules(const char* field) {
  const std::string f(field);
  return {{exact("rdmast." + f), Target::Field, "", {}},
          {exact("project." + f), Target::Field, "", {}},
          {begins(f), Target::Variable, "", {}}};
}

}  // namespace

void addCodeTablePickers(std::vector<PickerDef>& out) {
  PickerDef city = codePicker("getcity", "Select Mail Route", "Select Mail Route (by City)", "mail", "city", "city");
  city.columns = columns({{"city", "City"}, {"tabval", "Mail Route"}, {"state", "State"}, {"zip", "Zip"}, {"twp", "Twp"}});
  city.rules = storeRules({at(2, "city")});
  const auto stateZip = copies({"state", "zip"});
  city.companions = {
      {{"zlog.city"}, copies({"state", "zip", "twp"})},
      {{"zname.city"}, copies({"state", "zip", "unit<-twp"})},
      {{"town.city"}, stateZip},
      {{"hinv.city"}, copies({"mail<-tabval", "state", "zip", "twp"})},
      {{"rm3head.city"}, copies({"state", "zip", "twp"})},
      {{"vemdept.city"}, copies({"state", "zipcode<-zip"})},
      {{"vjob.city", "vjobout.city", "ttranpay.city", "townr.city", "rinvloc.city", "permits.city"}, stateZip},
      {{"permits.ccity"}, copies({"cstate<-state", "czip<-zip"})},
  };

  PickerDef cls = codePicker("getclass", "Select Road Class", "Select Road Class", "rdclass", "class", "class");
  cls.columns = columns({{"class", "Class"}, {"desc", "Description"}});
  cls.rules = codeRules("class");

  PickerDef type = codePicker("gettype", "Select Road Surface Type", "Select Road Surface Type ", "rdtype", "rdtype",
                              "type");
  type.columns = columns({{"type", "Surface Type"}, {"desc", "Description"}});
  type.rules = codeRules("type");

  for (PickerDef* d : {&city, &cls, &type}) {
    d->labels = headingsOf(d->columns);
    out.push_back(std::move(*d));
  }
}

}  // namespace lookups
