// Placement of the program's windows and the way back to their opener (see window_placement.h).
#include "formbase/window_placement.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace formbase {
namespace {

QWidget* subWindowOf(const QWidget* w) {
  for (QWidget* p = const_cast<QWidget*>(w); p && !p->isWindow(); p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

// What the window manager adds around a window: its frame's sides and its title bar. Known from a
// window already on the screen; a usual one before the first.
struct Frame {
  int side = 4, top = 30;
};
Frame frameOf(const QWidget* like) {
  Frame f;
  const QWidget* w = like ? like->window() : nullptr;
  if (!w || !w->isVisible()) w = QApplication::activeWindow();
  if (w && w->isVisible()) {
    const QRect inner = w->geometry(), outer = w->frameGeometry();
    if (outer.top() < inner.top() && inner.top() - outer.top() < 80) {
      f.top = inner.top() - outer.top();
      f.side = std::max(0, inner.left() - outer.left());
    }
  }
  return f;
}

QRect freeArea(const QWidget* window, const QWidget* opener) {
  QScreen* screen = opener ? opener->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Fits the window (its frame included) into the free area, keeping its place where it fits.
void fitInto(QWidget* window, const QRect& area, const Frame& f, QPoint at) {
  const QSize most(area.width() - 2 * f.side, area.height() - f.top - f.side);
  if (window->width() > most.width() || window->height() > most.height())
    window->resize(window->size().boundedTo(most).expandedTo(window->minimumSize()));
  const int outerW = window->width() + 2 * f.side, outerH = window->height() + f.top + f.side;
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outerW)));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outerH)));
  window->move(at);
}

// Where to go back to when the window closes: the window and the box that had the keyboard.
class ReturnTo : public QObject {
 public:
  explicit ReturnTo(QWidget* window) : QObject(window) { setObjectName(QStringLiteral("returnTo")); }
  QPointer<QWidget> window, focus;
  static ReturnTo* of(const QWidget* w) {
    return dynamic_cast<ReturnTo*>(w->findChild<QObject*>(QStringLiteral("returnTo"), Qt::FindDirectChildrenOnly));
  }
};

bool placeable(const QWidget* w) {
  const Qt::WindowType type = w->windowType();
  return (type == Qt::Window || type == Qt::Dialog) && !qobject_cast<const QMainWindow*>(w) &&
         !w->testAttribute(Qt::WA_DontShowOnScreen);
}

// The window it is opened from: its parent (a form in a sub-window stands for that sub-window),
// else the active window.
QWidget* openerOf(QWidget* w) {
  if (QWidget* parent = w->parentWidget()) return parent;
  QWidget* active = QApplication::activeWindow();
  return active && active != w ? active : nullptr;
}

class PlacementWatcher : public QObject {
 public:
  static void install() {
    static QPointer<PlacementWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new PlacementWatcher(qApp);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || !placeable(w) || event->spontaneous()) return false;
    if (type == QEvent::Show) shown(w);
    else hidden(w);
    return false;
  }

 private:
  explicit PlacementWatcher(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

  static void shown(QWidget* w) {
    QWidget* opener = openerOf(w);
    ReturnTo* back = ReturnTo::of(w);
    if (!back) back = new ReturnTo(w);
    back->window = opener ? opener->window() : nullptr;
    back->focus = QApplication::focusWidget();
    if (back->focus && back->focus->window() == w) back->focus.clear();
    if (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    // A window that sized itself by its content gets all of its size where the screen has room,
    // not the two thirds of the screen the toolkit stops at; a larger one scrolls inside.
    const QSize content = w->sizeHint().expandedTo(w->minimumSizeHint());
    if (!w->testAttribute(Qt::WA_Resized) && content.isValid() && !content.isEmpty()) w->resize(content);
    // A window that chose its own place keeps it, as far as it lies on the screen.
    if (w->testAttribute(Qt::WA_Moved))
      fitInto(w, freeArea(w, opener), frameOf(opener), w->pos());
    else
      placeOver(w, opener);
  }

  static void hidden(QWidget* w) {
    ReturnTo* back = ReturnTo::of(w);
    if (!back || !back->window || !back->window->isVisible()) return;
    // Another of the program's windows that took over meanwhile keeps the keyboard.
    QWidget* active = QApplication::activeWindow();
    if (active && active != w && active != back->window && active->isVisible()) return;
    QWidget* window = back->window;
    window->activateWindow();
    if (QWidget* focus = back->focus; focus && focus->window() == window && focus->isVisible() && focus->isEnabled())
      focus->setFocus(Qt::OtherFocusReason);
    back->window.clear();
  }
};

}  // namespace

QRect openerArea(const QWidget* opener) {
  if (!opener) return {};
  if (QWidget* sub = subWindowOf(opener)) return QRect(sub->mapToGlobal(QPoint(0, 0)), sub->size());
  const QWidget* w = opener->window();
  return w->frameGeometry();
}

void placeOver(QWidget* window, const QWidget* opener) {
  const QRect area = freeArea(window, opener);
  if (!area.isValid()) return;
  const Frame f = frameOf(opener);
  QRect over = openerArea(opener);
  if (!over.isValid() || !over.intersects(area)) over = area;
  const QPoint centre = over.center();
  fitInto(window, area, f,
          QPoint(centre.x() - window->width() / 2 - f.side, centre.y() - (window->height() + f.top + f.side) / 2));
}

void watchWindowPlacement() { PlacementWatcher::install(); }

}  // namespace formbase
