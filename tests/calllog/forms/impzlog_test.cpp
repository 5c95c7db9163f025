// `impzlog` on the dialog base: the kept selection loads into the boxes, typed bounds are
// upper-cased, Select Folder follows into `fileloc`, a folder without a log keeps the form open,
// and Append Records numbers the calls from the counter and closes after its count.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/calllog_fixture.h"
#include "calllog/forms/impzlog_dialog.h"
#include "calllog/import_pickers.h"
#include "calllog/forms/registrations.h"
#include "formbase/bound_controls.h"
#include "formbase/core/registry.h"
#include "formbase/core/variables.h"
#include "lookups/dispatch.h"
#include "lookups/registrations.h"
#include "support/lookups/registry_with.h"

using namespace calllogtest;

namespace {

// The data folder gets an empty log, the selection table `kbrfparm` and a counter standing at
// 00100, while the calls to import go into the separate `src`. As a member, `src` exists before
// the constructor body runs, so its path can be stored as the kept folder that the form loads.
struct ImportFolders : LogFolder {
  testsupport::TempFolder src{"cw_src"};
  ImportFolders() {
    make("zlog");
    make("kbrfparm", {{}});
    counter("00100");
    auto kept = calllog::ImportSelection::open();
    kept.folder = src.str() + "/";
    calllog::saveImportSelection(data(), kept);
  }
  // The context carries a pointer to the fixture's `io`, so the fixture must outlive the form
  // built from it; the tests declare it first.
  formbase::FormContext context() {
    formbase::FormContext c;
    c.dataFolder = data();
    c.io = &io;
    return c;
  }
};

th::RowSpec call(const std::string& logno, const std::string& route) {
  return {{{"logno", S(logno)}, {"route", S(route)}, {"date", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 5, 1))}}};
}

QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
// Gives null when the binding has no control or its widget is not a line edit, so callers must
// name a binding of a text box.
QLineEdit* box(calllog::ImpzlogDialog& form, const char* binding) {
  formbase::BoundControl* c = form.fields().control(binding);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}
// Key clicks add to the text already there, and `eroute` opens with seven Z's in a box of seven
// characters, so without the clear the typed bound would not fit.
void type(QLineEdit* b, const char* text) {
  b->clear();
  QTest::keyClicks(b, text);
}

}  // namespace

TEST(ImpzlogForm, AppendRecordsNumbersTheSelectedCallsAndClosesAfterItsCount) {
  ImportFolders f;
  // One route is stored in lower case and the range M-12 to M-12 must still take it: calls 7 and 9
  // are appended, and call 3 on M-13 is left out.
  th::makeCatalogueTable(f.src.str(), "zlog", {call("7", "m-12"), call("3", "M-13"), call("9", "M-12")});

  calllog::ImpzlogDialog form(f.context());
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.windowTitle(), "Import Callward Records ");
  EXPECT_EQ(form.findChild<QLabel*>("Label1")->text(), "Select Records for Import");
  ASSERT_TRUE(button(&form, "cmdContinue") && button(&form, "cmdExit"));
  EXPECT_EQ(button(&form, "cmdContinue")->text(), "&Append Records");
  ASSERT_TRUE(form.folderBox());
  EXPECT_EQ(form.folderBox()->text().trimmed().toStdString(), f.src.str() + "/");  // kept from the last import
  EXPECT_EQ(box(form, "eroute")->text().trimmed(), "ZZZZZZZ");
  EXPECT_EQ(box(form, "eroute")->maxLength(), 7);
  form.show();

  type(box(form, "broute"), "m-12");
  type(box(form, "eroute"), "m-12");
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);

  EXPECT_TRUE(form.lastOutcome().completed);
  EXPECT_EQ(form.lastOutcome().appended, 2u);
  // The source numbers 7 and 9 are not kept: the counter at 00100 gives 00101 and 00102, still
  // five digits wide.
  EXPECT_EQ(th::column(f.path("zlog"), "logno"), (std::vector<std::string>{"00101", "00102"}));
  EXPECT_EQ(f.io.waited.back(), "     2 records have been appended");
  EXPECT_EQ(form.result(), QDialog::Accepted);  // closed after its count
  EXPECT_EQ(th::column(f.path("kbrfparm"), "route1"), std::vector<std::string>{"M-12"});
}

TEST(ImpzlogForm, SelectFolderFollowsIntoFilelocAndAFolderWithoutALogKeepsTheFormOpen) {
  ImportFolders f;
  testsupport::TempFolder empty{"cw_empty"};
  calllog::ImpzlogDialog form(f.context());
  ASSERT_TRUE(form.load());
  // Replaces the folder chooser, which would wait for a person. `empty` is captured by reference
  // and declared before the form, so it outlives it.
  form.chooseFolder = [&](const QString&) { return QString::fromStdString(empty.path()); };  // as the dialog gives it
  form.show();
  QTest::mouseClick(button(&form, "cmdSelect"), Qt::LeftButton);
  EXPECT_EQ(form.folderBox()->text().toStdString(), empty.str());  // with its closing '/'
  auto fileloc = formbase::Variables::global().get("fileloc");
  ASSERT_TRUE(fileloc);
  EXPECT_EQ(xbase::rtrim(fileloc->text), empty.str());

  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  EXPECT_FALSE(form.lastOutcome().ran);
  // Asserted first because `back()` on an empty list is undefined.
  ASSERT_FALSE(f.io.waited.empty());
  // A result of 0 from `rfind` at position 0 means that the message starts with this text; what
  // follows is left open.
  EXPECT_EQ(f.io.waited.back().rfind("ZLOG.DBF IS NOT FOUND IN ", 0), 0u);
  EXPECT_TRUE(form.isVisible());
  EXPECT_TRUE(th::column(f.path("zlog"), "logno").empty());

  formbase::Registry r;
  calllog::forms::registerAll(r);
  EXPECT_TRUE(r.has("impzlog"));
}

TEST(ImpzlogForm, EveryRangeBoxReachesThePickerOfTheImportsDispatchTable) {
  const formbase::Registry r = testsupport::registryWith(lookups::registerAll);
  const lookups::Dispatcher* d = r.get<lookups::Dispatcher>("kbrfpopi");
  ASSERT_TRUE(d);
  for (const char* name : {"bdate", "edate", "broadname", "eroadname", "broute", "eroute", "bunit", "eunit", "btakeby",
                           "etakeby", "bwho", "ewho", "bproject", "eproject", "blogno", "elogno"}) {
    const lookups::DispatchCase* c = lookups::findCase(*d, name);
    ASSERT_TRUE(c) << name;
    // A case without a picker of its own is compared by its program, so either kind must match
    // what the import gives for the box.
    EXPECT_EQ(c->picker.empty() ? c->program : c->picker, calllog::kbrfpopi(name)) << name;
  }
  EXPECT_FALSE(lookups::findCase(*d, "getdir1"));  // the folder box has no picker
}
