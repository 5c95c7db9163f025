// `chgwonum` on the dialog base: its captions and boxes, the typed numbers upper-cased, Continue
// changing the log and a family table and staying open for another change, the registry's bar.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "calllog/forms/chgwonum_dialog.h"
#include "calllog/forms/registrations.h"
#include "formbase/bound_controls.h"
#include "formbase/core/registry.h"

using namespace calllogtest;

namespace {

// The context keeps a pointer to the folder's `io`, so the folder must outlive the form. Both
// tests declare the folder first, which makes it the last to be destroyed.
formbase::FormContext contextOf(LogFolder& f) {
  formbase::FormContext c;
  c.dataFolder = f.data();
  c.io = &f.io;
  return c;
}

// Gives null when no button has that object name, so the first test asserts both buttons before
// clicking.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QString label(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
  return l ? l->text() : QStringLiteral("<none>");
}
// Finds the box by the variable it is bound to, not by object name. The result is null when
// nothing is bound to it or when its widget is not a line edit.
QLineEdit* box(calllog::ChgwonumDialog& form, const char* binding) {
  formbase::BoundControl* c = form.fields().control(binding);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

}  // namespace

TEST(ChgwonumForm, ContinueChangesEveryPresentTableAndStaysOpen) {
  LogFolder f;
  // W-101 is there to show that only records holding the old number change.
  f.make("zlog", {{{{"wonumber", S("W-100")}}}, {{{"wonumber", S("W-101")}}}});
  std::string ttran = data::joinPath(f.data(), "ttran.dbf");
  // This table keeps the number in `workord` rather than `wonumber`, so the change has to know the
  // field name of each table. Only these two tables are created here, and the change must still
  // succeed.
  th::makeTable(ttran, {xbase::FieldDef::character("workord", 16)}, {{{{"workord", S("W-100")}}}});

  calllog::ChgwonumDialog form(contextOf(f));
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.windowTitle(), "Change Work Order Number");
  EXPECT_EQ(label(&form, "Label1"), "Change Work Order Number in All Files");
  EXPECT_EQ(label(&form, "Label2"),
            "This procedure will change the Work Order Number From one value to another in all data files.");
  EXPECT_EQ(label(&form, "Label3"), "Please close all data forms before running this procedure.  ");
  EXPECT_EQ(label(&form, "lblWorkOrder"), "Work Order Number");
  ASSERT_TRUE(button(&form, "cmdContinue") && button(&form, "cmdExit"));
  ASSERT_TRUE(box(form, "bwonumw") && box(form, "ewonumw"));
  // Sixteen characters is also the width of `workord` above, so a typed number cannot outgrow that
  // field.
  EXPECT_EQ(box(form, "bwonumw")->maxLength(), 16);
  form.show();

  // Typed keys are inserted into what the box already holds, so it is emptied first.
  box(form, "bwonumw")->clear();
  QTest::keyClicks(box(form, "bwonumw"), "w-100");
  box(form, "ewonumw")->clear();
  QTest::keyClicks(box(form, "ewonumw"), "w-200");
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);

  EXPECT_TRUE(form.lastChanged());
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), (std::vector<std::string>{"W-200", "W-101"}));
  EXPECT_EQ(th::column(ttran, "workord"), std::vector<std::string>{"W-200"});
  ASSERT_FALSE(f.io.waited.empty());
  // Both numbers appear at their full width of 16: "W-100" is followed by 11 blanks of padding and
  // then the space before "has".
  EXPECT_EQ(f.io.waited.back(), "Work Order Number W-100            has been changed to W-200           ");
  EXPECT_TRUE(form.isVisible());  // open for a further change, the boxes keep their values
  // Typed as "w-100", so this also shows the upper-casing; the trim allows for padding in the box.
  EXPECT_EQ(box(form, "bwonumw")->text().trimmed(), "W-100");

  QTest::mouseClick(button(&form, "cmdExit"), Qt::LeftButton);
  EXPECT_FALSE(form.isVisible());
}

TEST(ChgwonumForm, BlankFromIsRefusedAndTheBarIsRegistered) {
  LogFolder f;
  f.make("zlog", {{{{"wonumber", S("W-100")}}}});
  calllog::ChgwonumDialog form(contextOf(f));
  ASSERT_TRUE(form.load());
  form.show();
  // Neither box has been filled, so Continue runs with a blank old number; it must change no
  // record and leave the dialog open for a correction.
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  EXPECT_FALSE(form.lastChanged());
  EXPECT_EQ(th::column(f.path("zlog"), "wonumber"), std::vector<std::string>{"W-100"});
  EXPECT_TRUE(form.isVisible());

  // Registration is checked on a fresh registry, independent of the open form, and only for the
  // presence of the name.
  formbase::Registry r;
  calllog::forms::registerAll(r);
  EXPECT_TRUE(r.has("chgwonum"));
}
