// The road master form: its own page frame, no caption or heading, and every road shown in add
// or edit mode numbered from the road counter when it still has 0.
#include <QTabWidget>

#include "formbase/roaddet.h"

#include "calllog/saved_filter.h"
#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "formbase/form_user_io.h"
#include "formbase/record_bar.h"
#include "masters/browse_filters.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "masters/programs/road_number.h"
#include "masters/road_grid_layout.h"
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

std::string truckPercentage(const formbase::BoundControl& b) {
  return b.text().trimmed().toDouble() > 100 ? "PERCENTAGE SHOULD BE 100 OR LESS" : "";
}

class KvroadForm : public MasterForm {
 public:
  explicit KvroadForm(const formbase::FormContext& c) : MasterForm(declaration(this), c) {}

  bool load() override {
    if (!MasterForm::load()) return false;
    // From the history page's first showing the bar commits and reverts its rows with the road.
    // The grid's layout is read on each turn to the history page and written on each turn away.
    connect(pageFrame(), &QTabWidget::currentChanged, this, [this](int page) {
      if (shownPage_ == 1 && page != 1) {
        gridsave();
        refreshForm();
      }
      shownPage_ = page;
      if (page != 1) return;
      if (bar()) bar()->GridAlias = "Rdhist";
      gridorder();
    });
    return true;
  }

 protected:
  void positioncursor() override {
    xbase::Cursor* road = mainTable();
    formbase::BoundControl* route = fields().control(kRoute);
    if (road && editing() && !road->eof() && road->number("recnum") == 0) {
      formbase::FormUserIo io;
      numberRoad(*road, context().dataFolder, io);
      if (pageFrame()) pageFrame()->setCurrentIndex(0);
    }
    if (route && (!pageFrame() || pageFrame()->currentIndex() == 0)) route->widget()->setFocus(Qt::OtherFocusReason);
    refreshForm();
  }

  // A new road is added unfiltered, and the user's saved road filter no longer stands.
  void beforeAdd() override {
    if (xbase::Cursor* road = mainTable()) {
      session().select("rdmast");
      road->clearFilter();
      calllog::savefilt(session(), context().programFolder);
    }
  }
  void addRefused() override { formbase::showTransient(QStringLiteral("returning")); }

 private:
  // Every choice of the grid's menu commits at once, a refused deletion too. A new row belongs
  // to the road shown and carries the system date; a duplicate keeps its row's date.
  void gridpop(int choice) {
    xbase::Cursor* road = mainTable();
    xbase::Cursor* hist = session().find("rdhist");
    if (!road || !hist || road->eof() || !bar()) return;
    // The history table may stand on another road's row when this road has none.
    const bool onRow = !hist->eof() && hist->number("recnum") == road->number("recnum");
    if (choice == 1) {
      const std::string day = context().settingText("cfsysdate");
      hist->appendBlank();
      hist->replace("recnum", road->get("recnum"));
      hist->replace("date", xbase::Value::ofDate(day.empty() ? xbase::Date::today() : xbase::Date::fromDtos(day)));
    } else if (choice == 2) {
      if (formbase::askYesNo(this, QStringLiteral("Are you sure you want to delete this record?"),
                             QStringLiteral("Delete Warning")) &&
          onRow)
        hist->deleteRecord();
    } else if (choice == 3 && onRow) {
      std::vector<std::pair<const char*, xbase::Value>> row;
      for (const char* name : {"recnum", "date", "adt", "accident", "inspector", "project", "comments"})
        row.emplace_back(name, hist->get(name));
      hist->appendBlank();
      for (const auto& [name, value] : row) hist->replace(name, value);
    }
    bar()->UpdateRows();
    session().select("rdhist");
    refreshForm();
  }

  std::string layoutFile() const { return context().programFolder + "ROADGRID"; }
  formbase::RoadDet* grid() const { return findChild<formbase::RoadDet*>("Roaddet1"); }

  void gridorder() {
    formbase::RoadDet* g = grid();
    const std::optional<RoadGridLayout> l = readRoadGrid(layoutFile());
    if (!g || !l) return;
    for (int c = 1; c <= 6; ++c) g->setColumnOrder(c, l->order[c - 1]);
    for (int c = 1; c <= 6; ++c) g->setColumnWidthOf(c, l->width[c - 1]);
    g->refreshRows();
  }

  void gridsave() {
    formbase::RoadDet* g = grid();
    if (!g) return;
    RoadGridLayout l;
    for (int c = 1; c <= 6; ++c) {
      l.order[c - 1] = g->columnOrder(c);
      l.width[c - 1] = g->columnWidthOf(c);
    }
    writeRoadGrid(layoutFile(), l);
  }

  QWidget* historyGrid(QWidget* page) {
    auto* grid = new formbase::RoadDet(
        formbase::DataSource{&session(), &variables()}, "rdhist", "recnum", "recnum",
        [this]() -> std::optional<xbase::Value> {
          xbase::Cursor* road = mainTable();
          if (!road || road->eof()) return std::nullopt;
          return road->get("recnum");
        },
        {{"rdhist.date", "Date"}, {"rdhist.adt", "ADT"}, {"rdhist.accident", "Accident"},
         {"rdhist.inspector", "Inspector"}, {"rdhist.project", "Project"}, {"rdhist.comments", "Comments"}},
        page);
    grid->gridpop = [this](int choice) { gridpop(choice); };
    return grid;
  }

  int shownPage_ = 0;

  static MasterSpec declaration(KvroadForm* self) {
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
    s.pages = {"Road Section", "History", "GPS"};
    s.fields = {
        FieldSpec(kRoute, "Route:", text().picker(kSelect), 7),
        FieldSpec("rdmast.roadname", "Road Name:", text().picker(kSelect), 32),
        FieldSpec("rdmast.length", "Length:", number("9,999,999.99")),
        FieldSpec("rdmast.loccode", "Road Section:", text().picker(kSelect), 15),
        FieldSpec("rdmast.subdiv", "Subdivision:", text().picker(kSelect), 30),
        FieldSpec("rdmast.fromloc", "Location:  From:", text(), 30),
        FieldSpec("rdmast.toloc", "To:", text(), 30),
        FieldSpec("rdmast.width", "Width-ROW:", number("9,999,999.99")),
        FieldSpec("rdmast.twp", "Township:", text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Townships"), 3),
        FieldSpec("rdmast.beglog", "Beginning Log Point:", number("999.9999")),
        FieldSpec("rdmast.endlog", "Ending Log Point:", number("999.9999")),
        FieldSpec("rdmast.sec", "Section:", number("999")),
        FieldSpec("rdmast.distrct", "District:", text(), 1),
        FieldSpec("rdmast.width2", "Width-Surface:", number("9,999,999.99")),
        FieldSpec("rdmast.width3", "Width-Road Bed:", number("9,999,999.99")),
        FieldSpec("rdmast.indate", "Inspection Date:", date(), 0, 1, 1),
        // Only F5 and F10 open these two pickers: no right click.
        FieldSpec("rdmast.type", "Surface Type:", text(), 15, 1, 1),
        FieldSpec("rdmast.class", "Class:", text().status("Press F10 or RIGHT MOUSE CLICK to select  - F11 to select Project"), 20, 1, 1),
        FieldSpec("rdmast.cond", "Condition:", text(), 1, 1, 1),
        FieldSpec("rdmast.surfmat", "Surface Materials:", text(), 1, 1, 1),
        FieldSpec("rdmast.factor", "Road Factor", number("99.9"), 0, 1, 1),
        FieldSpec("rdmast.stroadno", "Start House #:", text(), 5, 1, 1),
        FieldSpec("rdmast.replacev", "Replace $:", number("999999999.99"), 0, 1, 1),
        FieldSpec("rdmast.repairv", "Repair $:", number("999999999.99"), 0, 1, 1),
        FieldSpec("rdmast.inspdue", "Next Inspection Due:", date(), 0, 1, 1),
        FieldSpec("rdmast.adt", "Avg. Daily Traffic", number("999999"), 0, 1, 1),
        FieldSpec("rdmast.truckpct", "Pct Truck Traffic", number("999"), 0, 1, 1).validate(truckPercentage),
        FieldSpec("rdmast.pavecond", "Priority", number("999.9"), 0, 1, 1),
        FieldSpec("rdmast.inspector", "Inspector:", text().picker(kSelect), 5, 1, 1),
        FieldSpec("rdmast.roaddir", "Road Dir:", text(), 2, 1, 1),
        FieldSpec("rdmast.resurf", "Improvement Date:", date(), 0, 1, 1),
        FieldSpec("rdmast.stateinv", "State Inv#:", text(), 10, 1, 1),
        FieldSpec("rdmast.fedaid", "Federal Aid #:", text(), 10, 1, 1),
        FieldSpec("rdmast.snroute", "Snow Route:",
                  text().picker("Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes"), 7, 1, 1),
        FieldSpec("rdmast.recnum", "", formbase::readOnly()),
        FieldSpec("rdmast.notes", "Notes:", memo()),
        FieldSpec("rdmast.latitude1", "From:  Latitude:", number(), 0, 3),
        FieldSpec("rdmast.longitude1", "Longitude:", number(), 0, 3, 0, formbase::Place::SameLine),
        FieldSpec("rdmast.latitude2", "To:  Latitude:", number(), 0, 3),
        FieldSpec("rdmast.longitude2", "Longitude:", number(), 0, 3, 0, formbase::Place::SameLine),
        FieldSpec("rdmast.address", "Physical Address (FROM):", text(), 100, 3),
        FieldSpec("rdmast.address2", "Physical Address (TO):", text(), 100, 3),
    };
    s.widgets = {{"Roaddet1", 2, [self](QWidget* page) { return self->historyGrid(page); }, {}, false, 1}};
    m.firstField = kRoute;
    m.dispatcher = "poproad";
    m.dispatcher2 = "poproad2";
    m.browseFilter = brsroadSpec;
    return m;
  }
};

}  // namespace

MasterForm* makeKvroad(const formbase::FormContext& c) { return new KvroadForm(c); }

}  // namespace masters
