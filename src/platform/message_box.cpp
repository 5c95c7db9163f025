// Message boxes over QMessageBox.
#include "platform/message_box.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <algorithm>

namespace platform {
namespace {

QMessageBox::Icon qtIcon(Icon icon) {
  switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Stop: return QMessageBox::Critical;
    case Icon::None: break;
  }
  return QMessageBox::NoIcon;
}

QString& programCaption() {
  static QString caption;
  return caption;
}

// The window the box speaks for: the one given, else the one the user works in.
QWidget* ownerOf(QWidget* parent) {
  // A dialog the user is answering comes first: a box behind it would speak to nobody.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (parent) return parent->window();
  return QApplication::activeWindow();
}

// A box never goes without a title: a blank one takes its window's caption, else the program's.
QString fullTitle(const QString& title, QWidget* owner) {
  if (!title.trimmed().isEmpty()) return title;
  if (owner && !owner->windowTitle().trimmed().isEmpty()) return owner->windowTitle();
  return programCaption().isEmpty() ? QStringLiteral(" ") : programCaption();
}

// Where the box shows: over the form it speaks for (its sub-window inside the main window), else
// over its window.
QRect areaOf(QWidget* parent, QWidget* owner) {
  QWidget* over = parent && parent->window() == owner ? parent : nullptr;
  while (over && !over->isWindow() && !qobject_cast<QMdiSubWindow*>(over)) over = over->parentWidget();
  if (!over || !over->isVisible()) over = owner;
  return QRect(over->mapToGlobal(QPoint(0, 0)), over->size());
}

int showBox(QWidget* parent, QWidget* owner, const QString& text, const QString& title, Icon icon,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QMessageBox box(qtIcon(icon), fullTitle(title, owner), text, buttons, owner);
  box.setObjectName(kMessageBoxName);
  box.setDefaultButton(defaultButton);
  box.setTextFormat(Qt::PlainText);
  // Wide enough for the title and the text's longest line (up to half the screen), so neither is
  // elided or wrapped a word a line.
  const QFontMetrics metrics(box.font());
  int longest = metrics.horizontalAdvance(box.windowTitle()) + 120;
  for (const QString& line : text.split('\n')) longest = std::max(longest, metrics.horizontalAdvance(line) + 80);
  const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
  const int widest = screen ? screen->availableGeometry().width() / 2 : 800;
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(std::min(longest, widest), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  // Over the window it speaks for.
  if (owner && owner->isVisible()) {
    box.adjustSize();
    box.move(areaOf(parent, owner).center() - box.rect().center());
  }
  return box.exec();
}

int run(QWidget* parent, const QString& text, const QString& title, Icon icon,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
  QPointer<QWidget> owner = ownerOf(parent);
  const int answer = showBox(parent, owner, text, title, icon, buttons, defaultButton);
  // The keyboard goes back to the window the box spoke for, whatever the window manager does;
  // only once the box is gone, since its going takes the activation away.
  if (owner && owner->isVisible() && QApplication::activeWindow() != owner) {
    owner->activateWindow();
    // What the caller does next (a key it puts in the buffer) needs the window active.
    QElapsedTimer clock;
    clock.start();
    while (owner && QApplication::activeWindow() != owner && clock.elapsed() < 500)
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  }
  return answer;
}

}  // namespace

void setProgramCaption(const QString& caption) { programCaption() = caption; }

void messageBox(QWidget* parent, const QString& text, const QString& title, Icon icon) {
  run(parent, text, title, icon, QMessageBox::Ok, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text, const QString& title, Icon icon, bool defaultNo) {
  return run(parent, text, title, icon, QMessageBox::Yes | QMessageBox::No,
             defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace platform
