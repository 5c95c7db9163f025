// `arczlog` and `retzlog` on the dialog base: both tables are held from the form's opening, so a
// second process cannot have the log; Continue moves the calls completed on the date and closes;
// a table held by another process keeps the form from opening and moves nothing.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "calllog/forms/arczlog_dialog.h"
#include "calllog/forms/registrations.h"
#include "formbase/bound_controls.h"
#include "formbase/form_core.h"
#include "formbase/kvform.h"
#include "formbase/core/registry.h"

using namespace calllogtest;
using xbase::Date;

namespace {

th::RowSpec call(const std::string& logno, Date dated, const std::string& notes = "") {
  return {{{"logno", S(logno)}, {"dated", xbase::Value::ofDate(dated)}, {"notes", S(notes)}}};
}
const Date kMarch1 = Date::fromYmd(2024, 3, 1);

// The calls cover the outcomes for 03/01/2024: call 1 falls on the date itself and moves, call 2
// is nine days later and stays, and call 3 has no date and stays. The history starts empty.
struct ArchiveFolder : LogFolder {
  ArchiveFolder() {
    make("zlog", {call("1", kMarch1, "culvert cleared"), call("2", Date::fromYmd(2024, 3, 10)), call("3", {})});
    make("zloghist");
  }
  // Reads the table from the folder and not through the form, so the tests see what was really
  // stored.
  std::vector<std::string> log() const { return th::column(path("zlog"), "logno"); }
  std::vector<std::string> hist() const { return th::column(path("zloghist"), "logno"); }
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data();
    c.io = &io;
    return c;
  }
};

QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
// A missing label gives a text that no expected caption equals, so the test fails on the
// comparison and not on a null pointer.
QString label(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
  return l ? l->text() : QStringLiteral("<none>");
}
QLineEdit* dateBox(calllog::ArczlogDialog& form) {
  formbase::BoundControl* c = form.fields().control("arcdate");
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}
// Needs the date box and the button to exist, which the first test asserts before its first call.
// `setText` replaces whatever the box holds, so no clear is needed.
void continueWith(calllog::ArczlogDialog& form, const QString& date) {
  dateBox(form)->setText(date);
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
}

}  // namespace

TEST(LogArchiveForms, ArchiveHoldsBothTablesThenMovesTheCompletedCallAndRetrievalBringsItBack) {
  ArchiveFolder f;
  {
    // The inner scope destroys this form before the tables are read and before the retrieval form
    // asks for the same two tables.
    calllog::ArczlogDialog form(calllog::ArchiveDirection::Archive, f.context());
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.windowTitle(), "Archive Callward Records");
    EXPECT_EQ(label(&form, "Label1"), "Archive Callward Records from Active Files");
    ASSERT_TRUE(dateBox(form) && button(&form, "cmdContinue") && button(&form, "cmdExit"));
    form.show();
    {
      // Opening must fail although nothing has been moved yet. The probe has its own scope so that
      // it is gone before Continue.
      th::HeldElsewhere other(f.path("zlog"));  // held from the form's opening, before Continue
      EXPECT_FALSE(other.opened());
    }
    continueWith(form, "03/01/2024");
    EXPECT_TRUE(form.lastMoved());
    EXPECT_EQ(form.result(), QDialog::Accepted);  // closed after the move
    // Closing releases the tables, while the form object still exists.
    EXPECT_FALSE(form.holdsTables());
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"2", "3"}));
  EXPECT_EQ(f.hist(), std::vector<std::string>{"1"});
  EXPECT_EQ(th::column(f.path("zloghist"), "notes"), std::vector<std::string>{"culvert cleared"});
  EXPECT_EQ(f.io.waited.back(), "Callward Records prior to 03/01/2024 have been archived.  Please Index Data Files ");

  calllog::ArczlogDialog form(calllog::ArchiveDirection::Retrieve, f.context());
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.windowTitle(), "Retrieve Callward Records");
  EXPECT_EQ(label(&form, "Label1"), "Retrieve Callward Records from Archive Files");
  form.show();
  continueWith(form, "03/01/2024");
  // Retrieval takes the date itself too and appends the call at the end of the log, so the order
  // is 2, 3, 1 and not the one the fixture made.
  EXPECT_EQ(f.log(), (std::vector<std::string>{"2", "3", "1"}));
  EXPECT_TRUE(f.hist().empty());
  EXPECT_EQ(f.io.waited.back(), "Callward Records beginning 03/01/2024 have been retrieved. Please Index Data Files ");
}

TEST(LogArchiveForms, ExitMovesNothingAndATableHeldElsewhereKeepsTheFormShut) {
  ArchiveFolder f;
  {
    calllog::ArczlogDialog form(calllog::ArchiveDirection::Archive, f.context());
    ASSERT_TRUE(form.load());
    form.show();
    // With a date in the box that would move call 1, Exit is what keeps the log unchanged.
    dateBox(form)->setText("03/01/2024");
    QTest::mouseClick(button(&form, "cmdExit"), Qt::LeftButton);
    EXPECT_FALSE(form.lastMoved());
  }
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "2", "3"}));
  {
    // Here the log is free and the history is held: the form must get both tables or refuse to
    // open.
    th::HeldElsewhere other(f.path("zloghist"));
    ASSERT_TRUE(other.opened());
    calllog::ArczlogDialog form(calllog::ArchiveDirection::Archive, f.context());
    EXPECT_FALSE(form.load());
    EXPECT_EQ(f.io.waited.back(), "zloghist.dbf is in use by another workstation - close it there and try again");
  }
  {
    // Held by the program's own log form: that form is named.
    formbase::FormSpec s;
    // A form with one table and one field is enough to hold `zlog` inside this process. Its
    // caption is what the refusal must name.
    s.name = "zlog";
    s.caption = "ZLOG-Callward";
    formbase::TableSpec zlog;
    zlog.alias = "zlog";
    s.tables = {zlog};
    s.fields = {formbase::FieldSpec("zlog.logno", "Log #:")};
    formbase::FormContext c;
    c.dataFolder = f.data();
    formbase::KvForm log(s, c);
    ASSERT_TRUE(log.load());
    // With this lookup set, the refusal names the open form in place of another workstation. `log`
    // has to stay in scope during the load, since its hold is what is tested.
    f.io.holding = formbase::formHoldingTable;  // the program's io knows its forms
    calllog::ArczlogDialog form(calllog::ArchiveDirection::Archive, f.context());
    EXPECT_FALSE(form.load());
    EXPECT_EQ(f.io.waited.back(), "Close the ZLOG-Callward form first");
  }
  // Both tables must still be as the fixture made them after Exit and the two refused openings.
  EXPECT_EQ(f.log(), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(f.hist().empty());

  formbase::Registry r;
  calllog::forms::registerAll(r);
  EXPECT_TRUE(r.has("arczlog") && r.has("retzlog") && r.has("chgwonum"));
}
