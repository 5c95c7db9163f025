// What each bar of the module's pads opens or runs: one line per form or program, by the bar's
// action id (menu_table.cpp). A bar whose form is not here yet says "Feature not available.".
// A form on the bases is added as
//   r.add("kvtown", [](Application& a) { a.openForm(masters::openKvtown(run().formContext())); });
// where the opener returns the loaded form (null when it could not load: nothing is opened).
#include <QMdiArea>

#include "data/forms/selfiles.h"
#include "data/forms/tblexcel.h"
#include "data/index_rebuild.h"
#include "data/system_update.h"
#include "shell/action_registry.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/run_context.h"
#include "shell/sysvar_form.h"

namespace shell {

void registerModuleActions(ActionRegistry& r) {
  // System
  r.add("sysvarf", [](Application& a) { openSysvarf(a); });
  r.add("kbrfidx", [](Application& a) { data::kbrfidx(run().foldersFor("cfv"), a.userIo()); });
  r.add("updkbrf", [](Application& a) { data::updkbrf(run().folders(), a.userIo()); });
  r.add("tblexcel", [](Application& a) { data::tblexcel(run().formContext(), a.userIo(), a.mainWindow()); });
  r.add("selfiles", [](Application& a) { data::selfiles(run().formContext(), a.mainWindow()); });
}

}  // namespace shell
