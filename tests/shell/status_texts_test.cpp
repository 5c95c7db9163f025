// The status texts as a clerk reads them, word for word, in the status bars of the program on its
// demo folder: the log form's boxes and the road master form's in the main window's bar, a report
// selection's boxes and its Create File button, and a picker opened over the log form, which has a
// bar of its own and, the Parts giving it no text, leaves it empty.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include "support/qt/ui_helpers.h"
#include "formbase/kvform.h"
#include "formbase/status_line.h"
#include "lookups/ui/picker_window.h"
#include "shell/main_window.h"
#include "shell_fixture.h"

namespace {

struct Case {
  const char* box;  // object name
  const char* text;
};

class StatusTexts : public shelltest::ProgramFolder {
 protected:
  void SetUp() override {
    ProgramFolder::SetUp();
    app_ = shownApplication();  // a first start: the demo data folder
  }
  void TearDown() override {
    app_.reset();
    ProgramFolder::TearDown();
  }

  // Opens the bar's form and gives it back once it is the active sub-window.
  QWidget* open(const char* action, const char* name) {
    app_->runAction(action, name);
    QWidget* form = nullptr;
    EXPECT_TRUE(uitest::pumpUntil([&] {
      form = app_->mainWindow()->activeForm();
      return form && form->objectName() == name;
    }));
    return form;
  }

  // The text the bar of the box's window shows once the box has the focus.
  static QString shownFor(QWidget* box) {
    box->setFocus(Qt::TabFocusReason);
    uitest::pumpUntil([box] { return box->hasFocus(); }, 2000);
    const formbase::StatusLine* line = formbase::statusLineOf(box);
    return line ? line->text() : QStringLiteral("<no status bar>");
  }

  void expectTexts(QWidget* form, const std::vector<Case>& cases) {
    const formbase::StatusLine* mainLine = app_->mainWindow()->findChild<formbase::StatusLine*>();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.box);
      auto* box = form->findChild<QWidget*>(c.box);
      ASSERT_TRUE(box);
      EXPECT_EQ(shownFor(box).toStdString(), c.text);
      EXPECT_EQ(formbase::statusLineOf(box), mainLine);  // inside the main window: its bar
    }
  }

  std::unique_ptr<shell::Application> app_;
};

}  // namespace

TEST_F(StatusTexts, TheLogFormsBoxes) {
  QWidget* form = open("zlog", "zlog");
  ASSERT_TRUE(form);
  expectTexts(form, {
                        {"TAKEBY1", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Users"},
                        {"WHO1", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Users"},
                        {"DEPT1", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Departments"},
                        {"CNAME1", "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents"},
                        {"PHONE1", "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Work/Cell Phone Number"},
                        {"PHONE21", "Press F10 for Popup of Constituents by Home Phone Number"},
                        {"LNAME1", "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Last Name"},
                        {"VENDORNO1", "Press F10 or RIGHT MOUSE CLICK for Popup of Constituents by Vendor Number"},
                        {"PRIORITY1", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Values"},
                        {"CITY1", "Press F10 or RIGHT MOUSE CLICK to select from Mail Route File"},
                        {"OPNO1", "Press F10 or RIGHT MOUSE CLICK for Popup of Work Codes"},
                        {"OPCODE1", "Press F10 or RIGHT MOUSE CLICK for Popup of Work Codes"},
                        {"OPDESC1", "Press F10 or RIGHT MOUSE CLICK for Popup of Work Code Descriptions"},
                        {"ROUTE1", "Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Route)"},
                        {"RDNAME1", "Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Road Name)"},
                        {"LOCCODE1", "Press F10 for Popup of Roads (by Road Section)"},
                        {"TWP1", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"},
                        {"WONUMBER1", "Press or RIGHT MOUSE CLICK F10 to Assign Next Work Order Number"},
                        {"CULV_NO1", "Press F10 for Popup of Valid Culverts"},
                        {"BRIDGE1", "Press F10 for Popup of Valid Bridges"},
                        {"SIGN_NO1", "Press F10 for Popup of Valid Signs"},
                        {"GUARD_NO1", "Press F10 for Popup of Valid Guardrails"},
                        {"FNAME1", ""},  // the other boxes carry none: the bar is emptied
                        {"TIME1", ""},
                    });
}

TEST_F(StatusTexts, TheRoadMasterFormsBoxes) {
  QWidget* form = open("kvroad", "kvroad");
  ASSERT_TRUE(form);
  const char* select = "Press F10 or RIGHT MOUSE CLICK to select ";  // with its closing blank
  expectTexts(form, {
                        {"ROUTE1", select},
                        {"ROADNAME1", select},
                        {"LOCCODE1", select},
                        {"SUBDIV1", select},
                        {"INSPECTOR1", select},
                        {"TWP1", "Press F10 or RIGHT MOUSE CLICK for Popup of Townships"},
                        {"SNROUTE1", "Press F10 or RIGHT MOUSE CLICK for Popup of Existing Snow Routes"},
                        {"CLASS1", "Press F10 or RIGHT MOUSE CLICK to select  - F11 to select Project"},
                        {"TYPE1", ""},
                    });
}

TEST_F(StatusTexts, TheRoadMasterReportSelectionsBoxesAndItsCreateFileButton) {
  QWidget* form = open("selrdmast", "RDMAST");
  ASSERT_TRUE(form);
  expectTexts(form, {
                        {"UNITB21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"},
                        {"UNITE21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Townships"},
                        {"ROADNAMEB21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Names"},
                        {"ROUTEB21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Routes"},
                        {"LOCCODB21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Road Sections"},
                        {"SROUTEB21", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Routes"},
                        {"CLASSB21", ""},
                        {"TYPEB21", ""},
                    });
  auto* create = form->findChild<QPushButton*>("cmdCreateFile");
  ASSERT_TRUE(create);
  const formbase::StatusLine* line = formbase::statusLineOf(create);
  QEvent enter(QEvent::Enter);  // the pointer over it
  QApplication::sendEvent(create, &enter);
  EXPECT_EQ(line->text(), "Runs the Report");
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(create, &leave);
  EXPECT_EQ(line->text(), "");  // the Class box had the focus last
}

TEST_F(StatusTexts, APickerHasABarOfItsOwnThatTheCallersTextDoesNotReach) {
  QWidget* form = open("zlog", "zlog");
  ASSERT_TRUE(form);
  auto* entry = qobject_cast<formbase::KvForm*>(form);
  ASSERT_TRUE(entry);
  entry->cmdEditClick();
  auto* route = form->findChild<QWidget*>("ROUTE1");
  ASSERT_EQ(shownFor(route), "Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Route)");
  bool hadBar = false;
  QString pickerText = "<not shown>", callerText;
  uitest::when(
      [] { return qobject_cast<lookups::PickerWindow*>(QApplication::activeModalWidget()) != nullptr; },
      [&] {
        auto* picker = qobject_cast<lookups::PickerWindow*>(QApplication::activeModalWidget());
        auto* line = picker->findChild<formbase::StatusLine*>();
        hadBar = line && line->isVisible();
        picker->list()->setFocus();
        QTest::qWait(20);
        pickerText = line ? line->text() : QString();
        callerText = formbase::statusLineOf(route)->text();
        picker->reject();
      });
  QTest::keyClick(route, Qt::Key_F10);  // reaches the form as F5, once the loop runs
  uitest::pumpUntil([&] { return pickerText != "<not shown>"; });
  EXPECT_TRUE(hadBar);
  EXPECT_EQ(pickerText, "");
  EXPECT_EQ(callerText, "Press F10 or RIGHT MOUSE CLICK for Popup of Roads (by Route)");
  entry->cmdEditClick();  // Revert
}
