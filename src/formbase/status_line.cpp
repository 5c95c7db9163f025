// The status bars and their one watcher (see status_line.h).
#include "formbase/status_line.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusTipEvent>

namespace formbase {
namespace {

StatusLine* ownLine(const QWidget* w) { return w->findChild<StatusLine*>(QString(), Qt::FindDirectChildrenOnly); }

// The text of the box that holds the focus in the bar's window, when its texts go to that bar.
QString focusedText(const StatusLine* line) {
  const QWidget* focus = line->window()->focusWidget();
  return focus && statusLineOf(focus) == line ? statusTextOf(focus) : QString();
}

// Follows the focus and the texts a widget sends when the pointer enters or leaves it, for every
// window of the program.
class StatusWatcher : public QObject {
 public:
  static void install() {
    static QPointer<StatusWatcher> watcher;
    if (watcher || !qApp) return;
    watcher = new StatusWatcher(qApp);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::StatusTip || !watched->isWidgetType()) return false;
    StatusLine* line = statusLineOf(static_cast<QWidget*>(watched));
    if (!line) return false;
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    // The pointer left the widget: the box with the focus speaks again.
    line->setText(tip.isEmpty() ? focusedText(line) : tip);
    event->accept();
    return true;  // handled here for every window alike, the main window included
  }

 private:
  explicit StatusWatcher(QObject* parent) : QObject(parent) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [](QWidget*, QWidget* now) {
      if (!now) return;
      if (StatusLine* line = statusLineOf(now)) line->setText(statusTextOf(now));
    });
  }
};

}  // namespace

StatusLine::StatusLine(QWidget* window) : QStatusBar(window), label_(new QLabel(this)) {
  setObjectName(QStringLiteral("statusLine"));
  setSizeGripEnabled(false);
  setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
  label_->setObjectName(QStringLiteral("statusText"));
  label_->setTextFormat(Qt::PlainText);
  addWidget(label_, 1);
  window->installEventFilter(this);
  StatusWatcher::install();
}

QString StatusLine::text() const { return label_->text(); }

void StatusLine::setText(const QString& text) {
  if (label_->text() != text) label_->setText(text);
}

bool StatusLine::eventFilter(QObject* watched, QEvent* event) {
  // Put into a sub-window, the window's bar stands aside for the main window's.
  if (watched == parent() && event->type() == QEvent::ParentChange) {
    auto* window = static_cast<QWidget*>(watched);
    setHidden(!window->isWindow());
  }
  return QStatusBar::eventFilter(watched, event);
}

StatusLine* addStatusLine(QWidget* window) {
  if (StatusLine* line = ownLine(window)) return line;
  auto* line = new StatusLine(window);
  if (auto* main = qobject_cast<QMainWindow*>(window)) {
    main->setStatusBar(line);
  } else if (auto* box = qobject_cast<QBoxLayout*>(window->layout())) {
    box->addWidget(line);
  } else if (window->layout()) {
    window->layout()->addWidget(line);
  }
  line->setHidden(!window->isWindow());
  return line;
}

StatusLine* statusLineOf(const QWidget* w) {
  for (const QWidget* p = w; p; p = p->parentWidget()) {
    if (StatusLine* line = ownLine(p); line && !line->isHidden()) return line;
    if (p->isWindow()) break;
  }
  return nullptr;
}

QString statusTextOf(const QWidget* w) {
  // Up to the box the focused part belongs to, and no further: a page or a form says nothing.
  for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
    if (!p->statusTip().isEmpty()) return p->statusTip();
    if (p != w && p->focusPolicy() != Qt::NoFocus) break;
  }
  return QString();
}

}  // namespace formbase
