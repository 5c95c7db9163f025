// kbrfv9_app and getmain.
#include "shell/startup.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "data/demo_data.h"
#include "formbase/core/variables.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "platform/quit_key.h"
#include "platform/widget_user_io.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/error_log.h"
#include "shell/instance_lock.h"
#include "shell/main_window.h"
#include "shell/password.h"
#include "shell/password_dialog.h"
#include "shell/paths.h"
#include "shell/plain_words.h"
#include "shell/run_context.h"
#include "shell/app_splash_window.h"
#include "shell/text.h"
#include "xbase/value.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// The sixteen From/To pairs of the log report and label forms, declared without values.
void declareRangeVariables() {
  static const char* const stems[] = {"route", "date",   "datec",    "rdname", "twp",  "wonum", "lname", "phone",
                                      "opno",  "opcode", "takeby",   "dept",   "who",  "priority", "cname", "due"};
  formbase::Variables& vars = formbase::Variables::global();
  for (const char* stem : stems)
    for (const char* side : {"m", "e"}) {
      const std::string name = std::string(side) + stem + "5";
      if (!vars.has(name)) vars.declare(name, xbase::Value::null());
    }
}

// A first start in a folder without `control`: the demo data folder beside the program, the
// program folder's own tables, "pdffiles", and a settings file that names them. The settings
// file is written last, so a start that failed half-way tries again next time.
void firstStart(Settings& s) {
  s.setText("cfsysdrv", "");
  s.setText("cfsysdir", "");
  for (const char* name : {"cfi", "cfb", "cfc", "cfs", "cfg", "cfbu", "cff", "cft", "cfm", "cfv", "cfz"})
    s.setText(name, kDemoDataFolder);
  s.setText("cfbakdrv", "");
  s.setText("cfprndev", "");
  s.setText("cfcompany", "DEMO COUNTY ROAD DEPARTMENT");
  s.setText("cfaddr1", "100 MAIN STREET");
  s.setText("cfaddr2", "NORTHFIELD, OH 44001");
  s.setText("cfphone", "555-100-2000");
  s.setText("cffax", "555-100-2001");
  s.setText("cfcity", padTo("NORTHFIELD", 20));
  s.setText("cfstate", "OH");
  s.setText("cfzip", padTo("44001", 12));
  s.setText("cftwp", "NTP");
  s.setText("cfuser", padTo(padTo("ADAMS", 15) + ",MARY", 30));  // a user of the demo folder
  s.setText("cfmatp", "Cost Table File");
  s.setText("cfeqpp", "Cost Table File");
  s.setText(kWebSiteSetting, kWebSiteAddress);
  try {
    data::createDemoDataFolder(kDemoDataFolder);
    data::createProgramFolderTables("");
    fs::create_directories(data::kPdfFolder);
  } catch (const std::exception& e) {
    errorLog().record("Demo data folder", e.what());
    platform::messageBox(nullptr, QStringLiteral("The demo data folder could not be made: %1").arg(e.what()),
                         kCaption, platform::Icon::Stop);
    return;
  }
  s.set("cfsysdate", 'D', xbase::Date::today().dtos());
  try {
    s.save(kControlFile);
  } catch (const std::exception& e) {
    errorLog().record("Settings", e.what());
    platform::messageBox(nullptr, QString::fromStdString(e.what()), kCaption, platform::Icon::Stop);
  }
}

// A settings file that could not be read whole is kept aside under a name of its own before
// anything could write over it; returns that name, or "" when no copy could be made.
std::string keepAside(const std::string& path, bool move) {
  std::error_code ec;
  std::string target = path + ".damaged";
  for (int n = 1; fs::exists(target, ec); ++n) target = path + ".damaged" + std::to_string(n);
  if (move)
    fs::rename(path, target, ec);
  else
    fs::copy_file(path, target, ec);
  if (ec) {
    errorLog().record("Settings file", "Cannot keep " + path + " as " + target + ": " + ec.message());
    return {};
  }
  return target;
}

// What the start must tell before the main window is used: a settings file that could not be
// read, a data folder that is not there.
std::vector<std::string> gStartNotices;

void noteSettingsProblems(const Settings::LoadResult& loaded) {
  if (loaded.problems.empty()) return;
  if (!loaded.found) {
    // Nothing of it was read: every setting is blank for this run. The file goes aside, so that
    // no Confirm writes over it unseen.
    const std::string kept = keepAside(kControlFile, true);
    gStartNotices.push_back("The settings file " + std::string(kControlFile) + " cannot be read (" +
                            plainWords(loaded.problems.front()) + "). Every setting is blank for this run." +
                            (kept.empty() ? std::string() : " The file was kept as " + kept + "."));
    return;
  }
  const std::string kept = keepAside(kControlFile, false);
  gStartNotices.push_back("The settings file " + std::string(kControlFile) + " is damaged: " +
                          loaded.problems.front() + (loaded.problems.size() > 1 ? " (and more)" : "") + "." +
                          (kept.empty() ? std::string() : " A copy of the file was kept as " + kept + "."));
}

void noteMissingDataFolder(const RunContext& ctx) {
  const std::string folder = ctx.dataFolder().empty() ? "." : ctx.dataFolder();
  std::error_code ec;
  if (fs::is_directory(folder, ec)) return;
  gStartNotices.push_back("The Data Location " + folder +
                          " does not exist. No table can be opened until it is set in System Variables.");
}

// Whether a file can be made in the folder (empty: the current one), tried with a file of its own.
bool canWriteIn(const std::string& folder) {
  std::error_code ec;
  const fs::path probe = fs::absolute(folder.empty() ? "." : folder, ec) / (".callward-write-test-" + std::to_string(::getpid()));
  std::FILE* f = std::fopen(probe.c_str(), "wb");
  if (!f) return false;
  std::fclose(f);
  fs::remove(probe, ec);
  return true;
}

// Said at once: nothing of the workstation's own (its settings, saved filters, favourites, PDF
// files) could be kept, and every later step that writes there would fail on its own.
bool noteUnwritableProgramFolder(const std::string& folder) {
  if (canWriteIn(folder)) return false;
  std::error_code ec;
  std::string shown = fs::absolute(folder.empty() ? "." : folder, ec).lexically_normal().string();
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  gStartNotices.push_back("The program folder " + shown +
                          " cannot be written: the settings, saved filters, favorites and PDF files of this "
                          "workstation cannot be saved there.");
  return true;
}

}  // namespace

std::vector<std::string> startNotices() { return gStartNotices; }

void loadRunSettings() {
  RunContext& ctx = run();
  // 1. the run's variables
  declareRangeVariables();
  // 2. the environment: whole-string text equality, hidden deleted records, four-digit years and
  //    shared opens are how the table engine and the form bases always work.
  // 3. the settings file
  Settings::LoadResult loaded = Settings::load(kControlFile);
  ctx.settings = std::move(loaded.settings);
  setErrorLogFolder(programFolder(ctx.settings));
  for (const std::string& p : loaded.problems) errorLog().record("Settings file", p);
  gStartNotices.clear();
  noteSettingsProblems(loaded);
  // A first start keeps the program folder the log already uses (the current one); in a folder
  // that cannot be written it makes nothing, and the notice says why.
  const bool unwritable = noteUnwritableProgramFolder(programFolder(ctx.settings));
  if (!loaded.found && loaded.problems.empty() && !unwritable) firstStart(ctx.settings);
  // 4. folder and device settings without trailing blanks
  for (const char* name : {"cfb", "cfc", "cfs", "cfg", "cfi", "cfbu", "cff", "cft", "cfm", "cfv", "cfz", "cfsysdir",
                           "cfsysdrv", "cfbakdrv", "cfprndev"})
    if (ctx.settings.has(name)) ctx.settings.setText(name, trimRight(ctx.settings.text(name)));
  // 5. a default user of 30 blanks
  if (!ctx.settings.has("cfuser")) ctx.settings.setText("cfuser", std::string(30, ' '));
  // 6. the date of the run
  ctx.settings.set("cfsysdate", 'D', xbase::Date::today().dtos());
  // 8. the module
  ctx.curapp = kCurapp;
  ctx.kbrmodule = kModule;
  noteMissingDataFolder(ctx);
}

std::unique_ptr<Application> startApplication(const StartOptions& options, int& exitCode) {
  exitCode = 0;
  platform::setProgramCaption(kCaption);
  loadRunSettings();
  // 7. ALT+F1 ends the program at once from here on
  platform::installQuitKey();

  // 9. getmain: the main window's dressing and the single-instance lock
  auto window = std::make_unique<MainWindow>();
  window->dress();
  InstanceLock lock = InstanceLock::acquire("", lockFileName(run().kbrmodule, machineName(), userName()));
  if (lock.state() == InstanceLock::State::HeldElsewhere) {
    platform::messageBox(nullptr, "Application is already running", kCaption, platform::Icon::Stop);
    exitCode = 1;
    return nullptr;
  }
  if (lock.state() == InstanceLock::State::Unavailable)
    errorLog().record("Instance lock", lock.problem());  // the run goes on without a lock

  // 10. the main window, maximized
  platform::MessageWindow::setAnchor(window.get());
  platform::MessageWindow::instance();  // watching keys from the first one on
  platform::keepScreenDrawnWhileWaiting();
  // The screen's area first, for desktops whose window manager does not maximize.
  if (QScreen* screen = QGuiApplication::primaryScreen()) window->setGeometry(screen->availableGeometry());
  window->showMaximized();

  // 11. the password gate
  if (fs::exists(kPasswordFile)) {
    const std::string stored = readPasswordFile(kPasswordFile);
    if (!runPasswordGate(stored, window.get())) {
      exitCode = 1;
      return nullptr;
    }
  }

  // Settings that could not be read and a missing data folder are said before anything is used.
  for (const std::string& notice : gStartNotices)
    platform::messageBox(window.get(), QString::fromStdString(notice), kCaption, platform::Icon::Exclamation);

  // 12. one application object per process
  if (Application* existing = Application::instance()) {
    platform::messageBox(nullptr, "Application already running.", kCaption, platform::Icon::Exclamation);
    if (MainWindow* w = existing->mainWindow()) {
      w->raise();
      w->activateWindow();
    }
    return nullptr;
  }

  // 13-16. the splash while the application object is made
  AppSplashWindow splash;
  splash.start();
  auto app = std::make_unique<Application>(window.release(), std::move(lock));
  splash.finish(options.splashMs);

  // 17. show it
  try {
    app->show();
  } catch (const std::exception& e) {
    errorLog().record("Start-up", e.what());
    platform::messageBox(nullptr, "Application cannot run.", kCaption, platform::Icon::Stop);
    exitCode = 1;
    return nullptr;
  }
  return app;
}

}  // namespace shell
