// The import form's own pickers through its dispatcher: F10 in the Log # and Date boxes lists the
// source folder's log (never the data folder's) and the pick lands in the box; a source folder
// without a log says so and opens nothing.
#include <QLineEdit>
#include <QTableView>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "support/window_script.h"
#include "calllog/forms/impzlog_dialog.h"
#include "formbase/bound_controls.h"
#include "formbase/core/variables.h"
#include "lookups/ui/form_lookups.h"
#include "support/qt/event_pump.h"

using namespace calllogtest;

namespace {

// Month comes first and the year is fixed: day(1, 2) is 2 January 2024, which the picker lists as
// "01/02/2024".
xbase::Value day(int m, int d) { return xbase::Value::ofDate(xbase::Date::fromYmd(2024, m, d)); }

// context() hands out pointers to this struct's own members, so a PickerFolders must outlive the
// dialog built from it; the tests declare it first.
struct PickerFolders : LogFolder {
  testsupport::TempFolder src{"cw_src"};
  formbase::Variables vars;
  testing_io::RecordingIo messages;
  lkui::WindowScript script;
  formbase::Registry registry = lkui::formLookups();
  PickerFolders() {
    make("zlog", {{{{"logno", S("9")}, {"date", day(9, 9)}}}});  // the data folder's own log
    make("kbrfparm", {{}});
    counter("00100");
  }
  // Replaces only the folder in an otherwise fresh selection and stores it under the data folder.
  // Both tests do this before they construct the dialog.
  void keepFolder(const std::string& folder) {
    auto kept = calllog::ImportSelection::open();
    kept.folder = folder;
    calllog::saveImportSelection(data(), kept);
  }
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data();
    c.variables = &vars;
    c.registry = &registry;
    c.io = &messages;
    return c;
  }
};

// Null when the binding has no control or its widget is not a line edit.
QLineEdit* box(calllog::ImpzlogDialog& form, const char* binding) {
  formbase::BoundControl* c = form.fields().control(binding);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

// A failed assertion here leaves only this helper, and the calling test runs on. Any scripted pick
// has to be queued before the call.
void f10(calllog::ImpzlogDialog& form, const char* binding) {
  QLineEdit* b = box(form, binding);
  ASSERT_TRUE(b) << binding;
  b->setFocus();
  lkui::press(b, Qt::Key_F10);
  lkui::pump();
}

}  // namespace

TEST(ImpzlogPickers, TheLogNumberAndDateBoxesPickFromTheSourceLog) {
  PickerFolders f;
  // Log 20 is stored before log 10, so a list in record order would fail the "10", "20" check
  // below.
  th::makeCatalogueTable(f.src.str(), "zlog",
                         {{{{"logno", S("20")}, {"date", day(1, 2)}}}, {{{"logno", S("10")}, {"date", day(3, 4)}}}});
  f.keepFolder(f.src.str() + "/");
  calllog::ImpzlogDialog form(f.context());
  ASSERT_TRUE(form.load());
  form.show();

  QStringList listed;
  // The column is read before the double click, while the list is still there to read.
  f.script.actions.push_back([&](QDialog* d) {
    listed = lkui::column(d->findChild<QTableView*>("list"), 0);
    lkui::doubleClickRow("10")(d);
  });
  f10(form, "elogno");
  // This date belongs to log 20, not to the log 10 just picked, so the two picks come from
  // different records.
  f.script.actions.push_back(lkui::doubleClickRow("01/02/2024"));
  f10(form, "bdate");

  EXPECT_EQ(f.script.shown, (std::vector<std::string>{"getzlog1", "getzlog2"}));
  EXPECT_EQ(f.script.headings, (std::vector<std::string>{"Select Import File Log Number", "Select Import File Date"}));
  EXPECT_EQ(listed, (QStringList{"10", "20"}));  // in log-number order, and not the data folder's 9
  EXPECT_EQ(box(form, "elogno")->text().trimmed(), "10");
  EXPECT_EQ(f.vars.get("bdate")->date, xbase::Date::fromYmd(2024, 1, 2));
  EXPECT_EQ(box(form, "bdate")->text(), "01/02/2024");
  EXPECT_TRUE(f.script.stayedOpen.empty());
}

TEST(ImpzlogPickers, ASourceFolderWithoutALogSaysSoAndOpensNothing) {
  PickerFolders f;
  testsupport::TempFolder empty{"cw_empty"};
  f.keepFolder(empty.str() + "/");
  calllog::ImpzlogDialog form(f.context());
  ASSERT_TRUE(form.load());
  form.show();
  for (const char* binding : {"blogno", "edate"}) {
    // Emptied on each pass, so the message checked for "edate" cannot be the one left by "blogno".
    f.messages.seen.clear();
    f10(form, binding);
    ASSERT_FALSE(f.messages.texts().empty()) << binding;
    EXPECT_EQ(f.messages.texts().back(), "ZLOG.DBF IS NOT FOUND IN " + empty.str() + "/") << binding;
  }
  EXPECT_TRUE(f.script.shown.empty());
  EXPECT_EQ(box(form, "blogno")->text().trimmed(), "");
}
