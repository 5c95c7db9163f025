// The road section dialog's declaration.
#include "calllog/forms/kvroada_dialog.h"

#include "formbase/bound_controls.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

constexpr const char* kSelect = "Press F10 or RIGHT MOUSE CLICK to select ";
constexpr const char* kTruckRefusal = "PERCENTAGE SHOULD BE 100 OR LESS";

formbase::FormContext inCallersData(xbase::DataSession& session, formbase::FormContext c) {
  c.session = &session;
  return c;
}

}  // namespace

KvroadaDialog::KvroadaDialog(xbase::DataSession& callerSession, formbase::FormContext context, QWidget* parent)
    : RecordDialog(declaration(), Contract::forCaller("road section"), inCallersData(callerSession, std::move(context)),
                   parent) {}

formbase::FormSpec KvroadaDialog::declaration() {
  using namespace formbase;
  FormSpec s;
  s.name = "kvroada";
  s.caption = "KVROADA";
  s.heading = "Edit Road Master File";
  TableSpec rdmast;
  rdmast.alias = "rdmast";  // the caller's, with the caller's buffering
  s.tables = {rdmast};
  s.dispatcher = "poproad";
  s.textBoxTest = false;  // the notes box passes its binding name too
  auto in = [](const char* binding, const char* label, Entry e, int width = 0, int column = 0,
               Place place = Place::NewLine) { return FieldSpec(binding, label, std::move(e), width, 1, column, place); };
  s.fields = {
      in("rdmast.route", "Route:", upper().picker(kSelect), 7),
      in("rdmast.roadname", "Road Name:", upper().picker(kSelect), 32),
      in("rdmast.loccode", "Road Section:", upper().picker(kSelect), 15),
      in("rdmast.snroute", "Snow Route:",
         upper().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes"), 7),
      in("rdmast.subdiv", "Subdivision:", upper().picker(kSelect), 30),
      in("rdmast.twp", "Township:", upper().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Townships"), 3),
      in("rdmast.fromloc", "Location:  From:", upper(), 30),
      in("rdmast.toloc", "To:", upper(), 30),
      in("rdmast.beglog", "Beginning Log Point:", number("999.9999")),
      in("rdmast.endlog", "Ending Log Point:", number("999.9999")),
      in("rdmast.sec", "Section:", number("999")),
      in("rdmast.distrct", "District:", upper(), 1),
      in("rdmast.roaddir", "Road Dir:", upper(), 2),
      in("rdmast.stroadno", "Start House #:", upper(), 5),
      in("rdmast.length", "Length:", number("9,999,999.99")),
      in("rdmast.width", "Width-ROW:", number("9,999,999.99")),
      in("rdmast.width2", "Width-Surface:", number("9,999,999.99")),
      in("rdmast.width3", "Width-Road Bed:", number("9,999,999.99")),
      in("rdmast.type", "Surface Type:", upper(), 15, 1),
      in("rdmast.class", "Class:", upper(), 20, 1),
      in("rdmast.cond", "Condition:", upper(), 1, 1),
      in("rdmast.surfmat", "Surface Materials:", upper(), 1, 1),
      in("rdmast.factor", "Road Factor", number("99.9"), 0, 1),
      in("rdmast.pavecond", "Priority", number("999.9"), 0, 1),
      in("rdmast.indate", "Inspection Date:", date(), 0, 1),
      in("rdmast.inspdue", "Next Inspection Due:", date(), 0, 1),
      in("rdmast.resurf", "Improvement Date:", date(), 0, 1),
      in("rdmast.inspector", "Inspector:", upper().picker(kSelect), 5, 1),
      in("rdmast.adt", "Avg. Daily Traffic", number("999999"), 0, 1),
      in("rdmast.truckpct", "Pct Truck Traffic", number("999"), 0, 1).validate([](const BoundControl& b) {
        return b.text().trimmed().toDouble() > 100 ? std::string(kTruckRefusal) : std::string();
      }),
      in("rdmast.replacev", "Replace $:", number("999999999.99"), 0, 1),
      in("rdmast.repairv", "Repair $:", number("999999999.99"), 0, 1),
      in("rdmast.stateinv", "State Inv#:", upper(), 10, 1),
      in("rdmast.fedaid", "Federal Aid #:", upper(), 10, 1),
      in("rdmast.notes", "Notes:", memo()),
      in("rdmast.recnum", "", readOnly().greyed()),
  };
  return s;
}

bool runKvroada(xbase::DataSession& session, const formbase::FormContext& context, QWidget* parent) {
  KvroadaDialog dialog(session, context, parent);
  return dialog.exec();
}

}  // namespace calllog
