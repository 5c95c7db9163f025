// The road section dialog's declaration.
#include "calllog/forms/kvroada_dialog.h"

#include "formbase/bound_controls.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

constexpr const char* kSelect = "Press F10 or RIGHT MOUSE CLICK to select ";
constexpr const char* kTruckRefusal = "PERCENTAGE SHOULD BE 100 OR LESS";

// Takes the context by value, so only this copy is pointed at the caller's session and the
// caller's own context keeps the session it had.
formbase::FormContext inCallersData(xbase::DataSession& session, formbase::FormContext c) {
  c.session = &session;
  return c;
}

}  // namespace

// The new road section is still an uncommitted row in the caller's buffer, so the dialog has to
// work in that very session. Whatever session `context` brought along is replaced, while its
// folders and settings are kept.
KvroadaDialog::KvroadaDialog(xbase::DataSession& callerSession, formbase::FormContext context, QWidget* parent)
    : RecordDialog(Contract::forCaller("road section"), inCallersData(callerSession, std::move(context)), parent) {}

formbase::FormSpec KvroadaDialog::declaration() {
  using namespace formbase;
  // The declaration only describes the form; the base class opens it and handles its buttons.
  FormSpec s;
  s.name = "kvroada";
  s.caption = "KVROADA";
  s.heading = "Edit Road Master File";
  TableSpec rdmast;
  rdmast.alias = "rdmast";  // the caller's, with the caller's buffering
  // This is the one table declared, and the boxes below are bound to it by the alias `rdmast`;
  // changing the alias means changing each binding too.
  s.tables = {rdmast};
  s.dispatcher = "poproad";
  s.textBoxTest = false;  // the notes box passes its binding name too
  // The order here is the order of the boxes. Those with column(1) go to the second column, the
  // rest to the first, so a box moved within the list also moves on the form. A width is the
  // number of characters the box takes, while number boxes take their size from the picture:
  // "999.9999" has room for three digits before the point and four after it. A box offers a
  // selection only where picker() is given, with its hint text.
  s.fields = {
      FieldSpec("rdmast.route", "Route:", upper().picker(kSelect)).width(7),
      FieldSpec("rdmast.roadname", "Road Name:", upper().picker(kSelect)).width(32),
      FieldSpec("rdmast.loccode", "Road Section:", upper().picker(kSelect)).width(15),
      FieldSpec("rdmast.snroute", "Snow Route:",
                upper().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes")).width(7),
      FieldSpec("rdmast.subdiv", "Subdivision:", upper().picker(kSelect)).width(30),
      FieldSpec("rdmast.twp", "Township:", upper().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Townships"))
          .width(3),
      FieldSpec("rdmast.fromloc", "Location:  From:", upper()).width(30),
      FieldSpec("rdmast.toloc", "To:", upper()).width(30),
      FieldSpec("rdmast.beglog", "Beginning Log Point:", number("999.9999")),
      FieldSpec("rdmast.endlog", "Ending Log Point:", number("999.9999")),
      FieldSpec("rdmast.sec", "Section:", number("999")),
      FieldSpec("rdmast.distrct", "District:", upper()).width(1),
      FieldSpec("rdmast.roaddir", "Road Dir:", upper()).width(2),
      FieldSpec("rdmast.stroadno", "Start House #:", upper()).width(5),
      FieldSpec("rdmast.length", "Length:", number("9,999,999.99")),
      FieldSpec("rdmast.width", "Width-ROW:", number("9,999,999.99")),
      FieldSpec("rdmast.width2", "Width-Surface:", number("9,999,999.99")),
      FieldSpec("rdmast.width3", "Width-Road Bed:", number("9,999,999.99")),
      FieldSpec("rdmast.type", "Surface Type:", upper()).width(15).column(1),
      FieldSpec("rdmast.class", "Class:", upper()).width(20).column(1),
      FieldSpec("rdmast.cond", "Condition:", upper()).width(1).column(1),
      FieldSpec("rdmast.surfmat", "Surface Materials:", upper()).width(1).column(1),
      FieldSpec("rdmast.factor", "Road Factor", number("99.9")).column(1),
      FieldSpec("rdmast.pavecond", "Priority", number("999.9")).column(1),
      FieldSpec("rdmast.indate", "Inspection Date:", date()).column(1),
      FieldSpec("rdmast.inspdue", "Next Inspection Due:", date()).column(1),
      FieldSpec("rdmast.resurf", "Improvement Date:", date()).column(1),
      FieldSpec("rdmast.inspector", "Inspector:", upper().picker(kSelect)).width(5).column(1),
      FieldSpec("rdmast.adt", "Avg. Daily Traffic", number("999999")).column(1),
      FieldSpec("rdmast.truckpct", "Pct Truck Traffic", number("999")).column(1).validate([](const BoundControl& b) {
        // Returns the refusal text for anything above 100 and an empty string, meaning no
        // objection, otherwise: 100 passes and 101 is refused. A blank box converts to 0 and
        // passes. There is no lower limit here.
        return b.text().trimmed().toDouble() > 100 ? std::string(kTruckRefusal) : std::string();
      }),
      FieldSpec("rdmast.replacev", "Replace $:", number("999999999.99")).column(1),
      FieldSpec("rdmast.repairv", "Repair $:", number("999999999.99")).column(1),
      FieldSpec("rdmast.stateinv", "State Inv#:", upper()).width(10).column(1),
      FieldSpec("rdmast.fedaid", "Federal Aid #:", upper()).width(10).column(1),
      FieldSpec("rdmast.notes", "Notes:", memo()),
      FieldSpec("rdmast.recnum", "", readOnly().greyed()),
  };
  return s;
}

// The dialog lives on the stack and exec() blocks, so the session and its current `rdmast` row
// must stay in place until the answer is back.
bool runKvroada(xbase::DataSession& session, const formbase::FormContext& context, QWidget* parent) {
  KvroadaDialog dialog(session, context, parent);
  return dialog.exec();
}

}  // namespace calllog
