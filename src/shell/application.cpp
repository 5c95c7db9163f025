// The application object: menus from the menu table, the framework's bars, forms in
// sub-windows.
#include "shell/application.h"
#include "app_core/repair_advice.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QPointer>
#include <QStyle>
#include <QToolBar>

#include "formbase/form_core.h"
#include "formbase/record_bar.h"
#include "formbase/record_bar_host.h"
#include "platform/message_box.h"
#include "shell/app_aboutbox_dialog.h"
#include "shell/app_info.h"
#include "shell/error_log.h"
#include "shell/app_errorlogviewer_window.h"
#include "shell/favorites.h"
#include "shell/main_window.h"
#include "shell/menu_table.h"
#include "shell/paths.h"
#include "shell/plain_words.h"
#include "shell/app_favoritepicker_window.h"
#include "shell/registrations.h"
#include "shell/run_context.h"
#include "shell/scan_report.h"
#include "shell/text.h"

namespace shell {
namespace {

// Turns the menu table into menus, toolbars and shortcuts, and runs whatever the user picks
// through one registry of actions. Menu bars, toolbar buttons, favourites and Quick Start rows all
// end in runAction(), which looks up the id and calls the opener with a fresh context. The
// framework's own actions are registered here and work on the active sub-window, its record bar or
// the focused text box, among others. QAction object names hold the action ids, and the update
// methods find their actions by those names.
Application* gInstance = nullptr;

std::string favoritesPath() { return inFolder(run().programFolder(), kFavoritesFile); }

// The text box an Edit bar acts on: the focused line or text box (a combo box's or spin box's
// line inside it too).
QWidget* focusedTextBox() {
  // An editable combo box or a spin box keeps the focus itself and passes input on to its line, so
  // the line is looked up from it. A list-only combo box has no line and gives null, which turns
  // the Edit bars off. The search goes to direct children only, so a container with focus does not
  // yield some box deep inside it.
  QWidget* w = QApplication::focusWidget();
  if (!w) return nullptr;
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) return w;
  if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
  return w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// Takes over the lock by move, so it is held as long as this object lives, and falls back to its
// own `ownIo_` when no `io` is given. Menus store just ids; the lookup in actions_ happens when a
// bar runs. The window's close request goes through exit(), so a form that refuses to close keeps
// the program open.
Application::Application(MainWindow* window, InstanceLock lock, app_core::UserIo* io)
    : window_(window), lock_(std::move(lock)), ownIo_(window, formbase::formHoldingTable), io_(io ? io : &ownIo_) {
  setObjectName("app_application");
  gInstance = this;
  registerFrameworkActions();
  registerSubsystems(actions_);
  connect(window, &MainWindow::closeRequested, this, [this] { exit(); });
}

// Clears the global pointer only if it still points here, so an object made later is not
// forgotten. The window is deleted here unless it is already gone, which the guarded pointer shows
// as null.
Application::~Application() {
  if (gInstance == this) gInstance = nullptr;
  if (window_) {
    window_->closing_ = true;
    delete window_.data();
  }
}

Application* Application::instance() { return gInstance; }

MainWindow* Application::mainWindow() const { return window_; }

// The order matters: buildGoMenu() looks for the Window menu that buildMainMenu() adds, and Quick
// Start opens into a workspace that has already been shown.
void Application::show() {
  buildMainMenu();
  buildGoMenu();
  buildToolbar();
  window_->showMaximized();
  openQuickStart();
}

// --- menus ---

namespace {
// Returns false for any other id and leaves `d` unset, so callers read `d` after a true result
// only.
bool directionOf(const std::string& id, formbase::GoDirection& d) {
  if (id == action::kGoTop) d = formbase::GoDirection::First;
  else if (id == action::kGoBottom) d = formbase::GoDirection::Last;
  else if (id == action::kGoNext) d = formbase::GoDirection::Next;
  else if (id == action::kGoPrevious) d = formbase::GoDirection::Previous;
  else return false;
  return true;
}
}  // namespace


// Adds the bars in order and calls itself for a submenu, so nesting may go to any depth. A caption
// of "-" is a separator, and a bar with a submenu becomes a menu whose own action id is not used.
void Application::fillMenu(QMenu* menu, const std::vector<MenuBarItem>& bars) {
  for (const MenuBarItem& bar : bars) {
    if (bar.caption == "-") {
      menu->addSeparator();
      continue;
    }
    if (!bar.submenu.empty()) {
      QMenu* sub = menu->addMenu(QString::fromStdString(bar.caption));
      sub->setObjectName(QString::fromStdString(plainCaption(bar.caption)));
      fillMenu(sub, bar.submenu);
      continue;
    }
    QAction* a = menu->addAction(QString::fromStdString(bar.caption));
    a->setObjectName(QString::fromStdString(bar.action));
    if (!bar.shortcut.empty()) a->setShortcut(QKeySequence(QString::fromStdString(bar.shortcut)));
    const std::string id = bar.action;
    const std::string caption = plainCaption(bar.caption);
    connect(a, &QAction::triggered, this, [this, id, caption] { runAction(id, caption); });
  }
}

void Application::buildMainMenu() {
  QMenuBar* bar = window_->menuBar();
  bar->clear();
  for (const MenuPad& pad : menuTable()) {
    if (pad.name == "go") continue;  // kbrfv9_go places it
    QMenu* menu = bar->addMenu(QString::fromStdString(pad.caption));
    menu->setObjectName(QString::fromStdString(pad.name));
    fillMenu(menu, pad.bars);
    if (pad.name == "file") connect(menu, &QMenu::aboutToShow, this, &Application::updateFileMenu);
    if (pad.name == "edit") connect(menu, &QMenu::aboutToShow, this, &Application::updateEditMenu);
    if (pad.name == "window") connect(menu, &QMenu::aboutToShow, this, [this, menu] { updateWindowMenu(menu); });
    // The saved favourites go below a separator after the fixed bars; refreshFavorites() needs
    // favoritesMenu_ set first and returns at once without it.
    if (pad.name == "favorites") {
      favoritesMenu_ = menu;
      menu->addSeparator();
      refreshFavorites();
    }
  }
}

void Application::buildGoMenu() {
  QMenuBar* bar = window_->menuBar();
  // Stays null when there is no Window menu, and insertMenu() then appends Go at the end.
  QAction* before = nullptr;
  for (QAction* a : bar->actions())
    if (a->menu() && a->menu()->objectName() == "window") before = a;
  for (const MenuPad& pad : menuTable()) {
    if (pad.name != "go") continue;
    auto* menu = new QMenu(QString::fromStdString(pad.caption), bar);
    menu->setObjectName("go");
    fillMenu(menu, pad.bars);
    connect(menu, &QMenu::aboutToShow, this, &Application::updateGoMenu);
    bar->insertMenu(before, menu);
  }
}

void Application::buildToolbar() {
  auto* toolbar = window_->addToolBar("Standard");
  toolbar->setObjectName("app_standardtoolbar");
  toolbar->setMovable(false);
  auto* nav = window_->addToolBar("Navigation");
  nav->setObjectName("app_navtoolbar");
  nav->setMovable(false);
  for (QToolBar* tb : {toolbar, nav}) tb->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // The desktop theme's icon, else the style's own.
  auto add = [this](QToolBar* tb, const char* text, const char* id, const char* themeIcon, QStyle::StandardPixmap fallback) {
    QAction* a = tb->addAction(QIcon::fromTheme(themeIcon, window_->style()->standardIcon(fallback)), text);
    // The prefix keeps toolbar buttons apart from menu actions of the same id, so the File and Go
    // menu updates do not touch them.
    a->setObjectName(QString("toolbar.") + id);
    const std::string action = id;
    const std::string caption = text;
    connect(a, &QAction::triggered, this, [this, action, caption] { runAction(action, caption); });
  };
  add(toolbar, "Quick Start", action::kQuickStart, "go-home", QStyle::SP_DirHomeIcon);
  add(toolbar, "Close", action::kClose, "window-close", QStyle::SP_TitleBarCloseButton);
  add(nav, "Top", action::kGoTop, "go-top", QStyle::SP_MediaSkipBackward);
  add(nav, "Previous", action::kGoPrevious, "go-previous", QStyle::SP_ArrowBack);
  add(nav, "Next", action::kGoNext, "go-next", QStyle::SP_ArrowForward);
  add(nav, "Bottom", action::kGoBottom, "go-bottom", QStyle::SP_MediaSkipForward);
  connect(window_->workspace(), &QMdiArea::subWindowActivated, this, [this] { updateNavigation(); });
  updateNavigation();
}

// Turns the direction buttons on whenever the active form has a record bar host, without asking
// whether a move is possible; goAction() asks that at the click.
void Application::updateNavigation() {
  if (!window_) return;
  const bool form = formbase::recordBarHostOf(window_->activeForm()) != nullptr;
  for (QAction* a : window_->findChildren<QAction*>()) {
    formbase::GoDirection d;
    // mid(8) cuts off "toolbar.", 8 characters long, and leaves the bare action id.
    if (a->objectName().startsWith("toolbar.") && directionOf(a->objectName().mid(8).toStdString(), d))
      a->setEnabled(form);
  }
}

void Application::updateWindowMenu(QMenu* menu) {
  for (QAction* a : menu->actions())
    if (a->objectName() == "openWindow" || a->objectName() == "openWindowsSeparator") {
      menu->removeAction(a);
      a->deleteLater();
    }
  const QList<QMdiSubWindow*> open = window_->workspace()->subWindowList();
  if (open.isEmpty()) return;
  menu->addSeparator()->setObjectName("openWindowsSeparator");
  int n = 0;
  for (QMdiSubWindow* sub : open) {
    QString title = sub->windowTitle().isEmpty() && sub->widget() ? sub->widget()->windowTitle() : sub->windowTitle();
    // A single & would mark a shortcut letter: "R&D" is written "R&&D" to show as it is.
    title.replace('&', "&&");
    // The first nine windows get the digits 1 to 9 as keys; from the tenth on the title stands
    // alone.
    QAction* a = menu->addAction(++n < 10 ? QStringLiteral("&%1 %2").arg(n).arg(title) : title);
    a->setObjectName("openWindow");
    a->setCheckable(true);
    a->setChecked(sub == window_->workspace()->activeSubWindow());
    // Guarded, because the sub-window may be deleted while its entry is still in the menu.
    QPointer<QMdiSubWindow> target = sub;
    connect(a, &QAction::triggered, this, [this, target] {
      if (target) window_->workspace()->setActiveSubWindow(target);
    });
  }
}

void Application::refreshFavorites() {
  if (!favoritesMenu_) return;
  for (QAction* a : favoritesMenu_->actions())
    if (a->objectName() == "favorite") {
      // removeAction() does not delete, so the action is freed as well, once control is back in
      // the event loop.
      favoritesMenu_->removeAction(a);
      a->deleteLater();
    }
  for (const Favorite& f : loadFavorites(favoritesPath())) {
    QAction* a = favoritesMenu_->addAction(QString::fromStdString(f.caption));
    a->setObjectName("favorite");
    const std::string id = f.action;
    const std::string caption = f.caption;
    connect(a, &QAction::triggered, this, [this, id, caption] { runAction(id, caption); });
  }
}

// --- running a bar ---

void Application::runAction(const std::string& id, const std::string& caption) {
  const formbase::Opener* action = actions_.find(id);
  if (!action) {
    featureNotAvailable();
    return;
  }
  // Built for each run, so the form context and settings are those of the moment. Openers reach
  // the application through these callbacks: show puts a form into a sub-window, raise brings an
  // open one forward and tells whether it found it.
  formbase::LaunchContext context;
  context.form = run().formContext();
  context.form.registry = &actions_;
  context.form.io = io_;
  context.parent = window_;
  context.show = [this](QWidget* form) { openForm(form); };
  context.raise = [this](const std::string& name) { return raiseForm(name); };
  context.settingFolder = [](const char* setting) { return settingFolder(run().settings, setting); };
  // An opener's exception is caught here, since it must not pass out through the Qt signal that
  // led to this call; the user sees it under the bar's caption.
  try {
    (*action)(context);
  } catch (const std::exception& e) {
    io_->message(reportedFailure(caption, app_core::engineErrorText(e)), caption, app_core::Icon::Stop);
  }
}

void Application::featureNotAvailable() { io_->message("Feature not available.", kCaption, app_core::Icon::None); }

QMdiSubWindow* Application::openForm(QWidget* form) {
  if (!form || !window_) return nullptr;
  return window_->addForm(form);
}

// Finds a form by its object name and activates it. Hidden forms are passed over, so one that has
// been closed but still exists does not count as open.
bool Application::raiseForm(const std::string& name) {
  if (!window_) return false;
  for (QMdiSubWindow* sub : window_->workspace()->subWindowList())
    if (sub->widget() && sub->widget()->objectName().toStdString() == name && sub->widget()->isVisible()) {
      window_->workspace()->setActiveSubWindow(sub);
      return true;
    }
  return false;
}

// Closes the forms first and gives up, returning false, if one stays open; the main window is then
// neither hidden nor marked as closing. finished() is emitted once the window is hidden, and true
// is also returned when the window is already gone.
bool Application::exit() {
  if (!window_) return true;
  QMdiArea* mdi = window_->workspace();
  mdi->closeAllSubWindows();
  // Sub-windows that delete themselves on closing do so by a deferred event and stay in the list
  // until it runs. Handling these events now leaves in the list just the ones that refused.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!mdi->subWindowList().isEmpty()) return false;  // a form would not close
  window_->closing_ = true;
  window_->hide();
  emit finished();
  return true;
}

void Application::registerFrameworkActions() {
  formbase::Registry& r = actions_;
  r.add(action::kExit, [this](const formbase::LaunchContext&) { exit(); });
  r.add(action::kClose, [this](const formbase::LaunchContext&) { window_->workspace()->closeActiveSubWindow(); });
  r.add(action::kSave, [this](const formbase::LaunchContext&) { saveOrRevert(true); });
  r.add(action::kRevert, [this](const formbase::LaunchContext&) { saveOrRevert(false); });
  r.add(action::kQuickStart, [this](const formbase::LaunchContext&) { openQuickStart(); });
  for (const char* id : {action::kUndo, action::kRedo, action::kCut, action::kCopy, action::kPaste, action::kClear,
                         action::kSelectAll}) {
    // A string rather than the pointer, so that editAction() compares text with each constant.
    const std::string s = id;
    r.add(id, [this, s](const formbase::LaunchContext&) { editAction(s); });
  }
  for (const char* id : {action::kGoTop, action::kGoBottom, action::kGoNext, action::kGoPrevious}) {
    const std::string s = id;
    r.add(id, [this, s](const formbase::LaunchContext&) { goAction(s); });
  }
  r.add(action::kCascade, [this](const formbase::LaunchContext&) { window_->workspace()->cascadeSubWindows(); });
  r.add(action::kArrange, [this](const formbase::LaunchContext&) { window_->arrangeAll(); });
  r.add(action::kCycle, [this](const formbase::LaunchContext&) { window_->workspace()->activateNextSubWindow(); });
  r.add(action::kAddFavorite, [this](const formbase::LaunchContext&) { addFavorite(); });
  r.add(action::kClearFavorites, [this](const formbase::LaunchContext&) { clearFavorites(); });
  r.add(action::kErrorLogShow, [this](const formbase::LaunchContext&) { showErrorLog(); });
  r.add(action::kErrorLogExport, [this](const formbase::LaunchContext&) { exportErrorLog(); });
  r.add(action::kErrorLogPurge, [this](const formbase::LaunchContext&) { purgeErrorLog(); });
  r.add(action::kAbout, [this](const formbase::LaunchContext&) { showAbout(); });
  r.add(action::kScan, [this](const formbase::LaunchContext&) { startScan(); });
}

// --- File: save and revert of the active form's record bar ---

namespace {
formbase::RecordBar* activeBar(MainWindow* w) {
  QWidget* form = w ? w->activeForm() : nullptr;
  return form ? form->findChild<formbase::RecordBar*>() : nullptr;
}
}  // namespace

void Application::updateFileMenu() {
  formbase::RecordBar* bar = activeBar(window_);
  const bool editing = bar && bar->EditMode && bar->table();
  for (QAction* a : window_->findChildren<QAction*>())
    if (a->objectName() == action::kSave || a->objectName() == action::kRevert) a->setEnabled(editing);
}

void Application::saveOrRevert(bool save) {
  formbase::RecordBar* bar = activeBar(window_);
  // Outside edit mode the same two buttons start an add or an edit, so without this test Save
  // would begin a new record.
  if (!bar || !bar->EditMode) return;
  // The bar's own buttons: Save is Add's edit-mode face, Revert is Edit's.
  (save ? bar->cmdAdd : bar->cmdEdit)->click();
}

// --- Edit ---

void Application::updateEditMenu() {
  // The flags start false, so with no text box focused the seven bars handled here are turned off.
  // A read-only box still allows Copy and Select All, which do not depend on `editable`.
  QWidget* box = focusedTextBox();
  bool editable = false, undo = false, redo = false, selected = false;
  if (auto* le = qobject_cast<QLineEdit*>(box)) {
    editable = !le->isReadOnly();
    undo = le->isUndoAvailable();
    redo = le->isRedoAvailable();
    selected = le->hasSelectedText();
  } else if (auto* te = qobject_cast<QTextEdit*>(box)) {
    editable = !te->isReadOnly();
    undo = te->document()->isUndoAvailable();
    redo = te->document()->isRedoAvailable();
    selected = te->textCursor().hasSelection();
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(box)) {
    editable = !pe->isReadOnly();
    undo = pe->document()->isUndoAvailable();
    redo = pe->document()->isRedoAvailable();
    selected = pe->textCursor().hasSelection();
  }
  for (QAction* a : window_->findChildren<QAction*>()) {
    const std::string id = a->objectName().toStdString();
    if (id == action::kUndo) a->setEnabled(editable && undo);
    else if (id == action::kRedo) a->setEnabled(editable && redo);
    else if (id == action::kCut || id == action::kClear) a->setEnabled(editable && selected);
    else if (id == action::kCopy) a->setEnabled(box && selected);
    else if (id == action::kPaste) a->setEnabled(editable);
    else if (id == action::kSelectAll) a->setEnabled(box != nullptr);
  }
}

void Application::editAction(const std::string& id) {
  QWidget* box = focusedTextBox();
  if (auto* le = qobject_cast<QLineEdit*>(box)) {
    // The read-only test is made again here because a shortcut can run an action without the menu
    // being opened. Clear also needs a selection: del() with none would delete the character after
    // the cursor.
    const bool ro = le->isReadOnly();
    if (id == action::kUndo && !ro) le->undo();
    else if (id == action::kRedo && !ro) le->redo();
    else if (id == action::kCut && !ro) le->cut();
    else if (id == action::kCopy) le->copy();
    else if (id == action::kPaste && !ro) le->paste();
    else if (id == action::kClear && !ro && le->hasSelectedText()) le->del();
    else if (id == action::kSelectAll) le->selectAll();
    return;
  }
  // One generic lambda serves both kinds of text box, which have the same method names but no
  // common base that declares them. Clear needs no selection test here, as removeSelectedText()
  // does nothing without one.
  auto textEdit = [&](auto* te) {
    const bool ro = te->isReadOnly();
    if (id == action::kUndo && !ro) te->undo();
    else if (id == action::kRedo && !ro) te->redo();
    else if (id == action::kCut && !ro) te->cut();
    else if (id == action::kCopy) te->copy();
    else if (id == action::kPaste && !ro) te->paste();
    else if (id == action::kClear && !ro) te->textCursor().removeSelectedText();
    else if (id == action::kSelectAll) te->selectAll();
  };
  if (auto* te = qobject_cast<QTextEdit*>(box)) textEdit(te);
  else if (auto* pe = qobject_cast<QPlainTextEdit*>(box)) textEdit(pe);
}

// --- Go: the active form's record bar ---

void Application::updateGoMenu() {
  formbase::RecordBarHost* host = formbase::recordBarHostOf(window_->activeForm());
  for (QAction* a : window_->findChildren<QAction*>()) {
    formbase::GoDirection d;
    if (directionOf(a->objectName().toStdString(), d)) a->setEnabled(host && host->canGo(d));
  }
}

void Application::goAction(const std::string& id) {
  formbase::GoDirection d;
  if (!directionOf(id, d)) return;
  // canGo() is asked here because the toolbar buttons are on for any form with a host.
  if (formbase::RecordBarHost* host = formbase::recordBarHostOf(window_->activeForm()); host && host->canGo(d))
    host->go(d);
}

// --- Favorites, Quick Start ---

void Application::addFavorite() {
  // The choices are made in the order of `entries`, so the chosen text's position is also the
  // index of its entry.
  const std::vector<ModuleEntry> entries = moduleEntries();
  QStringList choices;
  for (const ModuleEntry& e : entries) choices << QString::fromStdString(e.caption + "  (" + e.pad + ")");
  bool ok = false;
  const QString chosen = QInputDialog::getItem(window_, "Add to Favorites", "Favorite:", choices, 0, false, &ok);
  if (!ok) return;
  const auto index = choices.indexOf(chosen);
  if (index < 0) return;
  // Loaded from the file just before the change and compared by action id, so an entry is not
  // added twice even under another caption.
  std::vector<Favorite> favorites = loadFavorites(favoritesPath());
  const ModuleEntry& e = entries[size_t(index)];
  for (const Favorite& f : favorites)
    if (f.action == e.action) return;  // there already
  favorites.push_back({e.action, e.caption});
  saveFavorites(favoritesPath(), favorites);
  refreshFavorites();
}

void Application::clearFavorites() {
  saveFavorites(favoritesPath(), {});
  refreshFavorites();
}

void Application::openQuickStart() {
  // One Quick Start window is enough: an open one is refilled, to take in changed favourites, and
  // brought forward.
  for (QMdiSubWindow* sub : window_->workspace()->subWindowList())
    if (auto* qs = qobject_cast<AppFavoritepickerWindow*>(sub->widget())) {
      qs->refill();
      window_->workspace()->setActiveSubWindow(sub);
      return;
    }
  openForm(new AppFavoritepickerWindow(favoritesPath(), [this](const std::string& id, const std::string& caption) {
    runAction(id, caption);
  }));
}

// --- Tools > Error Logs ---

void Application::showErrorLog() {
  for (QMdiSubWindow* sub : window_->workspace()->subWindowList())
    if (auto* v = qobject_cast<AppErrorlogviewerWindow*>(sub->widget())) {
      v->reload();
      window_->workspace()->setActiveSubWindow(sub);
      return;
    }
  openForm(new AppErrorlogviewerWindow);
}

void Application::exportErrorLog() {
  const QString target = QFileDialog::getSaveFileName(window_, "Export Error Log",
                                                      QDir::current().filePath("errorlog.txt"),
                                                      "Text files (*.txt);;All files (*)");
  if (target.isEmpty()) return;
  errorLog().exportTo(target.toStdString());
}

void Application::purgeErrorLog() {
  if (!io_->askYesNo("Remove every entry from the error log?", "Error Logs", app_core::Icon::Question, true)) return;
  errorLog().purge();
  // An open viewer would otherwise go on showing the removed entries.
  for (QMdiSubWindow* sub : window_->workspace()->subWindowList())
    if (auto* v = qobject_cast<AppErrorlogviewerWindow*>(sub->widget())) v->reload();
}

// --- Help > About, System > Scan and Repair ---

void Application::showAbout() {
  AppAboutboxDialog box(fromBytes(trimRight(run().settings.text("cfcompany"))),
               fromBytes(trimBoth(run().settings.text(kWebSiteSetting))), window_);
  box.exec();
}

QString Application::scanProgram() const {
  return scanProgram_.isEmpty() ? QCoreApplication::applicationDirPath() + "/callward-scan" : scanProgram_;
}

void Application::startScan() {
  const std::string data = run().dataFolder();
  // The scan gets a full path: with "data/" under the current folder /srv/app this gives
  // /srv/app/data/, an absolute setting stays as it is, and an empty one means the current folder.
  const QString folder = data.empty() ? QDir::currentPath() : QDir::current().absoluteFilePath(fromBytes(data));
  // Hidden until the scan ends; then its report comes up as a window of the program.
  auto* report = new ScanReport(scanProgram(), folder, window_);
  report->hide();
  QString error;
  // On failure the report was never shown, so it is deleted here; `error` is a separate string and
  // still holds the reason for the log and the message.
  if (!report->start(false, &error)) {
    delete report;
    errorLog().record("Scan and Repair Data Files", error.toStdString());
    io_->message(("Scan and Repair Data Files could not be started: " + error).toStdString(), kCaption,
                 app_core::Icon::Stop);
    return;
  }
  // The connection ends after its first signal, so the report is opened as a form just once.
  connect(report, &ScanReport::finished, this, [this, report] { openForm(report); }, Qt::SingleShotConnection);
}

}  // namespace shell
