// The work-sheet views' windows (see worksheet_windows.h).
#include "calllog/browse/worksheet_windows.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include "formbase/browse_window.h"
#include "calllog/browse/work_order_sheet_model.h"
#include "calllog/worksheet_views.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

// Turns the shared column list into browse columns. Those with a preview length get a function
// that supplies their text; the rest carry just field and heading.
std::vector<formbase::BrowseColumn> lineColumns() {
  std::vector<formbase::BrowseColumn> out;
  for (const WorksheetColumn& c : worksheetLineColumns()) {
    formbase::BrowseColumn b{c.field, c.heading};
    if (c.preview > 0) {
      // The field name and length are copied so that the function owns them after the loop has
      // moved on.
      std::string field = c.field;
      int n = c.preview;
      b.shown = [field, n](const xbase::Cursor& r) { return memoPreview(r, field, n); };
    }
    out.push_back(std::move(b));
  }
  return out;
}

// Modal, so that nothing else (F1 of the browse among it) answers until it closes; the window is
// gone when this returns, before the tables under it close.
void runModal(formbase::BrowseWindow* window) {
  // The guarded pointer turns null if the window destroys itself while it runs, and the delete at
  // the end then does nothing.
  QPointer<formbase::BrowseWindow> w = window;
  w->setWindowModality(Qt::ApplicationModal);
  if (QWidget* p = w->parentWidget()) {  // centred on the window F1 was pressed in, on its screen
    QRect r(QPoint(), w->size());
    r.moveCenter(p->mapToGlobal(p->rect().center()));
    if (QScreen* s = p->screen()) {
      QRect room = s->availableGeometry();
      // The inner max keeps the upper bound from falling below the lower one, which std::clamp
      // requires. With a room of 0 to 1919, a window 800 wide may start at 1119 at most; one 2400
      // wide would give -481, so the bound becomes 0 and its left edge stays visible.
      r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - r.width())));
      r.moveTop(std::clamp(r.top(), room.top(), std::max(room.top(), room.bottom() - r.height())));
    }
    w->move(r.topLeft());
  }
  w->runUntilClosed();
  delete w;
}

QWidget* over(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace

void viewhvtl(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent) {
  // The window reads through this cursor, so `lines` must outlive it; runModal deletes the window
  // before this function returns.
  std::unique_ptr<xbase::Cursor> lines = openCallWorksheetLines(dataFolder, log.text("logno").bytes, io);
  if (!lines) return;
  runModal(new formbase::BrowseWindow(*lines, lineColumns(), QStringLiteral("HVT ENTRIES - PRESS ESC TO EXIT"), "viewhvtl",
                               over(parent)));
}

void viewhvt(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent,
             std::function<void(LogKeyProgram)> bindF1) {
  std::unique_ptr<WorkOrderSheets> sheets = openWorkOrderSheets(dataFolder, log.text("wonumber").bytes, io);
  if (!sheets) return;
  // An empty program takes F1 away until the view has closed.
  if (bindF1) bindF1({});
  auto* w = new formbase::BrowseWindow(new WorkOrderSheetModel(std::move(sheets)),
                                QStringLiteral("HVT ENTRIES - PRESS ESC TO QUIT or CTRL+W TO SAVE"), "viewhvt",
                                over(parent));
  w->setEditable(true);
  runModal(w);
  // The program handed over carries a copy of `bindF1`, so it can rebind itself after the next
  // view too. `parent` is held guarded: if it is destroyed meanwhile, the view opens over the
  // active window. `io` is held by reference and must outlive the binding.
  if (bindF1)
    bindF1([dataFolder, &io, parent = QPointer<QWidget>(parent), bindF1](xbase::Cursor& call) {
      viewhvt(call, dataFolder, io, parent, bindF1);
    });
}

LogKeyProgram viewhvtlKey(std::string dataFolder, app_core::UserIo& io) {
  // `io` is captured by reference and must live as long as the key program.
  return [dataFolder = std::move(dataFolder), &io](xbase::Cursor& log) { viewhvtl(log, dataFolder, io); };
}

}  // namespace calllog
