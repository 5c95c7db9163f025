// The road master form's History page: the grid of the section's history rows, its shortcut
// menu's choices (each committed at once) and its column layout in `ROADGRID`.
#include "formbase/form_io.h"
#include "formbase/record_bar.h"
#include "formbase/roaddet.h"
#include "masters/kvroad_form.h"
#include "masters/road_grid_layout.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace masters {

// Every choice of the grid's menu commits at once, a refused deletion too. A new row belongs
// to the road shown and carries the system date; a duplicate keeps its row's date.
void KvroadForm::gridpop(int choice) {
  xbase::Cursor* road = mainTable();
  xbase::Cursor* hist = session().find("rdhist");
  if (!road || !hist || road->eof() || !bar()) return;
  // The history table may stand on another road's row when this road has none.
  const bool onRow = !hist->eof() && hist->number("recnum") == road->number("recnum");
  if (choice == 1) {
    hist->appendBlank();
    hist->replace("recnum", road->get("recnum"));
    hist->replace("date", xbase::Value::ofDate(startDate()));
  } else if (choice == 2) {
    if (formbase::FormIo(this).askYesNo(QStringLiteral("Are you sure you want to delete this record?"),
                                        QStringLiteral("Delete Warning"), app_core::Icon::Question, true) &&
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

std::string KvroadForm::layoutFile() const { return context().programFolder + "ROADGRID"; }
formbase::RoadDet* KvroadForm::grid() const { return findChild<formbase::RoadDet*>("Roaddet1"); }

void KvroadForm::gridorder() {
  formbase::RoadDet* g = grid();
  const std::optional<RoadGridLayout> l = readRoadGrid(layoutFile());
  if (!g || !l) return;
  for (int c = 1; c <= 6; ++c) g->setColumnOrder(c, l->order[c - 1]);
  for (int c = 1; c <= 6; ++c) g->setColumnWidthOf(c, l->width[c - 1]);
  g->refreshRows();
}

void KvroadForm::gridsave() {
  formbase::RoadDet* g = grid();
  if (!g) return;
  RoadGridLayout l;
  for (int c = 1; c <= 6; ++c) {
    l.order[c - 1] = g->columnOrder(c);
    l.width[c - 1] = g->columnWidthOf(c);
  }
  writeRoadGrid(layoutFile(), l);
}

QWidget* KvroadForm::historyGrid(QWidget* page) {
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

}  // namespace masters
