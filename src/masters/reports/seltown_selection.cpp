// The township report selection as a declaration (see seltown_selection.h).
#include "masters/reports/seltown_selection.h"

#include "masters/reports/report_dialog.h"

namespace masters {

// Fills in a plain value that openTownshipReport hands on to loadSelection together with the
// dialog's own settings.
formbase::SelectionSpec townshipSelection() {
  formbase::SelectionSpec s;
  s.source = "town";
  s.ranges = {formbase::range("Township", "unit", "unitb3", "unite3")
                  .text(3)
                  .picker("Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships")};
  s.orderVar = "rpt_srt3";
  // Each order pairs the caption shown with the list of `town` fields behind it.
  s.orders = {{"Township Name", {"tname"}}, {"Township I.D.", {"unit"}}};
  s.typeVar = "rpt_type3";
  s.types = {{"Detail", "Town"}, {"One Line Format", "Townc"}};
  // Repeats the caption of the second type, not its layout name `Townc`, so change the two texts
  // together.
  s.defaultType = "One Line Format";
  return s;
}

std::unique_ptr<formbase::SelectionForm> openTownshipReport(const formbase::FormContext& context, QWidget* parent) {
  return loadSelection(reportDialog("TOWNSHIP", "Township Master File Report Selection", true, "poptown"), townshipSelection(),
                       context, parent);
}

}  // namespace masters
