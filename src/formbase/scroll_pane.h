// The scrolling pane around a form's page of boxes: a form or dialog larger than the room it is
// given (a small screen, the main window's area) scrolls its boxes inside itself, while its
// buttons and record bar, outside the pane, stay in view. The pane asks for the whole page's size
// where there is room, unlike a plain scroll area, which settles for a few dozen lines.
#pragma once
#include <QScrollArea>

namespace formbase {

class ScrollPane : public QScrollArea {
  Q_OBJECT
 public:
  // Takes `page` as its content (and its object name, with "Scroll" added).
  explicit ScrollPane(QWidget* page, QWidget* parent = nullptr);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};

// A pane around `page`, made a child of `parent`.
ScrollPane* scrolling(QWidget* page, QWidget* parent);

}  // namespace formbase
