// The System Variables form: Confirm and Abort, the Data Location rule, the Last Log Number
// check, the counters under their lock, the sort order, the markers and the pop-up key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "support/qt/ui_helpers.h"
#include "lookups/ui/picker_window.h"
#include "platform/key_stuffing.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "shell/startup.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"
#include "xbase/cursor.h"

namespace {

using shell::SysvarfForm;

// Opens the form through the main window's action, as the menu does, and judges Confirm and Abort
// mostly by what is then on disk. SetUp writes the settings and both tables, loads the run from
// them and only then builds the application, because the form works on that run. The helpers
// reread the settings file and the counter table at each call, so they show what was written and
// not what the form holds. A form that was confirmed or aborted is finished with; each further
// step opens a new one.
class SystemVariablesForm : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    writeFile("control",
              "cfi C \"data/\"\n"
              "cfb C \"old/\"\n"
              "cfcompany C \"TEST COUNTY ROADS\"\n"
              "cfcity C \"NORTHFIELD          \"\n"
              "cfinvloc C \"BIN 4\"\n");
    makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-00017"}});
    makeOneRecordTable("data", "zlogopt", {{"sortby", "Log Number"}});
    shell::loadRunSettings();
    auto* window = new shell::MainWindow;
    // The application is put together by hand under a lock name of its own, so neither the
    // password gate nor the splash comes into play.
    app_ = std::make_unique<shell::Application>(window, shell::InstanceLock::acquire("", "LOCKtest.dbf"));
    app_->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Taken after the load and the showing of the window, so any later difference comes from the
    // form.
    original_ = readFile("control");
  }
  void TearDown() override {
    app_.reset();
    ProgramFolder::TearDown();
  }

  // Visibility picks out the open form, because a closed one may still be among the window's
  // children. Returns null after recording a failure, so a caller checks the pointer before using
  // it.
  SysvarfForm* open() {
    app_->runAction("sysvarf", "System Variables");
    for (SysvarfForm* form : app_->mainWindow()->findChildren<SysvarfForm*>())
      if (form->isVisible()) return form;
    ADD_FAILURE() << "the form did not open";
    return nullptr;
  }
  // Gives null when the binding belongs to another kind of control.
  static QLineEdit* box(SysvarfForm* f, const char* binding) { return qobject_cast<QLineEdit*>(f->control(binding)); }
  static QComboBox* list(SysvarfForm* f, const char* binding) { return qobject_cast<QComboBox*>(f->control(binding)); }
  // Clears and fills the box by key events, as a user would, so validators and edit signals take
  // part; setText would pass them by. An empty text leaves the box empty.
  static void type(QLineEdit* b, const QString& text) {
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Delete);
    QTest::keyClicks(b, text);
  }
  bool formOpen() const {
    for (SysvarfForm* f : app_->mainWindow()->findChildren<SysvarfForm*>())
      if (f->isVisible()) return true;
    return false;
  }
  shell::Settings saved() const { return shell::Settings::load("control").settings; }
  // The parameter hides the inherited function of the same name, hence the qualified call. The
  // blanks that pad the table field are cut off.
  static std::string counter(const char* field) { return xbase::rtrim(shelltest::ProgramFolder::field("data/znumber.dbf", field)); }
  // Another workstation gives the next number meanwhile.
  static void otherWorkstationSets(const char* field, const std::string& value) {
    // The callback ignores the number it is given and returns the wanted one, so the change takes
    // the counter's own update path.
    xbase::advanceCounter("data/znumber.dbf", field,
                          [&](const xbase::Value&) { return std::optional(xbase::Value::character(value)); });
  }

  std::unique_ptr<shell::Application> app_;
  std::string original_;
};

// One typed folder goes into every folder setting, even cfb, which had a value of its own
// ("old/"). "/srv/roads" gains its closing separator before the question is put, so the box
// already names "/srv/roads/".
TEST_F(SystemVariablesForm, ConfirmStoresTheFolderWithItsSeparatorAndKeepsUnknownSettings) {
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  type(box(f, "mcfi1"), "/srv/roads");
  uitest::BoxRecorder yes(QMessageBox::Yes);  // a folder that is not there is saved only when asked for
  QTest::keyClick(f, Qt::Key_C, Qt::AltModifier);  // Confirm's access key
  // The access key takes effect through events, so the close is waited for.
  ASSERT_TRUE(uitest::pumpUntil([&] { return !formOpen(); }, 3000));
  ASSERT_EQ(yes.seen.size(), 1u);
  EXPECT_EQ(yes.seen[0].text, "The Data Location /srv/roads/ does not exist. Save it all the same?");
  EXPECT_EQ(yes.seen[0].title, "System Variables");
  EXPECT_EQ(yes.seen[0].icon, QMessageBox::Question);
  const shell::Settings s = saved();
  for (const std::string& name : shell::folderSettings()) EXPECT_EQ(s.text(name), "/srv/roads/") << name;
  EXPECT_EQ(s.text("cfinvloc"), "BIN 4");
  EXPECT_EQ(s.text("cfcompany"), "TEST COUNTY ROADS");
  EXPECT_EQ(s.text("cfcity"), "NORTHFIELD          ");
  // This one was not in the file at all: Confirm writes the 30 blanks the load gave it.
  EXPECT_EQ(s.text("cfuser"), std::string(30, ' '));
  EXPECT_EQ(s.text("cfmatp"), "   ");  // no choice made
  EXPECT_EQ(shell::run().settings.text("cfi"), "/srv/roads/");  // in force for the run
  // ALT+S has opened the System menu again.
  QMenu* system = app_->mainWindow()->findChild<QMenu*>("system");
  EXPECT_TRUE(uitest::pumpUntil([&] { return system->isVisible(); }, 3000));
  // An open menu would keep taking the keyboard and mouse input.
  system->hide();
}

// A path that already ends in a slash or backslash is stored as typed, and an empty one stays
// empty without a separator.
TEST_F(SystemVariablesForm, DataLocationKeepsItsCaseAndIsRefusedRatherThanCut) {
  struct Case {
    QString typed;
    bool saved;
    std::string stored;
  };
  // 5 characters and 40 more make exactly 45, the longest that fits; only the added separator goes
  // over.
  const QString full45 = "/srv/" + QString(40, 'R');
  const std::vector<Case> cases = {
      {"C:\\KBR\\Data\\", true, "C:\\KBR\\Data\\"},
      {"Roads/Data/", true, "Roads/Data/"},
      {"", true, ""},
      {full45, false, ""},  // 45 typed: the separator would make 46
  };
  for (const Case& c : cases) {
    SysvarfForm* f = open();
    ASSERT_NE(f, nullptr);
    type(box(f, "mcfi1"), c.typed);
    uitest::MessageRecorder messages;
    // Answers Yes to the question about a folder that does not exist, which would otherwise hold
    // up Confirm.
    uitest::BoxRecorder yes(QMessageBox::Yes);
    f->confirm();
    if (c.saved) {
      EXPECT_FALSE(formOpen()) << c.typed.toStdString();
      EXPECT_EQ(saved().text("cfi"), c.stored) << c.typed.toStdString();
      EXPECT_TRUE(messages.shown.empty());
    } else {
      EXPECT_TRUE(formOpen());
      EXPECT_EQ(messages.shown, (std::vector<QString>{"Data Location must fit in 45 characters"}));
      EXPECT_EQ(box(f, "mcfi1")->text(), full45);  // what was typed stays
      EXPECT_EQ(QApplication::focusWidget(), box(f, "mcfi1"));
      // The refused form is still open and has to go before the next case opens its own.
      f->abort();
    }
    // Lets posted events run, among them deferred deletions, before another form is opened.
    QTest::qWait(5);
  }
}

// Each bad value is tried on two paths: leaving the box with Tab, and Confirm while the value
// still stands. Zero, letters, nothing and a negative number all get the same message.
TEST_F(SystemVariablesForm, LastLogNumberMustBeAboveZero) {
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  QLineEdit* logno = box(f, "znumber.logno");
  EXPECT_EQ(logno->text(), "0000000100");
  for (const QString& bad : {QString("0000000000"), QString("ABC"), QString(""), QString("-5")}) {
    uitest::MessageRecorder messages;
    type(logno, bad);
    QTest::keyClick(logno, Qt::Key_Tab);
    ASSERT_TRUE(uitest::pumpUntil([&] { return !messages.shown.empty(); }, 2000)) << bad.toStdString();
    EXPECT_EQ(messages.shown, (std::vector<QString>{"Log Number must be larger than ZERO"}));
    // The focus comes back to the box only as events run, so it is waited for.
    EXPECT_TRUE(uitest::pumpUntil([&] { return QApplication::focusWidget() == logno; }, 2000));
    // Emptied so that the next check sees Confirm's message alone.
    messages.shown.clear();
    f->confirm();  // Confirm refuses it too
    EXPECT_EQ(messages.shown, (std::vector<QString>{"Log Number must be larger than ZERO"}));
    EXPECT_TRUE(formOpen());
  }
  // Four refused Confirms have written neither the settings nor the counter.
  EXPECT_EQ(readFile("control"), original_);
  EXPECT_EQ(counter("logno"), "0000000100");
  // A number above zero passes without a word.
  uitest::MessageRecorder messages;
  type(logno, "0000000500");
  QTest::keyClick(logno, Qt::Key_Tab);
  // Leaves time for a late message, since its absence is what is checked.
  QTest::qWait(20);
  EXPECT_TRUE(messages.shown.empty());
  f->confirm();
  EXPECT_FALSE(formOpen());
  EXPECT_EQ(counter("logno"), "0000000500");
  EXPECT_EQ(counter("lstwonum"), "WO-00017");
}

// The form compares each counter with what it read on opening. In the first half only the work
// order number was typed, so the log number 101 set elsewhere stays. In the second half both sides
// changed the log number: the form read 101, 900 was typed, and the table now holds 102. The
// table's number wins and the user is told.
TEST_F(SystemVariablesForm, OnlyChangedCountersAreWrittenAndAnotherWorkstationsNumberIsKept) {
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  type(box(f, "znumber.lstwonum"), "WO-00500");
  otherWorkstationSets("logno", "0000000101");  // a call numbered elsewhere meanwhile
  {
    uitest::BoxRecorder boxes;
    f->confirm();
    EXPECT_TRUE(boxes.seen.empty());
  }
  EXPECT_EQ(counter("logno"), "0000000101");  // not put back to what the form read
  EXPECT_EQ(counter("lstwonum"), "WO-00500");

  f = open();
  ASSERT_NE(f, nullptr);
  // The new form has read the table again, so 101 is now the value a change is measured against.
  EXPECT_EQ(box(f, "znumber.logno")->text(), "0000000101");
  type(box(f, "znumber.logno"), "0000000900");
  otherWorkstationSets("logno", "0000000102");
  uitest::BoxRecorder boxes;
  f->confirm();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_TRUE(boxes.seen[0].text.startsWith("Last Log Number was changed by another workstation to 0000000102"))
      << boxes.seen[0].text.toStdString();
  EXPECT_EQ(counter("logno"), "0000000102");
  EXPECT_FALSE(formOpen());  // the rest was saved
}

// Boxes bound to an mcf name edit a copy that Abort throws away. The address and phone boxes
// change the run's settings themselves, so their edits outlast Abort in memory, while the settings
// file stays as it was.
TEST_F(SystemVariablesForm, AbortDropsCopiesAndCountersButKeepsTheOwnersAddress) {
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  type(box(f, "mcfi1"), "/elsewhere");
  type(box(f, "znumber.logno"), "0000000777");
  type(box(f, "cfaddr1"), "200 County Road 5");
  type(box(f, "cfphone"), "555-100-2000 ext");
  QTest::keyClick(f, Qt::Key_A, Qt::AltModifier);
  ASSERT_TRUE(uitest::pumpUntil([&] { return !formOpen(); }, 3000));
  // Byte for byte the same, so the kept address has not reached the disk either.
  EXPECT_EQ(readFile("control"), original_);
  EXPECT_EQ(counter("logno"), "0000000100");
  EXPECT_EQ(shell::run().settings.text("cfi"), "data/");
  EXPECT_EQ(shell::run().settings.text("cfaddr1"), "200 County Road 5");
  EXPECT_EQ(shell::run().settings.text("cfphone"), "555-100-2000 EXT");  // upper case as typed
}

// The choice is in the table before any Confirm, which is why Abort cannot take it back.
TEST_F(SystemVariablesForm, SortOrderIsWrittenAsSoonAsChosen) {
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  QComboBox* sort = list(f, "zlogopt.sortby");
  ASSERT_EQ(sort->count(), 18);
  EXPECT_EQ(sort->itemText(0), "Company Name");
  EXPECT_EQ(sort->itemText(17), "Date Completed");
  EXPECT_EQ(sort->currentText(), "Log Number");
  const int road = sort->findText("Road Name");
  sort->setCurrentIndex(road);
  // Qt emits activated only for a choice made by the user, and setCurrentIndex is not one, so the
  // signal is sent by hand.
  emit sort->activated(road);
  EXPECT_EQ(xbase::rtrim(field("data/zlogopt.dbf", "sortby")), "Road Name");
  f->abort();  // survives an Abort
  EXPECT_EQ(xbase::rtrim(field("data/zlogopt.dbf", "sortby")), "Road Name");
}

// A marker is a file whose presence is the setting: maxk.mrk for the maximized window,
// capslock.mrk for the capitals. Three Confirms follow each other, and each new form reads the
// markers the last one left.
TEST_F(SystemVariablesForm, MarkersComeFromTheTemplateAndGoWhenSwitchedOff) {
  writeFile("data/mrkcopy.mrk", "TEMPLATE");
  writeFile("maxk.mrk", "OLD");
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(list(f, "windowSize")->currentText(), "Maximized");
  EXPECT_EQ(list(f, "capsLock")->currentText(), "No");
  EXPECT_EQ(list(f, "mcfmatp")->currentIndex(), -1);  // never chosen
  // Index 0 is the switched-on choice in both lists, index 1 the other.
  list(f, "capsLock")->setCurrentIndex(0);
  f->confirm();
  // Copying the template over it would have left "TEMPLATE" here.
  EXPECT_EQ(readFile("maxk.mrk"), "OLD");  // there already: untouched
  EXPECT_EQ(readFile("capslock.mrk"), "TEMPLATE");

  f = open();
  EXPECT_EQ(list(f, "capsLock")->currentText(), "Yes");
  list(f, "windowSize")->setCurrentIndex(1);
  list(f, "capsLock")->setCurrentIndex(1);
  f->confirm();
  EXPECT_FALSE(std::filesystem::exists("maxk.mrk"));
  EXPECT_FALSE(std::filesystem::exists("capslock.mrk"));

  // Switching on must work without a template too; the marker is then made with no content.
  std::filesystem::remove("data/mrkcopy.mrk");  // no template: an empty marker
  f = open();
  list(f, "windowSize")->setCurrentIndex(0);
  f->confirm();
  ASSERT_TRUE(std::filesystem::exists("maxk.mrk"));
  EXPECT_EQ(std::filesystem::file_size("maxk.mrk"), 0u);
}

TEST_F(SystemVariablesForm, PopupKeyPicksAUserIntoTheUserBoxAndElsewhereSaysNotAvailable) {
  makeOneRecordTable("data", "zuser", {{"id", "JDOE"}, {"lastname", "DOE"}});
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(platform::f10MapsToF5());  // opening the form made the mapping
  // The user picker's window, answered from inside its modal loop with a double click on its row.
  std::string picker;
  // A local timer, so it stops with the test and its references to local variables stay valid.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* p = qobject_cast<lookups::PickerWindow*>(w);
      // The recorded name doubles as a flag: once it is set, later ticks leave the windows alone.
      if (!p || !p->isVisible() || !picker.empty()) continue;
      // Noted before the clicks, because the double click closes the picker.
      picker = p->objectName().toStdString();
      const QModelIndex row = p->list()->model()->index(0, 0);
      // visualRect is in the viewport's coordinates, so the clicks go to the viewport and not to
      // the list itself.
      const QPoint at = p->list()->visualRect(row).center();
      QTest::mouseClick(p->list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseDClick(p->list()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }
  });
  // Running before the key is pressed, since the picker's modal loop holds up the test code until
  // it is answered.
  watch.start(10);
  uitest::MessageRecorder messages;
  box(f, "mcfuser")->setFocus();
  QTest::keyClick(box(f, "mcfuser"), Qt::Key_F10);
  // The picked id arrives only after the remapped key, the picker and its closing have gone
  // through the event loop.
  ASSERT_TRUE(uitest::pumpUntil([&] { return box(f, "mcfuser")->text() == "JDOE"; }, 2000));
  EXPECT_EQ(picker, "getzuser");
  EXPECT_TRUE(messages.shown.empty());

  // The city box has no picker, so the same key gives a message and leaves the text alone.
  box(f, "mcfcity")->setFocus();
  QTest::keyClick(box(f, "mcfcity"), Qt::Key_F10);
  ASSERT_TRUE(uitest::pumpUntil([&] { return !messages.shown.empty(); }, 2000));
  EXPECT_EQ(messages.shown.back(), "Popup selection is not available for this field");
  EXPECT_EQ(box(f, "mcfcity")->text(), "NORTHFIELD");  // nothing changed
}

// Losing the counters disables their box but must not keep the user from correcting the Data
// Location.
TEST_F(SystemVariablesForm, MissingCounterTableLeavesTheSettingsEditable) {
  // Removed after SetUp has loaded the run, so the form is the first to miss it.
  std::filesystem::remove("data/znumber.dbf");
  // Yes serves two boxes: the notice about the table, and later the question about a folder that
  // does not exist.
  uitest::BoxRecorder boxes(QMessageBox::Yes);
  SysvarfForm* f = open();
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(box(f, "znumber.logno")->isEnabled());
  // The missing table is named as the form opens, over the form.
  ASSERT_TRUE(uitest::pumpUntil([&] { return !boxes.seen.empty(); }, 2000));
  EXPECT_EQ(boxes.seen[0].title, "System Variables");
  EXPECT_NE(boxes.seen[0].text.indexOf("The counter table znumber cannot be used (Table data/znumber.dbf not found)"),
            -1)
      << boxes.seen[0].text.toStdString();
  type(box(f, "mcfi1"), "/srv/roads");
  f->confirm();
  EXPECT_FALSE(formOpen());
  EXPECT_EQ(saved().text("cfi"), "/srv/roads/");
}

}  // namespace
