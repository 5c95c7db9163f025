// The work order's sheets of a call as a window (see viewhvt_window.h).
#include "calllog/browse/viewhvt_window.h"

#include <QPointer>

#include "formbase/browse_window.h"
#include "calllog/browse/work_order_sheet_model.h"
#include "calllog/browse/worksheet_modal.h"
#include "calllog/worksheet_views.h"
#include "xbase/cursor.h"

namespace calllog {

// Opens the sheets of the call's work order in an editable modal window, handing F1 over around
// it: unbound before the window runs, bound to this same function afterwards.
void viewhvt(xbase::Cursor& log, const std::string& dataFolder, app_core::UserIo& io, QWidget* parent,
             std::function<void(LogKeyProgram)> bindF1) {
  std::unique_ptr<WorkOrderSheets> sheets = openWorkOrderSheets(dataFolder, log.text("wonumber").bytes, io);
  if (!sheets) return;
  // Comes after the null check, so a failed opening leaves the caller's F1 binding untouched.
  if (bindF1) bindF1({});
  auto* w = new formbase::BrowseWindow(new WorkOrderSheetModel(std::move(sheets)),
                                QStringLiteral("HVT ENTRIES - PRESS ESC TO QUIT or CTRL+W TO SAVE"), "viewhvt",
                                worksheetParent(parent));
  w->setEditable(true);
  runWorksheetModal(w);
  // QPointer turns null if the parent is destroyed before the key is pressed; `io` is held by
  // reference and must outlive the binding.
  if (bindF1)
    bindF1([dataFolder, &io, parent = QPointer<QWidget>(parent), bindF1](xbase::Cursor& call) {
      viewhvt(call, dataFolder, io, parent, bindF1);
    });
}

}  // namespace calllog
