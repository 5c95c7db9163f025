// The master file reports' openers (see registrations.h).
#include "masters/reports/registrations.h"

#include "formbase/core/registry.h"
#include "masters/reports/selzname_selection.h"
#include "masters/reports/list_selections.h"
#include "masters/reports/selrdmast_selection.h"
#include "masters/reports/seltown_selection.h"

namespace masters::reports {

void registerAll(formbase::Registry& r) {
  r.add("selrdmast", formbase::formOpener("RDMAST", openRoadMasterReport));
  r.add("seltown", formbase::formOpener("TOWNSHIP", openTownshipReport));
  r.add("selzname", formbase::formOpener("LOGNAME", openConstituentReport));
  // The lambda keeps a reference to the list, which stays valid because masterLists() returns a
  // function-local static. The action is registered as the launcher, "selmoptb", while the opener
  // gets the dialog's own name, "WORKCODE", the same name openMasterList gives the dialog.
  for (const masters::MasterList& list : masters::masterLists())
    r.add(list.launcher, formbase::formOpener(list.name, [&list](const formbase::FormContext& c, QWidget* parent) {
            return openMasterList(list, c, parent);
          }));
}

}  // namespace masters::reports
