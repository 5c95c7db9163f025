// The splash window and its wait.
#include "shell/app_splash_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/quit_key.h"
#include "shell/app_info.h"

namespace shell {

// Draws the telephone picture at any size and runs the start-up window in two steps: start() shows
// it, listens to the whole application's input and starts the clock, and finish() waits out the
// remainder and closes it. eventFilter() links the two through dismissed_, which remembers a key
// or click that came early, and loop_, which is set just while finish() waits.
QPixmap phonePixmap(int size) {
  // Drawn, not loaded: the program ships no image files.
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(30, 80, 160));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
  QFont f;
  // Pixels, not points, keep the glyph in proportion to the square: at size 64 it is 46 high.
  f.setPixelSize(int(size * 0.72));
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(0x260E)));
  return pm;
}

QIcon phoneIcon() {
  QIcon icon;
  for (int s : {16, 32, 48, 64}) icon.addPixmap(phonePixmap(s));
  return icon;
}

AppSplashWindow::AppSplashWindow()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("app_splash");
  // close() in finish() must leave the object alive for its owner to destroy.
  setAttribute(Qt::WA_DeleteOnClose, false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(32, 24, 32, 24);
  auto* image = new QLabel(this);
  image->setPixmap(phonePixmap(96));
  image->setAlignment(Qt::AlignCenter);
  auto* caption = new QLabel(kCaption, this);
  caption->setObjectName("caption");
  QFont f = caption->font();
  f.setPointSizeF(f.pointSizeF() * 1.6);
  f.setBold(true);
  caption->setFont(f);
  auto* company = new QLabel(kCompany, this);
  company->setObjectName("company");
  auto* version = new QLabel(kVersion, this);
  version->setObjectName("version");
  for (QLabel* l : {caption, company, version}) l->setAlignment(Qt::AlignCenter);
  layout->addWidget(image);
  layout->addWidget(caption);
  layout->addWidget(company);
  layout->addWidget(version);
  setStyleSheet("shell--AppSplashWindow { background: #f4f4f0; border: 2px solid #1e50a0; }");
}

AppSplashWindow::~AppSplashWindow() {
  if (qApp) qApp->removeEventFilter(this);
}

void AppSplashWindow::start() {
  // The size must be settled first, because the centring below uses rect().
  adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
  raise();
  qApp->installEventFilter(this);
  clock_.start();
}

void AppSplashWindow::finish(int milliseconds) {
  // After 700 ms of a 2000 ms splash 1300 remain; after 2300 the rest is -300 and there is no
  // wait.
  const qint64 rest = milliseconds - clock_.elapsed();
  if (rest > 0 && !dismissed_) {
    QEventLoop loop;
    loop_ = &loop;
    QTimer::singleShot(int(rest), &loop, &QEventLoop::quit);
    loop.exec();
    loop_ = nullptr;
  }
  // Left installed, the filter would go on swallowing keys and clicks meant for the application.
  qApp->removeEventFilter(this);
  close();
}

bool AppSplashWindow::eventFilter(QObject* watched, QEvent* event) {
  // The quit key is passed on and does not count as dismissing the splash.
  if (event->type() == QEvent::KeyPress && platform::isQuitKey(*static_cast<QKeyEvent*>(event)))
    return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
    dismissed_ = true;
    if (loop_) loop_->quit();
    return true;  // the key or click was meant for the splash
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace shell
