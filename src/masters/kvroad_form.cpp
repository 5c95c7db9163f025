// The road master form: its declaration, the numbering of a road shown with 0, and the record
// bar's steps, each of which works on the road master whatever the history grid left selected.
#include "masters/kvroad_form.h"

#include <QApplication>

#include "data/saved_filter.h"
#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "formbase/form_user_io.h"
#include "formbase/record_bar.h"
#include "masters/browse_filters.h"
#include "masters/forms.h"
#include "masters/programs/road_number.h"
#include "platform/gps/gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace masters {

using formbase::date;
using formbase::FieldSpec;
using formbase::memo;
using formbase::number;
using formbase::text;

namespace {

const char* const kSelect = "Press F10 or RIGHT MOUSE CLICK to select ";
const char* const kRoute = "rdmast.route";
const char* const kPosition = "99999999999.99999999";

std::string truckPercentage(const formbase::BoundControl& b) {
  return b.text().trimmed().toDouble() > 100 ? "PERCENTAGE SHOULD BE 100 OR LESS" : "";
}

}  // namespace

KvroadForm::KvroadForm(const formbase::FormContext& c) : MasterForm(c) {}
KvroadForm::~KvroadForm() = default;

xbase::Date KvroadForm::startDate() const {
  const std::string day = context().settingText("cfsysdate");
  const xbase::Date d = xbase::Date::fromDtos(day);
  return day.empty() || d.empty() ? xbase::Date::today() : d;
}

// A road still numbered 0 takes its number when shown in add or edit mode; in view mode nothing
// would commit it.
void KvroadForm::positioncursor() {
  xbase::Cursor* road = mainTable();
  if (road && editing() && !road->eof() && road->number("recnum") == 0) {
    formbase::FormUserIo io;
    numberRoad(*road, context().dataFolder, io);
    showPage(RoadSectionPage);
  }
  const int page = pageFrame() ? activePage() : RoadSectionPage;
  // The Road Section page's route box; the History page's route display; on the GPS page its
  // record number display, so the page stays where the user turned it.
  formbase::BoundControl* target = page == RoadSectionPage ? fields().control(kRoute)
                                   : page == HistoryPage   ? fields().control(kRoute, 2)
                                                           : fields().control("rdmast.recnum", 3);
  if (target) target->widget()->setFocus(Qt::OtherFocusReason);
  refreshForm();
}

// A new road is added unfiltered, and the user's saved road filter no longer stands.
void KvroadForm::beforeAdd() {
  if (xbase::Cursor* road = mainTable()) {
    session().select("rdmast");
    road->clearFilter();
    data::savefilt(session(), context().programFolder);
  }
}

// Edit: the history stands on the road's first row (past its end when the road has none).
bool KvroadForm::beforeEdit() {
  xbase::Cursor* road = mainTable();
  xbase::Cursor* hist = session().find("rdhist");
  if (road && hist && !road->eof()) hist->seek(road->get("recnum"));
  session().select("rdmast");
  return true;
}

// The History page's displays of the section have no picker, though their fields do on page 1.
void KvroadForm::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  const formbase::BoundControl* focused = fields().control(QApplication::focusWidget());
  if (focused && focused->spec().entry.readOnly)
    return formbase::showTransient(QStringLiteral("Popup selection is not available for this field"));
  MasterForm::dispatchPopup(binding, key);
}

void KvroadForm::beforeBrowse() {
  session().select("rdmast");
  if (bar()) bar()->EndFile = false;
}

bool KvroadForm::navigate(std::string_view direction) {
  if (!bar() || !session().has(bar()->nWorkArea)) return false;
  session().select(bar()->nWorkArea);
  return MasterForm::navigate(direction);
}

void KvroadForm::refreshForm() {
  MasterForm::refreshForm();
  for (const char* name : {"retrieveGpsFrom", "retrieveFrom", "retrieveGpsTo", "retrieveTo"})
    if (auto* b = findChild<QWidget*>(name)) b->setEnabled(editing());
}

MasterSpec KvroadForm::masterDeclaration() {
  MasterSpec m = masterSpec("kvroad", "", "", "rdmast");
  formbase::TableSpec hist;
  hist.alias = "rdhist";
  hist.order = "recnum";
  formbase::TableSpec gps;
  gps.alias = "gpsdeflt";
  gps.buffered = false;
  m.form.tables.push_back(std::move(hist));
  m.form.tables.push_back(std::move(gps));
  formbase::FormSpec& s = m.form;
  // From the history page's first showing the bar commits and reverts its rows with the road.
  // The grid's layout is read on each turn to the history page and written on each turn away.
  formbase::PageSpec history("History");
  history.entered = [this] {
    if (bar()) bar()->GridAlias = "Rdhist";
    gridorder();
  };
  history.left = [this] {
    gridsave();
    refreshForm();
  };
  s.pages = {"Road Section", std::move(history), "GPS"};
  s.barSelectsMain = true;  // the bar's buttons act on the road master after work in the history grid
  s.hooks.beforeAdd = [this] { beforeAdd(); };
  s.hooks.addRefused = [] { formbase::showTransient(QStringLiteral("returning")); };
  s.hooks.beforeEdit = [this] { return beforeEdit(); };
  s.hooks.afterRevert = [this] { positioncursor(); };
  s.hooks.beforeBrowse = [this] { beforeBrowse(); };
  s.fields = {
      FieldSpec(kRoute, "Route:", text().picker(kSelect)).width(7),
      FieldSpec("rdmast.roadname", "Road Name:", text().picker(kSelect)).width(32),
      FieldSpec("rdmast.length", "Length:", number("9,999,999.99")),
      FieldSpec("rdmast.loccode", "Road Section:", text().picker(kSelect)).width(15),
      FieldSpec("rdmast.subdiv", "Subdivision:", text().picker(kSelect)).width(30),
      FieldSpec("rdmast.fromloc", "Location:  From:", text()).width(30),
      FieldSpec("rdmast.toloc", "To:", text()).width(30),
      FieldSpec("rdmast.width", "Width-ROW:", number("9,999,999.99")),
      FieldSpec("rdmast.twp", "Township:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Townships"))
          .width(3),
      FieldSpec("rdmast.beglog", "Beginning Log Point:", number("999.9999")),
      FieldSpec("rdmast.endlog", "Ending Log Point:", number("999.9999")),
      FieldSpec("rdmast.sec", "Section:", number("999")),
      FieldSpec("rdmast.distrct", "District:", text()).width(1),
      FieldSpec("rdmast.width2", "Width-Surface:", number("9,999,999.99")),
      FieldSpec("rdmast.width3", "Width-Road Bed:", number("9,999,999.99")),
      FieldSpec("rdmast.indate", "Inspection Date:", date()).column(1),
      // Only F5 and F10 open these two pickers: no right click.
      FieldSpec("rdmast.type", "Surface Type:", text()).width(15).column(1),
      FieldSpec("rdmast.class", "Class:", text().status("Press F10 or RIGHT MOUSE CLICK to select  - F11 to select Project"))
          .width(20).column(1),
      FieldSpec("rdmast.cond", "Condition:", text()).width(1).column(1),
      FieldSpec("rdmast.surfmat", "Surface Materials:", text()).width(1).column(1),
      FieldSpec("rdmast.factor", "Road Factor", number("99.9")).column(1),
      FieldSpec("rdmast.stroadno", "Start House #:", text()).width(5).column(1),
      FieldSpec("rdmast.replacev", "Replace $:", number("999999999.99")).column(1),
      FieldSpec("rdmast.repairv", "Repair $:", number("999999999.99")).column(1),
      FieldSpec("rdmast.inspdue", "Next Inspection Due:", date()).column(1),
      FieldSpec("rdmast.adt", "Avg. Daily Traffic", number("999999")).column(1),
      FieldSpec("rdmast.truckpct", "Pct Truck Traffic", number("999")).column(1).validate(truckPercentage),
      FieldSpec("rdmast.pavecond", "Priority", number("999.9")).column(1),
      FieldSpec("rdmast.inspector", "Inspector:", text().picker(kSelect)).width(5).column(1),
      FieldSpec("rdmast.roaddir", "Road Dir:", text()).width(2).column(1),
      FieldSpec("rdmast.resurf", "Improvement Date:", date()).column(1),
      FieldSpec("rdmast.stateinv", "State Inv#:", text()).width(10).column(1),
      FieldSpec("rdmast.fedaid", "Federal Aid #:", text()).width(10).column(1),
      FieldSpec("rdmast.snroute", "Snow Route:",
                text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes")).width(7).column(1),
      // Below the longer right column, so no row of the left column stands beside the tall box.
      FieldSpec("rdmast.notes", "Notes:", memo().tall(6)).column(1),
      FieldSpec("rdmast.recnum", "", formbase::readOnly()),
      // The History page shows the section it lists, never editable.
      FieldSpec("rdmast.recnum", "", formbase::readOnly()).page(2),
      FieldSpec(kRoute, "Route:", formbase::readOnly()).width(7).page(2),
      FieldSpec("rdmast.roadname", "Road Name:", formbase::readOnly()).width(32).page(2).sameLine(),
      FieldSpec("rdmast.loccode", "Road Section:", formbase::readOnly()).width(15).page(2),
      FieldSpec("rdmast.roaddir", "Road Dir:", formbase::readOnly()).width(2).page(2).sameLine(),
      FieldSpec("rdmast.snroute", "Snow Route:", formbase::readOnly()).width(7).page(2).sameLine(),
      FieldSpec("rdmast.beglog", "Beginning Log Point:", formbase::number("999.9999").readonly()).page(2),
      FieldSpec("rdmast.endlog", "Ending Log Point:", formbase::number("999.9999").readonly()).page(2).sameLine(),
      FieldSpec("rdmast.recnum", "", formbase::readOnly()).page(3),
      FieldSpec("rdmast.latitude1", "From:  Latitude:", number(kPosition).status("FROM LATITUDE")).page(3),
      FieldSpec("rdmast.longitude1", "Longitude:", number(kPosition).status("FROM LONGITUDE")).page(3).sameLine(),
      FieldSpec("rdmast.latitude2", "To:  Latitude:", number(kPosition).status("TO LATITUDE")).page(3),
      FieldSpec("rdmast.longitude2", "Longitude:", number(kPosition).status("TO LONGITUDE")).page(3).sameLine(),
      FieldSpec("rdmast.address", "Physical Address (FROM):", memo().tall(2)).width(60).page(3),
      FieldSpec("rdmast.address2", "Physical Address (TO):", memo().tall(2)).width(60).page(3),
  };
  s.widgets = positionButtons();
  s.widgets.push_back(
      {.name = "Roaddet1", .page = HistoryPage, .make = [this](QWidget* page) { return historyGrid(page); }, .stretch = 1});
  m.firstField = kRoute;
  m.dispatcher = "poproad";
  m.dispatcher2 = "poproad2";
  m.browseFilter = brsroadSpec;
  return m;
}

MasterForm* makeKvroad(const formbase::FormContext& c) { return new KvroadForm(c); }

}  // namespace masters
