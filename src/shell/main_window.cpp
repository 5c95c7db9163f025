// The main window and its dressing.
#include "shell/main_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>

#include "formbase/status_line.h"
#include "formbase/window_placement.h"
#include "shell/app_info.h"
#include "shell/paths.h"
#include "shell/app_splash_window.h"

namespace shell {

MainWindow::MainWindow() {
  setObjectName("mainWindow");
  setWindowTitle(kCaption);
  setWindowIcon(phoneIcon());
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName("workspace");
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A window that closes gives the front back to the one used before it (its opener), not to
  // the first one opened.
  mdi_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
  setCentralWidget(mdi_);
  formbase::addStatusLine(this);
  formbase::watchWindowPlacement();
}

void MainWindow::dress() {
  // A picture of an earlier call goes first.
  mdi_->setBackground(palette().brush(QPalette::Dark));
  picture_ = false;
  if (markerExists("", "nopic")) {
    setWindowTitle(kCompany);
    return;
  }
  setWindowTitle(kCaption);
  const QString file = QDir(QDir::tempPath()).filePath(kBackgroundPicture);
  if (!QFileInfo::exists(file)) return;
  QPixmap picture(file);
  if (picture.isNull()) return;  // not a picture: the window stays plain
  QSize size(1024, 768);
  if (QScreen* screen = QGuiApplication::primaryScreen()) size = screen->geometry().size();
  // One tile at the top-left corner, as wide and as high as the screen.
  mdi_->setBackground(QBrush(picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
  picture_ = true;
}

QMdiSubWindow* MainWindow::addForm(QWidget* form) {
  form->setAttribute(Qt::WA_DeleteOnClose);
  // A window that chose its own size (a browse grid, whose size hint is a few cells) keeps it.
  const bool sized = form->testAttribute(Qt::WA_Resized);
  const QSize wanted = form->size();
  QMdiSubWindow* sub = mdi_->addSubWindow(form);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setWindowIcon(windowIcon());
  connect(form, &QObject::destroyed, sub, [sub] { sub->close(); });
  sub->show();
  form->show();
  sub->adjustSize();
  if (sized) sub->resize(sub->size().expandedTo(wanted + (sub->size() - form->size())));
  keepInside(sub);
  mdi_->setActiveSubWindow(sub);
  return sub;
}

void MainWindow::keepInside(QMdiSubWindow* sub) {
  // Larger than the workspace, the window takes what there is and its form scrolls inside; placed
  // beside the last window, it may reach past the workspace: pulled back into view.
  const QSize room = mdi_->viewport()->size();
  if (sub->width() > room.width() || sub->height() > room.height())
    sub->resize(sub->size().boundedTo(room).expandedTo(sub->minimumSizeHint().boundedTo(room)));
  sub->move(std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width())),
            std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height())));
}

void MainWindow::arrangeAll() {
  mdi_->tileSubWindows();
  // Tiles that a window's least size would not fit are shrunk to the workspace.
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (sub->isVisible() && !sub->isMinimized()) keepInside(sub);
}

QWidget* MainWindow::activeForm() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub ? sub->widget() : nullptr;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (closing_) {
    event->accept();
    return;
  }
  event->ignore();
  emit closeRequested();
}

}  // namespace shell
