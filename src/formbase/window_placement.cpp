// Placement of the program's windows and the way back to their opener (see window_placement.h).
#include "formbase/window_placement.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace formbase {
namespace {

QWidget* subWindowOf(const QWidget* w) {
  for (QWidget* p = const_cast<QWidget*>(w); p && !p->isWindow(); p = p->parentWidget())
    if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub;
  return nullptr;
}

// What the window manager adds around a window: its frame's sides, title bar and bottom edge.
// Known only once the window manager has framed the window (null before), and then only for a
// window in its normal state: a maximized one loses its edges.
QMargins frameAround(const QWidget* w) {
  if (!w || (w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) return {};
  const QRect inner = w->geometry(), outer = w->frameGeometry();
  const QMargins m(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                   outer.bottom() - inner.bottom());
  const bool titled = m.top() > 0 && m.top() < 120;
  return titled && m.left() >= 0 && m.right() >= 0 && m.bottom() >= 0 ? m : QMargins();
}
QMargins knownFrame(const QWidget* w) { return w && w->isVisible() ? frameAround(w) : QMargins(); }

// The frame `window` will get: its own once known, else that of another of the program's framed
// windows, else a guess generous enough for the usual window managers (mended once it is known).
QMargins expectedFrame(const QWidget* window, const QWidget* opener) {
  if (const QMargins own = frameAround(window); !own.isNull()) return own;
  if (const QMargins like = knownFrame(opener ? opener->window() : nullptr); !like.isNull()) return like;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != window && !(w->windowFlags() & Qt::FramelessWindowHint))
      if (const QMargins like = knownFrame(w); !like.isNull()) return like;
  return QMargins(8, 40, 8, 12);
}

QRect freeArea(const QWidget* window, const QWidget* opener) {
  QScreen* screen = opener ? opener->screen() : window->screen();
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect();
}

// Gives the window `wanted` as far as it fits in the free area, its frame included.
void fitSize(QWidget* window, const QRect& area, const QMargins& f, QSize wanted) {
  const QSize most(area.width() - f.left() - f.right(), area.height() - f.top() - f.bottom());
  const QSize size = wanted.boundedTo(most).expandedTo(window->minimumSize());
  if (size != window->size()) window->resize(size);
}

// Puts the frame's top-left at `at`, or as near to it as keeps the whole frame in the free area.
void fitPlace(QWidget* window, const QRect& area, const QMargins& f, QPoint at) {
  const int outerW = window->width() + f.left() + f.right(), outerH = window->height() + f.top() + f.bottom();
  at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - outerW)));
  at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outerH)));
  window->move(at);
}

void fitInto(QWidget* window, const QRect& area, const QMargins& f, QSize wanted, QPoint at) {
  fitSize(window, area, f, wanted);
  fitPlace(window, area, f, at);
}

void placeCentred(QWidget* window, const QWidget* opener, const QMargins& f, QSize wanted) {
  const QRect area = freeArea(window, opener);
  if (!area.isValid()) return;
  fitSize(window, area, f, wanted);
  QRect over = openerArea(opener);
  if (!over.isValid() || !over.intersects(area)) over = area;
  const QPoint centre = over.center();
  fitPlace(window, area, f,
           QPoint(centre.x() - (window->width() + f.left() + f.right()) / 2,
                  centre.y() - (window->height() + f.top() + f.bottom()) / 2));
}

// A window placed before the window manager framed it is placed again once its frame is known,
// when that frame is not the one it was placed for or does not lie on the screen (a window that
// moved itself meanwhile): the title bar would otherwise stand above the screen, out of reach.
class FrameMend : public QObject {
 public:
  static void watch(QWidget* window, const QWidget* opener, const QMargins& used, QSize wanted, bool centred) {
    delete dynamic_cast<FrameMend*>(window->findChild<QObject*>(QStringLiteral("frameMend"), Qt::FindDirectChildrenOnly));
    new FrameMend(window, opener, used, wanted, centred);
  }

 private:
  FrameMend(QWidget* window, const QWidget* opener, const QMargins& used, QSize wanted, bool centred)
      : QObject(window), window_(window), opener_(const_cast<QWidget*>(opener)), used_(used), wanted_(wanted),
        placedAt_(window->pos()), placedSize_(window->size()), centred_(centred) {
    setObjectName(QStringLiteral("frameMend"));
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, &FrameMend::check);
    timer_.start();
  }

  void check() {
    // A window manager that has not framed it within a few seconds never will.
    const QMargins real = knownFrame(window_);
    if (real.isNull() && window_->isVisible() && ++ticks_ < 150) return;
    timer_.stop();
    deleteLater();
    if (real.isNull()) return;
    const QRect area = freeArea(window_, opener_);
    const bool untouched = window_->size() == placedSize_;
    if (real == used_ && (area.contains(window_->frameGeometry()) || !area.isValid())) return;
    if (centred_ && untouched && window_->pos() == placedAt_)
      placeCentred(window_, opener_, real, wanted_);
    else
      fitInto(window_, area, real, untouched ? wanted_ : window_->size(), window_->frameGeometry().topLeft());
  }

  QWidget* window_;
  QPointer<QWidget> opener_;
  QMargins used_;
  QSize wanted_;
  QPoint placedAt_;
  QSize placedSize_;
  bool centred_;
  QTimer timer_;
  int ticks_ = 0;
};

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
    const bool centred = !w->testAttribute(Qt::WA_Moved);
    const bool framed = !frameAround(w).isNull();
    const QMargins frame = expectedFrame(w, opener);
    const QSize wanted = w->size();
    if (centred) placeCentred(w, opener, frame, wanted);
    else fitInto(w, freeArea(w, opener), frame, wanted, w->pos());
    if (!framed) FrameMend::watch(w, opener, frame, wanted, centred);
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
  placeCentred(window, opener, expectedFrame(window, opener), window->size());
}

void watchWindowPlacement() { PlacementWatcher::install(); }

}  // namespace formbase
