// Greeting the user with the program's name while it starts.
//
// The splash window `app_splash`: caption, telephone image, company and version, shown while the
// application object is made, for 2 seconds or until a key or mouse button is pressed.
#pragma once
#include <QElapsedTimer>
#include <QIcon>
#include <QWidget>

class QEventLoop;

namespace shell {

// The telephone image of the application (window icon, splash, about box).
QIcon phoneIcon();
QPixmap phonePixmap(int size);

class AppSplashWindow : public QWidget {
  Q_OBJECT
 public:
  AppSplashWindow();
  ~AppSplashWindow() override;
  // Shows the splash and starts its clock.
  void start();
  // Waits for the rest of `milliseconds` since start(); a key or click (also one typed before)
  // ends the wait at once. Then closes the splash.
  void finish(int milliseconds);
  bool dismissed() const { return dismissed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QElapsedTimer clock_;
  bool dismissed_ = false;
  QEventLoop* loop_ = nullptr;
};

}  // namespace shell
