// The status bar of the program's windows. The main window has one, and so has every window of
// the bases that stands on its own (dialogs, record dialogs, pickers, browse windows); a form in a
// sub-window of the main window uses the main window's. It shows, word for word, the status text
// of the box that has the focus for as long as the box keeps it, and a button's while the pointer
// is over it or it has the focus. One watcher serves every window: a window only asks for its bar.
#pragma once
#include <QStatusBar>
#include <QString>

class QLabel;

namespace formbase {

class StatusLine : public QStatusBar {
  Q_OBJECT
 public:
  explicit StatusLine(QWidget* window);

  QString text() const;
  void setText(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* label_;  // a label, so that what the bar says can be read by accessibility tools too
};

// Gives `window` its status bar at the foot of its layout (a main window: as its status bar) and
// returns it; the one it has already, when asked again. The bar stands aside while its window
// sits inside another window (a sub-window of the main window), whose bar then serves.
StatusLine* addStatusLine(QWidget* window);
// The bar the status texts of `w` go to: the nearest of its own window's bars that is not standing
// aside; null where the window has none (a message box, a file dialog).
StatusLine* statusLineOf(const QWidget* w);
// The status text `w` shows while it has the focus: its own, or that of the box it is a part of
// (the line inside a drop-down list); empty when it has none.
QString statusTextOf(const QWidget* w);

}  // namespace formbase
