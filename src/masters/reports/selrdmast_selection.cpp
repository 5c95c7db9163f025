// The road master report selection as a declaration (see selrdmast_selection.h).
#include "masters/reports/selrdmast_selection.h"

#include "masters/reports/report_dialog.h"

namespace masters {

using formbase::range;

namespace {
// These texts are handed to picker() in the ranges below; the route hint serves both Route and
// Snow Route.
const char* const kTownHint = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships";
const char* const kRoadHint = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Names";
const char* const kRouteHint = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Routes";
const char* const kSectionHint = "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Sections";

// Builds an upper bound: zs(3) would be "ZZZ".
xbase::Value zs(size_t n) { return xbase::Value::character(std::string(n, 'Z')); }
// Builds a lower bound, since a space sorts before letters and digits.
xbase::Value blanks(size_t n) { return xbase::Value::character(std::string(n, ' ')); }
}  // namespace

formbase::DialogSpec roadMasterDialog() {
  return reportDialog("RDMAST", "Road Master File Report Selection", true, "poproadr");
}

// Declares the report as data: the ranges to ask for, the sort orders, the layouts and the related
// township table. Orders and types refer to each other by label text, so a label changed in one
// place must be changed in the other.
formbase::SelectionSpec roadMasterSelection() {
  formbase::SelectionSpec s;
  s.source = "rdmast";
  // A row gives the label, the rdmast field and the names of its lower and upper bound. The date
  // row starts out from the empty date to 31 December 9999.
  s.ranges = {
      range("Township I.D.", "twp", "unitb2", "unite2").text(3).picker(kTownHint),
      range("Date Of Inspection", "indate", "dateb2", "datee2").date()
          .defaults(xbase::Value::ofDate({}), xbase::Value::ofDate(xbase::Date::fromYmd(9999, 12, 31))),
      range("Road Name", "roadname", "roadnameb2", "roadnamee2").text(32).picker(kRoadHint),
      range("Route", "route", "routeb2", "routee2").text(7).picker(kRouteHint),
      // Ten-character bounds over the fifteen-character code: a typed bound is the code's start,
      // a code the picker wrote is compared whole.
      range("Road Section", "loccode", "loccodb2", "loccode2").text(10).prefix(15).picker(kSectionHint),
      // Class and type open their pickers on F5 without a hint or a right click.
      range("Class", "class", "classb2", "classe2").text(20),
      range("Surface Type", "type", "typeb2", "typee2").text(15).defaults(blanks(15), zs(10)),
      range("Condition", "cond", "condb2", "conde2").text(1),
      range("Snow Route", "snroute", "srouteb2", "sroutee2").text(7).picker(kRouteHint),
      range("District", "distrct", "distrctb2", "distrcte2").text(1),
      range("Road Direction", "roaddir", "dirb2", "dire2").text(2),
  };
  s.orderVar = "rpt_srt2";
  // Keys run from most to least significant: Township sorts by twp, then route within a township,
  // then road name within a route.
  s.orders = {{"Road Name", {"roadname"}},
              {"Route", {"route", "roadname"}},
              {"Road Section", {"loccode"}},
              {"Township", {"twp", "route", "roadname"}},
              {"Snow Route", {"snroute", "route", "roadname"}},
              {"Direction/Section/Road Section", {"roaddir", "sec", "loccode"}}};
  s.typeVar = "rpt_type2";
  // An empty map that fills the fourth place, so the Snow Routes row can give its own sort keys in
  // the fifth.
  const std::map<std::string, std::string> none;
  // Maps the order label "Township" to another layout: the Road Inspection Report uses Rdmasti,
  // but Rdmastit when sorted by township.
  auto byTownship = [](const char* layout) { return std::map<std::string, std::string>{{"Township", layout}}; };
  s.types = {{"Detail", "Rdmast"},
             {"One Line Format", "Rdmastc"},
             {"Road Inspection Report", "Rdmasti", "", byTownship("Rdmastit")},
             {"Landscape Inspection Report", "Rdmsti2", "", byTownship("Rdmstit2")},
             {"Data Entry Form", "Rdmastde"},
             {"Snow Routes Report", "Rdmasts", "", none, {"snroute", "route", "roadname"}},
             {"Custom One Line Format Report", "Rdmastc2"},
             {"Road Evaluation Report", "Rdmsti3", "", byTownship("Rdmstit3")},
             {"Basic Report", "Rdmast16"}};
  // Must equal one of the type labels above.
  s.defaultType = "One Line Format";
  // Ties the town record whose unit equals the section's twp.
  s.related = {{"town", "unit", "twp"}};
  return s;
}

std::unique_ptr<formbase::SelectionForm> openRoadMasterReport(const formbase::FormContext& context, QWidget* parent) {
  return loadSelection(roadMasterDialog(), roadMasterSelection(), context, parent);
}

}  // namespace masters
