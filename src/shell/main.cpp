// The program `callward`, started from its program folder (the current folder). With
// --set-password it writes the start-up password file and ends.
#include <QApplication>
#include <cstdio>
#include <cstring>

#include "platform/caps_lock.h"
#include "shell/application.h"
#include "shell/set_password.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--set-password") == 0) return shell::setPasswordCommand(stdin, stderr);
  QApplication qapp(argc, argv);
  QApplication::setApplicationName("callward");
  platform::rememberCapsLock();
  struct RestoreCapsLock {
    ~RestoreCapsLock() { platform::restoreCapsLock(); }
  } restoreAtExit;
  int exitCode = 0;
  std::unique_ptr<shell::Application> app = shell::startApplication({}, exitCode);
  if (!app) return exitCode;
  QObject::connect(app.get(), &shell::Application::finished, &qapp, &QApplication::quit);
  exitCode = qapp.exec();
  app.reset();  // closes the forms and the main window
  return exitCode;
}
