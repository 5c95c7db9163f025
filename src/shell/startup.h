// The start-up `kbrfv9_app`, in its order: the run's variables, the settings file `control`
// (written, with the demo data folder and "pdffiles", when there is none), the quit key ALT+F1,
// `getmain` (main window and the single-instance lock), the password gate where `pword` exists,
// the splash while the application object is made, and the application shown. The caller then
// runs the event loop.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace shell {

class Application;

struct StartOptions {
  int splashMs = 2000;  // the splash stays this long unless a key or click ends it
};

// The application object, shown; null when the start ended (a second copy, the password
// refused, the application could not be shown), with `exitCode` saying how.
std::unique_ptr<Application> startApplication(const StartOptions& options, int& exitCode);

// The start-up's steps before the lock, for the tests: the run's variables and the settings.
void loadRunSettings();
// What the last loadRunSettings() found to tell the user at start: a settings file that could
// not be read (kept aside), a Data Location that does not exist.
std::vector<std::string> startNotices();

}  // namespace shell
