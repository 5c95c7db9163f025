// System Variables as the user meets it: boxes sized to their settings, the owner's name looking
// read-only, and typing a box full moving on to the next one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPalette>
#include <QTest>

#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/sysvarf_form.h"
#include "shell_fixture.h"

namespace {

// Shows the form alone, without a main window, and checks widths, colours and focus on the live
// widgets. SetUp writes the settings and both tables before loadRunSettings, because the form is
// built on the run which that call fills. The form is dropped before the folder's own teardown.
class SystemVariablesLook : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    writeFile("control", "cfi C \"data/\"\ncfcompany C \"TEST COUNTY ROADS\"\n");
    makeOneRecordTable("data", "znumber", {{"logno", "0000000100"}, {"lstwonum", "WO-00017"}});
    makeOneRecordTable("data", "zlogopt", {{"sortby", "Log Number"}});
    shell::loadRunSettings();
    form = std::make_unique<shell::SysvarfForm>(shell::run());
    form->show();
    QApplication::setActiveWindow(form.get());
    // Focus only moves reliably in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  void TearDown() override {
    form.reset();
    ProgramFolder::TearDown();
  }
  QLineEdit* box(const char* name) const { return qobject_cast<QLineEdit*>(form->control(name)); }

  std::unique_ptr<shell::SysvarfForm> form;
};

TEST_F(SystemVariablesLook, BoxesAreAsWideAsTheirSettingsAndTheOwnerLooksReadOnly) {
  // Widths are compared with each other, since pixel sizes depend on the font.
  EXPECT_LT(box("mcfstate")->width() * 4, box("mcfi1")->width());
  EXPECT_LT(box("mcfstate")->width(), box("mcfzip")->width());
  QLineEdit* owner = box("cfcompany");
  EXPECT_EQ(owner->text(), "TEST COUNTY ROADS");
  EXPECT_TRUE(owner->isReadOnly());
  // A box filled in the window's own colour looks read-only; the city box below is the
  // counter-example.
  EXPECT_EQ(owner->palette().color(QPalette::Base), owner->palette().color(QPalette::Window));
  EXPECT_NE(box("mcfcity")->palette().color(QPalette::Base), box("mcfcity")->palette().color(QPalette::Window));
}

TEST_F(SystemVariablesLook, TypingPastTheLastPositionGoesOnToTheNextBox) {
  box("mcfstate")->setFocus();
  // Each key goes to whichever box has the focus then: "oh" fills the state box, so "x" lands in
  // the next.
  for (char k : std::string("ohx")) QTest::keyClick(QApplication::focusWidget(), k);
  EXPECT_EQ(box("mcfstate")->text(), "OH");
  EXPECT_EQ(box("mcfzip")->text(), "X");
  EXPECT_EQ(QApplication::focusWidget(), box("mcfzip"));
}

}  // namespace
