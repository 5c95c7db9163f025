// The pickers over the Callward file (alias `zlogsel`): a call's work-order number, log number or
// date; the first two also carry the call over into the family's work-sheet header and line. The
// date picker is the import's two pickers' model (the call log files those).
#include "lookups/lookup_context.h"
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"
#include "xbase/cursor.h"

namespace lookups {
namespace {

// Defines three pickers over the log table, which differ in key, columns and the fields they fill.
// The work-order and log-number pickers share their sort buttons and take their work-sheet copies
// from `workSheet`, called with the field that the key does not cover. The date picker is built by
// a function of its own, so other code can start from the same definition.
PickerDef logPicker(const char* name, const char* heading, const char* tag, const char* key) {
  return picker(name, "Select Callward Records", heading, "zlog", "zlogsel", tag, key);
}

std::vector<SortButton> sortButtons() {
  // The second item names a tag; `date1`, `wonumber` and `logno` are the tags the three pickers
  // themselves start with.
  return {{"Date", "date1", ""}, {"Road Name", "rdname", ""}, {"Work Order", "wonumber", ""}, {"Log #", "logno", ""}};
}

// A call into a work-sheet header or line; `other` is the one of logno/project the key left.
std::vector<Copy> workSheet(bool header, const char* other) {
  // Header and line hold the same facts under different names: the route goes to `rtno` or
  // `route`, the log point to `log_point` or `blog`.
  std::vector<Copy> c;
  auto add = [&](const char* t, const char* s, Mark m = Mark::Always) { c.push_back({t, s, m}); };
  add(header ? "rtno" : "route", "route");
  add("rdname", "rdname");
  add(header ? "roadsec" : "loccode", "loccode");
  if (!header) add("bloc", "location");
  // This copy and the next are the only ones marked `WhenSet`; the rest take the default `Always`.
  add("opno", "opno", Mark::WhenSet);
  add("workcode", "opcode", Mark::WhenSet);
  add("twp", "twp");
  if (header) {
    for (const char* f : {"lname", "fname", "phone", "ad1", "ad2", "city", "state", "zip"}) add(f, f);
    add("com2", "callinst");
    add("complete", "dated");
    // Opened on `rm3head.project`, `other` is "logno" and is filled from `logno`. Opened on
    // `rm3head.logno`, it is "project" and is filled from `wonumber`, as the log has no field of
    // that name in these copies.
    add(other, std::string(other) == "logno" ? "logno" : "wonumber");
    add("bloc", "location");
  }
  add("eloc", "toloc");
  add(header ? "log_point" : "blog", "log_point");
  if (!header) add(other, std::string(other) == "logno" ? "logno" : "wonumber");
  for (const char* f : {"culv_no", "guard_no", "sign_no", "bridge"}) add(f, f);
  return c;
}

}  // namespace

PickerDef logDatePicker() {
  PickerDef date = logPicker("getzlogb", "Select Callward Record by Date", "date1", "date");
  date.columns = columns({{"date", "Date"}, {"logno", "Log #"}, {"time", "Time"}, {"takeby", "Taken By"},
                          {"lname", "Last Name"}, {"fname", "First Name"}, {"location", "Location"}});
  // Written out by hand because "Caller" is no column heading, so `headingsOf` would not give it.
  date.labels = {"Date", "Log #", "Time", "Taken By", "Caller", "Last Name", "First Name", "Location"};
  // Wider than the log dispatcher's "date5": it takes `bdate` and `edate` as well as `bdate5`.
  date.rules = storeRules({at(2, "date")});
  date.fallbackReplace = false;
  return date;
}

void addLogPickers(std::vector<PickerDef>& out) {
  PickerDef wo = logPicker("getzlogm", "Select Work Order from Callward File", "wonumber", "wonumber");
  wo.columns = columns({{"wonumber", "Work Order #"}, {"date", "Date"}, {"callinst", "Problem"}, {"route", "Route"},
                        {"rdname", "Road Name"}, {"location", "Location"}, {"logno", "Log #"}});
  wo.buttons = sortButtons();
  // `projectb` has "rojec" from position 2, so the position rules miss it and it needs a `begins`
  // rule.
  wo.rules = storeRules({at(2, "proje"), at(2, "wonum"), begins("projectb"), begins("projecte"), at(3, "proje")});
  wo.companions = {
      {{"rm3head.project"}, workSheet(true, "logno")},
      {{"rm3det.project"}, workSheet(false, "logno")},
      {{"rsal.project"}, copies({"route_no<-route", "roadname<-rdname"})},
  };

  PickerDef log = logPicker("getzlgm2", "Select Work Order from Callward File", "logno", "logno");
  log.columns = columns({{"logno", "Log #"}, {"date", "Date"}, {"callinst", "Problem"}, {"route", "Route"},
                         {"rdname", "Road Name"}, {"location", "Location"}, {"wonumber", "Work Order #"}});
  log.buttons = sortButtons();
  log.rules = storeRules({at(2, "logno")});
  log.companions = {
      {{"rm3head.logno"}, workSheet(true, "project")},
      {{"rm3det.logno"}, workSheet(false, "project")},
  };

  // The date picker is left out since it brings its own labels. This must run before the moves
  // below, which empty `wo` and `log`.
  for (PickerDef* d : {&wo, &log}) d->labels = headingsOf(d->columns);
  out.push_back(std::move(wo));
  out.push_back(std::move(log));
  out.push_back(logDatePicker());
}

}  // namespace lookups
