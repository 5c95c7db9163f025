// The page-1 shortcut menu's work orders: the Print Options answer, the fixed PDF target with its
// refusal when the folder is missing, and the road section dialog's own rules.
#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>

#include "support/report_test_support.h"
#include "calllog/forms/kvroada_dialog.h"
#include "calllog/forms/prtopt_dialog.h"
#include "platform/report/output_hooks.h"
#include "platform/viewer.h"
#include "xbase/data_session.h"
#include "support/zlog_form_fixture.h"

using namespace calllogtest;

namespace {

// Acts on the top-level window named `name` as soon as it shows.
void whenShown(const char* name, std::function<void(QWidget*)> act) {
  // Start this before opening the dialog: the call that opens it returns only with its answer, so
  // the action must come from the event loop running meanwhile. The timer belongs to qApp because
  // it outlives this function.
  auto* poll = new QTimer(qApp);
  // Captures by value, since the function has returned by the first tick. Only the pointer in
  // `name` is copied, so its text must last until the window shows; the callers pass literals.
  QObject::connect(poll, &QTimer::timeout, poll, [poll, name, act] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name && w->isVisible()) {
        // Stopped before acting, because an action may wait in the event loop itself: a 20 ms wait
        // would otherwise let the 10 ms timer act on the same window again. deleteLater is used as
        // the timer is still emitting.
        poll->stop();
        poll->deleteLater();
        act(w);
        return;
      }
  });
  poll->start(10);
}

}  // namespace

TEST(WorkOrders, PrintOptionsAnswersItsButtonIgnoresEscAndGivesPdfWhenClosed) {
  whenShown("prtopt", [](QWidget* w) { w->findChild<QPushButton*>("Screen")->click(); });
  EXPECT_EQ(calllog::askPrintWhere(nullptr), "Screen");
  bool stayed = false;
  whenShown("prtopt", [&stayed](QWidget* w) {
    // The wait gives Esc time to take effect. Visibility is noted here because the window is
    // closed before the answer can be checked.
    QTest::keyClick(w, Qt::Key_Escape);
    QTest::qWait(20);
    stayed = w->isVisible();
    w->close();
  });
  EXPECT_EQ(calllog::askPrintWhere(nullptr), "PDF");
  EXPECT_TRUE(stayed);
}

TEST(WorkOrders, PdfGoesToTheFixedTargetFromTheEntrysLayoutOrIsRefusedWithoutItsFolder) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"cname", S("ACME GRAVEL")}}}});
  std::vector<std::string> opened;
  // Takes the place of opening the PDF and records each path, so the number of entries tells how
  // many requests got that far.
  report::hooks::setOpenFileHook([&opened](const QString& p) { opened.push_back(p.toStdString()); });
  f.form->choosePrintWhere = [] { return std::string("PDF"); };

  f.form->gridpop1(2);  // no "pdffiles" folder yet
  ASSERT_EQ(f.io.messages.size(), 1u);
  EXPECT_EQ(f.io.messages[0], "Please Enter a Valid Name of the PDF to Create");
  EXPECT_TRUE(opened.empty());

  std::filesystem::create_directory(f.root.fs() / "pdffiles");
  EXPECT_EQ(f.form->pdfTarget(), f.data() + "pdffiles/ZLOG.pdf");
  f.form->gridpop1(2);
  // Entries 2 and 1 share one target, so two openings leave one file, and the text read below
  // comes from entry 1 alone.
  f.form->gridpop1(1);  // the second request overwrites the first
  // The hook refers to the local list, so it is taken back before an assertion can end the test.
  report::hooks::setOpenFileHook({});
  ASSERT_EQ(opened.size(), 2u);
  const std::string text = report::testing::pdfText(f.form->pdfTarget());
  EXPECT_NE(text.find("ACME GRAVEL"), std::string::npos);
  EXPECT_EQ(text.find("Work Order (2)"), std::string::npos);  // zlog2's title is gone

  // The file is removed first, so that finding it again after "Exit" would show that something was
  // still written.
  f.form->choosePrintWhere = [] { return std::string("Exit"); };
  std::filesystem::remove(f.form->pdfTarget());
  f.form->gridpop1(3);
  EXPECT_FALSE(std::filesystem::exists(f.form->pdfTarget()));
}

TEST(WorkOrders, APdfNoProgramCanShowIsNamedToTheClerk) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}}}});
  std::filesystem::create_directory(f.root.fs() / "pdffiles");
  // A text returned by the opener is the reason the file could not be shown. The clerk's message
  // must then contain the full path, and the PDF stays where it was written.
  platform::useViewerOpener([](const QString&) { return QStringLiteral("no program shows PDF files here"); });
  f.form->choosePrintWhere = [] { return std::string("PDF"); };
  f.form->gridpop1(1);
  platform::useViewerOpener({});
  ASSERT_EQ(f.io.messages.size(), 1u);
  EXPECT_NE(f.io.messages[0].find(f.form->pdfTarget()), std::string::npos) << f.io.messages[0];
  EXPECT_TRUE(std::filesystem::exists(f.form->pdfTarget()));
}

TEST(Kvroada, TruckPercentOver100IsRefusedAndRevertLeavesNoRow) {
  LogFolder folder;
  folder.make("rdmast");
  xbase::DataSession session;
  xbase::OpenOptions o;
  // Table buffering keeps the appended row pending, which is what lets the revert below drop it
  // before it reaches the file.
  o.buffering = xbase::Buffering::Table;
  xbase::Cursor& rdmast = session.open(folder.path("rdmast"), "rdmast", o);
  rdmast.appendBlank();
  rdmast.replaceText("loccode", "TR9    004");
  std::vector<formbase::FormMessage> messages;
  formbase::setMessageSink([&messages](const formbase::FormMessage& m) {
    messages.push_back(m);
    return true;
  });
  // Results are carried out of the callback in flags, since they have to be read while the dialog
  // is open and before the revert.
  bool refused = false, accepted = false;
  whenShown("kvroada", [&](QWidget* w) {
    // The window was found by object name alone, so the cast relies on "kvroada" being used by
    // this dialog.
    auto* dialog = static_cast<calllog::KvroadaDialog*>(w);
    formbase::BoundControl* pct = dialog->fields().control("rdmast.truckpct");
    // The two values stand on either side of the limit: 101 must bring the message, 100 must be
    // stored.
    for (const char* typed : {"101", "100"}) {
      qobject_cast<QLineEdit*>(pct->widget())->setText(typed);
      pct->left();
      QTest::qWait(20);
      if (std::string(typed) == "101")
        refused = !messages.empty() && messages.back().text == "PERCENTAGE SHOULD BE 100 OR LESS";
    }
    // Read before the revert button is clicked, as the row is gone afterwards.
    accepted = rdmast.get("truckpct").number == 100;
    w->findChild<QPushButton*>("endEditRevert")->click();
  });
  EXPECT_FALSE(calllog::runKvroada(session, {}, nullptr));
  formbase::setMessageSink({});
  EXPECT_TRUE(refused);
  EXPECT_TRUE(accepted);
  // The file has no row and the cursor holds nothing pending, so a later commit could not bring
  // the row back.
  EXPECT_TRUE(th::column(folder.path("rdmast"), "loccode").empty());
  EXPECT_FALSE(rdmast.hasPendingChanges());
}
