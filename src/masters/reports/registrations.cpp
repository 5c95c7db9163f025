// The master file reports' openers (see registrations.h).
#include "masters/reports/registrations.h"

#include "formbase/registry.h"
#include "masters/reports/constituent_report.h"
#include "masters/reports/master_lists.h"
#include "masters/reports/road_master_report.h"
#include "masters/reports/township_report.h"

namespace masters::reports {

void registerAll(formbase::Registry& r) {
  r.add("selrdmast", formbase::formOpener("RDMAST", openRoadMasterReport));
  r.add("seltown", formbase::formOpener("TOWNSHIP", openTownshipReport));
  r.add("selzname", formbase::formOpener("LOGNAME", openConstituentReport));
  for (const masters::MasterList& list : masters::masterLists())
    r.add(list.launcher, formbase::formOpener(list.name, [&list](const formbase::FormContext& c, QWidget* parent) {
            return openMasterList(list, c, parent);
          }));
}

}  // namespace masters::reports
