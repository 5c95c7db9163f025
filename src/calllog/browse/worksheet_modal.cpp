// The work-sheet views' modal run (see worksheet_modal.h).
#include "calllog/browse/worksheet_modal.h"

#include <algorithm>

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include "formbase/browse_window.h"

namespace calllog {

void runWorksheetModal(formbase::BrowseWindow* window) {
  QPointer<formbase::BrowseWindow> w = window;
  w->setWindowModality(Qt::ApplicationModal);
  if (QWidget* p = w->parentWidget()) {  // centred on the window F1 was pressed in, on its screen
    QRect r(QPoint(), w->size());
    r.moveCenter(p->mapToGlobal(p->rect().center()));
    if (QScreen* s = p->screen()) {
      QRect room = s->availableGeometry();
      r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - r.width())));
      r.moveTop(std::clamp(r.top(), room.top(), std::max(room.top(), room.bottom() - r.height())));
    }
    w->move(r.topLeft());
  }
  w->runUntilClosed();
  delete w;
}

QWidget* worksheetParent(QWidget* parent) { return parent ? parent : QApplication::activeWindow(); }

}  // namespace calllog
