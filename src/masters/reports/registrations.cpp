// The master file reports' openers (see registrations.h).
#include "masters/reports/registrations.h"

#include "formbase/registry.h"
#include "masters/reports/constituent_report.h"
#include "masters/reports/master_lists.h"
#include "masters/reports/road_master_report.h"
#include "masters/reports/township_report.h"

namespace masters::reports {

namespace {
template <class Open>
formbase::Opener opener(const char* name, Open open) {
  return [name, open](const formbase::LaunchContext& c) {
    if (c.raise && c.raise(name)) return;
    if (auto form = open(c.form, c.parent); form && c.show) c.show(form.release());
  };
}
}  // namespace

void registerAll(formbase::Registry& r) {
  r.add("selrdmast", opener("RDMAST", openRoadMasterReport));
  r.add("seltown", opener("TOWNSHIP", openTownshipReport));
  r.add("selzname", opener("LOGNAME", openConstituentReport));
  for (const masters::MasterList& list : masters::masterLists())
    r.add(list.launcher, opener(list.name.c_str(), [&list](const formbase::FormContext& c, QWidget* parent) {
            return openMasterList(list, c, parent);
          }));
}

}  // namespace masters::reports
