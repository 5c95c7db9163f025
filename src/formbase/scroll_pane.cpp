// The scrolling pane of a form's page (see scroll_pane.h).
#include "formbase/scroll_pane.h"

#include <algorithm>

#include <QScrollBar>

namespace formbase {

ScrollPane::ScrollPane(QWidget* page, QWidget* parent) : QScrollArea(parent) {
  setObjectName(page->objectName() + QStringLiteral("Scroll"));
  setFrameShape(QFrame::NoFrame);
  setWidgetResizable(true);
  setWidget(page);
  // The page keeps the look of the form or tab it lies on.
  page->setAutoFillBackground(false);
  viewport()->setAutoFillBackground(false);
}

QSize ScrollPane::sizeHint() const {
  const QWidget* page = widget();
  if (!page) return QScrollArea::sizeHint();
  // Room for a vertical scroll bar too: where the height runs short, the page keeps its width.
  const int f = 2 * frameWidth();
  return page->sizeHint().expandedTo(page->minimumSizeHint()) + QSize(f + verticalScrollBar()->sizeHint().width(), f);
}

QSize ScrollPane::minimumSizeHint() const {
  // Room for a few lines of boxes and the scroll bars; the rest scrolls.
  const int line = fontMetrics().height();
  const QSize bars(verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height());
  const QSize page = widget() ? widget()->minimumSizeHint() : QSize();
  return QSize(std::min(page.width() + bars.width(), 20 * line), std::min(page.height() + bars.height(), 6 * line));
}

ScrollPane* scrolling(QWidget* page, QWidget* parent) { return new ScrollPane(page, parent); }

}  // namespace formbase
