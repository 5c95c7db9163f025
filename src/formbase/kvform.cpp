// The entry-form base `kvform` (see kvform.h).
#include "formbase/kvform.h"

#include <filesystem>

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app_core/folder_paths.h"
#include "app_core/unusable_table.h"
#include "formbase/base_browse.h"
#include "app_core/repair_advice.h"
#include "formbase/form_io.h"
#include "formbase/form_widgets.h"
#include "formbase/resizable.h"
#include "formbase/roaddet.h"
#include "formbase/scroll_pane.h"
#include "formbase/status_line.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace formbase {

namespace {

// The table's file in the data folder; a file copied from another system may come in other
// letter case.
std::string locateTable(const std::string& folder, const std::string& file) {
  // The folder is searched without regard to case. If nothing matches, the plain path goes back,
  // so a missing file is left for session.open to deal with.
  const std::string path = app_core::inFolder(folder, file);
  const std::string found = xbase::findFileNoCase(xbase::folderOf(path), xbase::fileNameOf(path));
  return found.empty() ? path : found;
}

}  // namespace

// The key handler calls the virtual keyPress, so a subclass's override gets the keys too.
// Resizable2 is a plain pointer to an object reached through core_.
KvForm::KvForm(FormContext context, QWidget* parent) : QWidget(parent), context_(std::move(context)) {
  core_ = std::make_unique<FormCore>(this, context_, [this](QKeyEvent* e) { return keyPress(e); });
  Resizable2 = core_->resizable();
}

KvForm::KvForm(FormSpec spec, FormContext context, QWidget* parent) : KvForm(std::move(context), parent) {
  spec_ = std::move(spec);
  named();
}

// Runs in the FormSpec constructor and again from declare(), because declaration() may bring other
// names. Without a mainAlias the first table is the main one: tables "town", "road" give "town".
void KvForm::named() {
  if (spec_.mainAlias.empty() && !spec_.tables.empty()) spec_.mainAlias = spec_.tables.front().alias;
  setObjectName(QString::fromStdString(spec_.name));
  setWindowTitle(QString::fromStdString(spec_.caption));
}

// The virtual calls reach the subclass because load() runs after construction. declared_ is set
// first, so a load() repeated after a failed one keeps the FormSpec it has.
void KvForm::declare() {
  if (declared_) return;
  declared_ = true;
  spec_ = declaration();
  completeDeclaration(spec_);
  named();
}

// The core goes while this is still a whole KvForm. Widgets parented to the form are deleted
// later, by ~QWidget.
KvForm::~KvForm() { core_.reset(); }

xbase::Cursor* KvForm::mainTable() const { return core_->session().find(spec_.mainAlias); }

// An alias in unusable_ gives the reason recorded by openTables(); any other gets the plain "not
// open" text. Callers must expect null.
xbase::Cursor* KvForm::relatedTable(std::string_view alias) {
  if (xbase::Cursor* c = core_->session().find(alias)) return c;
  auto it = unusable_.find(std::string(alias));
  formbase::FormIo(this).message(
      QString::fromStdString(it != unusable_.end() ? it->second : "The table " + std::string(alias) + " is not open"),
      QStringLiteral(" "), app_core::Icon::Exclamation);
  return nullptr;
}

bool KvForm::tableUsable(std::string_view alias) const { return !unusable_.count(std::string(alias)); }

// Works in two passes: first every table is opened, then relations and filters are set, since a
// relation may name a child declared later in the list.
bool KvForm::openTables() {
  xbase::DataSession& session = core_->session();
  for (const TableSpec& t : spec_.tables) {
    // Its order and buffering stay as the caller set them; the second pass still applies this
    // form's relation and filter to it.
    if (session.has(t.alias)) continue;  // the caller's table, in the caller's session
    // Alias "town" with no file name gives "town.dbf".
    std::string file = t.file.empty() ? t.alias + ".dbf" : t.file;
    try {
      xbase::OpenOptions o;
      o.readOnly = t.readOnly;
      // A read-only table is opened unbuffered even when the FormSpec asks for buffering.
      o.buffering = t.buffered && !t.readOnly ? xbase::Buffering::Table : xbase::Buffering::None;
      o.lockWait = t.lockWait;
      xbase::Cursor& c = session.open(locateTable(context_.dataFolder, file), t.alias, o);
      if (!t.order.empty()) c.setOrder(t.order);
    } catch (const xbase::XbaseError& e) {
      // Only the main table is indispensable. setOrder can also throw, after the open has
      // succeeded, which is why a related table may have to be closed again here.
      if (t.alias != spec_.mainAlias) {
        // A related table blocks only the lookups and rules that need it (relatedTable).
        if (session.has(t.alias)) session.close(t.alias);
        unusable_[t.alias] = app_core::unusableTableText(
            file, e.what(), e.code() == xbase::ErrorCode::Corrupt || e.code() == xbase::ErrorCode::Io);
        continue;
      }
      formbase::FormIo(this).message(
          QStringLiteral("The table %1 could not be opened.\n\n%2")
              .arg(QString::fromStdString(file), QString::fromStdString(app_core::engineErrorText(e))),
          QStringLiteral(" "), app_core::Icon::Stop);
      return false;
    }
  }
  // Relations and filters before the first positioning, so the first record shown has its
  // children and passes the filter.
  for (const TableSpec& t : spec_.tables) {
    xbase::Cursor* c = session.find(t.alias);
    if (!c) continue;
    // A child that failed to open just loses its relation. One that is neither open nor in
    // unusable_ was not among the declared tables, and that stops the load.
    if (!t.relationChild.empty() && !unusable_.count(t.relationChild)) {
      xbase::Cursor* child = session.find(t.relationChild);
      if (!child) {
        formbase::FormIo(this).message(
            QStringLiteral("The table %1 is not open for the relation of %2.")
                .arg(QString::fromStdString(t.relationChild), QString::fromStdString(t.alias)),
            QStringLiteral(" "), app_core::Icon::Stop);
        return false;
      }
      c->setRelation(child, t.relationKey);
    }
    // The FormSpec holds a function that makes the filter; it is called here, at load, and its
    // result is handed to the cursor.
    if (t.filter) c->setFilter(t.filter());
  }
  if (!spec_.mainAlias.empty() && session.has(spec_.mainAlias)) session.select(spec_.mainAlias);
  return true;
}

// Page 0 means a form without a page frame; framed pages count from 1. The whole field list is
// passed each time, with the page number to pick by.
void KvForm::buildPage(int page, QWidget* container) { core_->fields().build(spec_.fields, page, container, spec_.widgets); }

void KvForm::build() {
  auto* box = new QVBoxLayout(this);
  Label1 = headingLabel(spec_.heading, this);
  Label1->setVisible(!spec_.heading.empty());
  box->addWidget(Label1);

  if (spec_.pages.empty()) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("Page1"));
    buildPage(0, page);
    box->addWidget(scrolling(page, this), 1);
  } else {
    frame_ = new QTabWidget(this);
    frame_->setObjectName(QStringLiteral("kvframe1"));
    for (size_t i = 0; i < spec_.pages.size(); ++i) {
      auto* page = new QWidget(frame_);
      page->setObjectName(QStringLiteral("Page%1").arg(i + 1));
      buildPage(static_cast<int>(i + 1), page);
      frame_->addTab(scrolling(page, frame_), QString::fromStdString(spec_.pages[i].caption));
    }
    // firstPage counts from 1 and is clamped to the pages there are: with 3 pages, 5 gives index 2
    // (the third page) and 0 gives index 0.
    frame_->setCurrentIndex(std::clamp(spec_.firstPage - 1, 0, static_cast<int>(spec_.pages.size()) - 1));
    // Set after the first page is chosen and before the signal is connected, so opening the form
    // runs no page hooks.
    shownPage_ = activePage();
    connect(frame_, &QTabWidget::currentChanged, this, [this](int index) { pageTurned(index); });
    box->addWidget(frame_, 1);
  }

  buildButtons(box);
  if (spec_.recordBar) {
    std::vector<std::string> others;
    for (const TableSpec& t : spec_.tables)
      if (t.alias != spec_.mainAlias) others.push_back(t.alias);
    bar_ = new RecordBar(this, &core_->session(), spec_.mainAlias, this);
    bar_->setTables(std::move(others));
    box->addWidget(bar_);
    // When the focus moves into the bar, the main table becomes the selected one again, whatever a
    // grid or related table had selected before.
    if (spec_.barSelectsMain)
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && bar_->isAncestorOf(now) && session().has(spec_.mainAlias)) session().select(spec_.mainAlias);
      });
  }
  addStatusLine(this);
}

// index counts from 0 and pages from 1: turning from page 2 to index 0 gives from 2, to 1.
// shownPage_ is updated before the hooks run, so a hook that turns the page itself starts from the
// right one.
void KvForm::pageTurned(int index) {
  const int from = shownPage_, to = index + 1;
  shownPage_ = to;
  // Null for a number outside the pages, such as the 0 that comes from index -1 when no tab is
  // current.
  auto page = [this](int n) -> const PageSpec* {
    return n >= 1 && n <= static_cast<int>(spec_.pages.size()) ? &spec_.pages[n - 1] : nullptr;
  };
  if (from == to) return;
  if (const PageSpec* p = page(from)) runHook(p->left);
  if (const PageSpec* p = page(to)) runHook(p->entered);
}

void KvForm::buildButtons(QVBoxLayout* box) {
  if (spec_.buttons.empty()) return;
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (const ButtonSpec& b : spec_.buttons) {
    QPushButton* button = rowButton(this, row, b.name.c_str(), QString::fromStdString(b.caption));
    if (b.clicked) connect(button, &QPushButton::clicked, this, b.clicked);
  }
  box->addLayout(row);
}

// The order matters: the declaration names the tables, and the tables must be open before boxes
// are built on them. built_ is set only on success, so a failed load() may be tried again, while a
// repeated good one does nothing.
bool KvForm::load() {
  if (built_) return true;
  declare();
  if (!openTables()) return false;
  build();
  built_ = true;
  if (bar_) {
    // This is the bar's own navigate, not the form's, so afterNavigate does not run during the
    // load; enter() does the refresh.
    bar_->navigate("TOP");
    enter(Mode::View);
  } else {
    enter(Mode::Edit);  // a form without a record bar is always being edited
  }
  return true;
}

bool KvForm::runModal() {
  if (!load()) return false;
  // Changing the window flags hides a widget, so this comes before show().
  setWindowFlags(windowFlags() | Qt::Window | Qt::WindowStaysOnTopHint);
  setWindowModality(Qt::ApplicationModal);
  // The form may be deleted while the loop runs, for instance on close. The QPointer then turns
  // null and ends the loop, and no member is touched afterwards.
  QPointer<KvForm> self(this);
  show();
  raise();
  activateWindow();
  QEventLoop loop;
  while (self && isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
  return true;
}

// mode_ and the bar's flags are set before the refreshes that depend on them. Add sets both
// EditMode and AddMode, Edit only EditMode, View neither.
void KvForm::enter(Mode mode) {
  mode_ = mode;
  if (bar_) {
    bar_->EditMode = mode != Mode::View;
    bar_->AddMode = mode == Mode::Add;
    bar_->ButtonRefresh();
    bar_->NavRefresh();
  }
  refreshForm();
}

void KvForm::refreshForm() {
  core_->fields().setEditable(editing());
  core_->fields().loadAll();
  // Grids are not part of the field panel, so they are looked up among all descendants, on every
  // page.
  for (RoadDet* grid : findChildren<RoadDet*>()) {
    grid->setEditable(editing());
    grid->refreshRows();
  }
  if (frame_)
    for (size_t i = 0; i < spec_.pages.size() && static_cast<int>(i) < frame_->count(); ++i)
      if (spec_.pages[i].captionRule)
        frame_->setTabText(static_cast<int>(i), QString::fromStdString(spec_.pages[i].captionRule()));
}

int KvForm::pageCount() const { return frame_ ? frame_->count() : 0; }

QString KvForm::pageCaption(int page) const { return frame_ ? frame_->tabText(page - 1) : QString(); }

void KvForm::setPageCaption(int page, const QString& caption) {
  if (frame_ && page >= 1 && page <= frame_->count()) frame_->setTabText(page - 1, caption);
}

int KvForm::activePage() const { return frame_ ? frame_->currentIndex() + 1 : 0; }

void KvForm::showPage(int page) {
  if (frame_ && page >= 1 && page <= frame_->count()) frame_->setCurrentIndex(page - 1);
}

// A tab holds what scrolling() returned, so a box is normally found as a descendant of the tab's
// widget rather than by equality.
int KvForm::pageOf(const QWidget* w) const {
  if (frame_ && w)
    for (int i = 0; i < frame_->count(); ++i)
      if (frame_->widget(i) == w || frame_->widget(i)->isAncestorOf(w)) return i + 1;
  return 0;
}

// With no main table or at its end there is nothing to read, and the result is true without a
// refresh.
bool KvForm::showStoredRecord() {
  xbase::Cursor* c = mainTable();
  if (!c || c->eof()) return true;
  // Going to the record again would put unsaved changes at risk, so a table with pending changes
  // is only redisplayed. A failed read is reported, and the refresh still follows.
  if (!c->hasPendingChanges()) {
    try {
      c->gotoRecord(c->recno());  // a shared table's record is read from the disk
    } catch (const xbase::XbaseError& e) {
      formbase::FormIo(this).message(QString::fromStdString(app_core::engineErrorText(e)), QStringLiteral(" "),
                                     app_core::Icon::Exclamation);
    }
  }
  refreshForm();
  if (!c->deleted() || c->showDeleted()) return true;
  formbase::FormIo(this).message(QStringLiteral("This record was deleted at another workstation."), QStringLiteral(" "),
                                 app_core::Icon::Exclamation);
  return false;
}

void showStoredRecords() {
  for (QWidget* w : QApplication::allWidgets())
    if (auto* form = qobject_cast<KvForm*>(w); form && !form->editing() && form->mainTable()) form->showStoredRecord();
}

// With a bar, its Browse button tells whether the form is being edited; without one, the mode
// does, which load() sets to Edit.
bool KvForm::popupKeysAllowed() const { return bar_ ? !bar_->cmdBrowse->isEnabled() : editing(); }

// --- the bar's steps ---

bool KvForm::add() {
  runHook(spec_.hooks.beforeAdd);
  if (!bar_->AddRec()) {
    runHook(spec_.hooks.addRefused);
    refreshForm();
    return false;
  }
  if (!prepareNewRecord()) {
    revert();  // the appended record goes, and the record shown before comes back
    return false;
  }
  // Both flags are cleared before enter() refreshes the navigation.
  bar_->TopFile = false;
  bar_->EndFile = false;
  enter(Mode::Add);
  positioncursor();
  return true;
}

bool KvForm::save() {
  // What is typed in the focused box goes into the buffer first.
  if (!core_->fields().storeAll()) return false;
  // The hook runs after storeAll(), so it sees what was just typed. A refusal leaves the form in
  // its mode with the buffer untouched.
  if (!hookAllows(spec_.hooks.beforeSave)) return false;
  if (!bar_->UpdateRows()) {
    refreshForm();  // the pending changes are still in the buffer and stay on the form
    return false;
  }
  bar_->TopFile = false;
  enter(Mode::View);
  runHook(spec_.hooks.afterSave);
  return true;
}

bool KvForm::edit() {
  xbase::Cursor* c = mainTable();
  if (!c || c->eof()) return false;  // no record to edit
  const TableSpec* t = nullptr;
  for (const TableSpec& s : spec_.tables)
    if (s.alias == spec_.mainAlias) t = &s;
  if (t && t->readOnly) {
    formbase::FormIo(this).message(
        QStringLiteral("You cannot edit because the view(s) selected does not send updates."));
    return false;
  }
  // The clerk edits what is stored now, not what was read when the record was first shown.
  if (!showStoredRecord()) return false;
  if (!hookAllows(spec_.hooks.beforeEdit)) return false;
  // revert() comes back to this alias and record, so they are noted after every refusal is past
  // and before the mode changes.
  bar_->OldAlias = spec_.mainAlias;
  bar_->OldRec = c->recno();
  enter(Mode::Edit);
  positioncursor();
  return true;
}

void KvForm::revert() {
  // Every buffered table of the form, all records of each.
  std::vector<std::string> aliases{spec_.mainAlias};
  if (!bar_->GridAlias.empty()) aliases.push_back(bar_->GridAlias);
  for (const auto& a : bar_->tables()) aliases.push_back(a);
  xbase::DataSession& session = core_->session();
  // In a session of its own the form may revert everything. In the caller's session only this
  // form's tables are reverted, so pending changes in the caller's other tables survive.
  if (core_->ownsSession()) {
    session.revertAll();
  } else {
    for (const auto& a : aliases)
      if (xbase::Cursor* c = session.find(a); c && c->buffering() != xbase::Buffering::None) c->revert();
  }
  // OldRec decides where the form lands. With 120 records left, 57 returns to record 57, while 121
  // or 0 goes to the first.
  std::string alias = bar_->OldAlias.empty() ? spec_.mainAlias : bar_->OldAlias;
  if (xbase::Cursor* c = session.find(alias)) {
    session.select(alias);
    // A record that the revert removed lies beyond the end: go to the first record.
    if (bar_->OldRec > c->recordCount() || bar_->OldRec == 0) c->first();
    else c->gotoRecord(bar_->OldRec);
  }
  enter(Mode::View);
  runHook(spec_.hooks.afterRevert);
}

void KvForm::browsePattern() {
  xbase::Cursor* c = mainTable();
  if (!c) return;
  // Noted before beforeBrowse, since the hook or the browse may move the table; Esc brings this
  // record back if the number is still within the table.
  uint32_t remembered = c->recno();
  runHook(spec_.hooks.beforeBrowse);
  bool chosen = openBrowse();
  if (!chosen) {
    if (remembered >= 1 && remembered <= c->recordCount()) c->gotoRecord(remembered);
    bar_->ButtonRefresh();
    bar_->NavRefresh();
    refreshForm();
    return;
  }
  if (!c->eof()) {
    // Edit and at once Save: the chosen record in view mode, with what the browse changed.
    cmdEditClick();
    // edit() can refuse, leaving view mode, where cmdAddClick would append a new record instead of
    // saving. Hence the test.
    if (bar_->EditMode) cmdAddClick();
  } else {
    // The browse left the table at its end: a new record.
    c->clearFilter();
    cmdAddClick();
  }
}

// Offers the main table's declared fields as columns, without memo fields and fields of other
// tables.
bool KvForm::openBrowse() {
  xbase::Cursor* c = mainTable();
  if (!c) return false;
  std::vector<BrowseColumn> columns;
  for (const FieldSpec& f : spec_.fields) {
    Binding b = Binding::parse(f.binding);
    const xbase::FieldDef* def = c->schema().find(b.name);
    if (b.alias != spec_.mainAlias || !def || xbase::isMemoType(def->type)) continue;
    // The label loses its trailing colons and blanks: "Name: " becomes "Name". A label with
    // nothing left falls back to the field name.
    std::string heading = f.label;
    while (!heading.empty() && (heading.back() == ':' || heading.back() == ' ')) heading.pop_back();
    columns.push_back({b.name, heading.empty() ? b.name : heading});
  }
  BaseBrowse browse(*c, std::move(columns), windowTitle(), this);
  return browse.run();
}

// --- the buttons ---

void KvForm::cmdAddClick() {
  if (bar_->EditMode) save();
  else add();
}

void KvForm::cmdEditClick() {
  if (bar_->EditMode) revert();
  else edit();
}

void KvForm::cmdBrowseClick() {
  if (!bar_->EditMode) browsePattern();
}

// The refresh and the hook follow even when the bar reports false; the caller gets the bar's
// answer.
bool KvForm::navigate(std::string_view direction) {
  bool ok = bar_->navigate(direction);
  bar_->ButtonRefresh();
  refreshForm();
  runHook(spec_.hooks.afterNavigate);
  return ok;
}

bool KvForm::canGo(GoDirection d) const {
  if (!bar_) return false;
  switch (d) {
    case GoDirection::First: return bar_->cmdFirst->isEnabled();
    case GoDirection::Previous: return bar_->cmdPrev->isEnabled();
    case GoDirection::Next: return bar_->cmdNext->isEnabled();
    case GoDirection::Last: return bar_->cmdLast->isEnabled();
  }
  return false;
}

// Clicking the bar's button gives the menu the same path as the mouse. canGo() also covers a form
// without a bar, so bar_ is not null below.
void KvForm::go(GoDirection d) {
  if (!canGo(d)) return;
  switch (d) {
    case GoDirection::First: bar_->cmdFirst->click(); break;
    case GoDirection::Previous: bar_->cmdPrev->click(); break;
    case GoDirection::Next: bar_->cmdNext->click(); break;
    case GoDirection::Last: bar_->cmdLast->click(); break;
  }
}

// --- keys ---

void KvForm::positioncursor() {
  BoundControl* first = core_->fields().firstEditable();
  if (!first) return;
  // The page is turned first, because a box on a hidden page cannot take the focus at once. Page 0
  // means the box is on no page.
  if (int page = pageOf(first->widget())) showPage(page);
  first->widget()->setFocus(Qt::OtherFocusReason);
}

void KvForm::dispatchPopup(const std::string& binding, PopupKey key) {
  const std::string& dispatcher = key == PopupKey::F6 ? spec_.dispatcher2 : spec_.dispatcher;
  if (dispatcher.empty())
    formbase::FormIo(this).show(QStringLiteral("Popup selection is not available for this field"));
  else
    core_->runDispatcher(dispatcher, binding);
}

bool KvForm::keyPress(QKeyEvent* e) {
  PopupKey key;
  if (!popupKeyOf(*e, key)) return false;
  // Without a second pop-up, F6 is left to the focused control. A key taken here is consumed even
  // in view mode, where popupKey() ignores it.
  if (key == PopupKey::F6 && !spec_.secondPopup && spec_.dispatcher2.empty()) return false;
  popupKey(key);
  return true;
}

void KvForm::popupKey(PopupKey key) {
  if (!popupKeysAllowed()) return;  // view mode: ignored, no message
  // The core calls back into the virtual dispatchPopup, so a subclass's own dispatcher is used;
  // the boxes are refreshed only when popup() returns true.
  if (core_->popup(
          key, spec_.textBoxTest, [this](const std::string& b, PopupKey k) { dispatchPopup(b, k); },
          spec_.boundControlTest))
    refreshForm();
}

void KvForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  core_->shown(spec_.normalOnActivate);
  // Runs at each show event, not just the first, so the hook must bear repetition.
  runHook(spec_.hooks.shown);
}

void KvForm::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  // Activation changes arrive both when the window gains and when it loses activation; the core
  // hears of both, the hook only of the gain.
  if (e->type() != QEvent::ActivationChange) return;
  core_->activationChanged(spec_.normalOnActivate);
  if (isActiveWindow()) runHook(spec_.hooks.activated);
}

void KvForm::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Resizable2->AdjustControls();
}

void KvForm::setKeepedit(bool keep) {
  // set() fails while the variable does not exist yet, and then it is declared with the value.
  if (!variables().set("keepedit", xbase::Value::boolean(keep))) variables().declare("keepedit", xbase::Value::boolean(keep));
}

bool KvForm::keepedit() {
  // A variable never declared reads as false.
  auto v = variables().get("keepedit");
  return v && v->logical;
}

}  // namespace formbase
