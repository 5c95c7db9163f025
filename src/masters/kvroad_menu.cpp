// The road master form's shortcut menu: a right click on the form, its page frame or the Road
// Section and History pages (not on the GPS page, nor on a box or the grid, which have their own)
// offers "Create Duplicate Record".
#include <QContextMenuEvent>
#include <QMenu>

#include "data/record_copy.h"
#include "formbase/bound_controls.h"
#include "formbase/form_user_io.h"
#include "formbase/record_bar.h"
#include "masters/kvroad_form.h"
#include "masters/programs/road_number.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace masters {

void KvroadForm::contextMenuEvent(QContextMenuEvent* e) {
  QWidget* at = childAt(e->pos());
  if (at && fields().control(at)) return;  // a box's own right click
  if (at && pageOf(at) == GpsPage) return;
  session().select("rdmast");
  QMenu menu(this);
  menu.setObjectName("gridpop1");
  menu.addAction(QStringLiteral("Create Duplicate Record"))->setData(1);
  if (QAction* chosen = menu.exec(e->globalPos())) gridpop1(chosen->data().toInt());
  refreshForm();
  session().select("rdmast");
}

void KvroadForm::gridpop1(int choice) {
  if (choice == 1) duplicateRoad();
}

// The copy gets a number of its own, so it starts without history rows; when the counter gives
// none it keeps 0, never its source's number, and is numbered when next shown in add or edit
// mode. Both records are committed, then Edit/Revert is pressed: from view mode the copy is
// being edited, from add or edit mode the form is back in view mode.
void KvroadForm::duplicateRoad() {
  xbase::Cursor* road = mainTable();
  if (!road || road->eof() || !bar()) return;
  if (editing() && !fields().storeAll()) return;
  session().select("rdmast");
  data::appendCopyOfCurrent(*road);
  road->replace("recnum", xbase::Value::numeric(0));
  formbase::FormUserIo io;
  numberRoad(*road, context().dataFolder, io);
  if (!bar()->UpdateRows() && editing()) {
    // Told why; both records stay pending for another Save or a Revert.
    refreshForm();
    return;
  }
  // The copy follows the record it was made from, which may have been the last; from view mode
  // the form moves on to the copy, past the first record.
  bar()->EndFile = false;
  if (!editing()) bar()->TopFile = false;
  cmdEditClick();
}

}  // namespace masters
