// The one-record dialog over a call of a table-buffered log: the caller commits or reverts on its
// answer, whichever page the changes were made on; the media pages' marks and the globe view.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/calllog_fixture.h"
#include "calllog/dialog_answer.h"
#include "calllog/forms/zloga_dialog.h"
#include "calllog/globe_view.h"
#include "platform/viewer.h"
#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

using namespace calllogtest;

namespace {

// The caller opens zlog itself; the other six are the ones the first test expects to find closed
// again after the dialog.
const char* const kTables[] = {"zlog", "rdmast", "town", "zprior", "zuser", "zname", "moptab"};

// Plays the dialog's caller: it opens zlog in its own session, runs the dialog over the current
// record and then applies the answer to that same cursor. Tests compare what is stored afterwards
// with what was changed in the dialog.
struct DialogFolder : LogFolder {
  xbase::DataSession session;
  explicit DialogFolder(th::Row call = {{"logno", S("1")}, {"fname", S("ANN")}, {"lname", S("LEE")}, {"invoice", S("A1")}}) {
    for (const char* t : kTables) make(t);
    // Made a second time, now with the call, in place of the empty table from the loop.
    make("zlog", {{call}});
    // Answers true to every message, so none waits for a clerk. The sink is shared by the whole
    // process, which is why the destructor takes it back.
    formbase::setMessageSink([](const formbase::FormMessage&) { return true; });
    xbase::OpenOptions o;
    // Edits stay in the buffer until the answer is applied; without this there would be nothing
    // for a revert to undo. first() puts the cursor on the call the dialog is to show.
    o.buffering = xbase::Buffering::Table;
    session.open(path("zlog"), "zlog", o).first();
  }
  ~DialogFolder() { formbase::setMessageSink({}); }

  // Runs the dialog, does `act` in it (which ends it), and gives the caller's answer.
  bool during(const std::function<void(calllog::ZlogaDialog&)>& act) {
    // runZloga returns only when the dialog ends, so `act` is run from a timer started beforehand.
    // An `act` that leaves the dialog open would hang the test.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, act] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<calllog::ZlogaDialog*>(w); d && d->isVisible()) {
          poll->stop();
          poll->deleteLater();
          // Noted before `act` runs, since it may move the focus or close the dialog.
          openedOnDate = d->focusWidget() == d->fields().control("zlog.date")->widget();
          act(*d);
          return;
        }
    });
    poll->start(10);
    formbase::FormContext c;
    c.dataFolder = data();
    c.programFolder = data();
    bool keep = calllog::runZloga(session, c, io, nullptr);
    // The dialog only answers; the buffered changes are committed or reverted here, and only then
    // can stored() see the outcome.
    calllog::applyDialogAnswer(*session.find("zlog"), keep, io);
    return keep;
  }
  // Changes a box on each page (typed, or through a page's file button), then ends by `end`.
  bool run(const std::function<void(calllog::ZlogaDialog&)>& end) {
    return during([end](calllog::ZlogaDialog& d) {
      for (auto [binding, value] : {std::pair{"zlog.fname", "BOB"}, std::pair{"zlog.invoice", "B2"},
                                    std::pair{"zlog.pic1cap", "EAST DITCH"}, std::pair{"zlog.latitude", "41.5"}}) {
        formbase::BoundControl* box = d.fields().control(binding);
        qobject_cast<QLineEdit*>(box->widget())->setText(value);
        box->left();
      }
      // Replaces the file chooser with a fixed answer, so that the button stores a path without a
      // window opening.
      d.media().chooseFile = [](const QString&, const QString&, const QString&) { return QStringLiteral("/srv/docs/permit.pdf"); };
      d.findChild<QPushButton*>("findPdf")->click();
      end(d);
    });
  }
  bool openedOnDate = false;
  // Reads the table by its path and not through the session's cursor, so changes still in the
  // buffer don't count. at(0) throws if the row has been lost.
  std::string stored(const char* field) const { return xbase::rtrim(th::column(path("zlog"), field).at(0)); }
};

}  // namespace

TEST(Zloga, RevertAndTheCloseControlLeaveTheStoredCallSaveStoresItWithoutTheConstituentsAndItsTablesClose) {
  struct Case {
    const char* what;
    std::function<void(calllog::ZlogaDialog&)> end;
    bool keep;
  };
  // Closing the window must count as a revert; only the save button answers true.
  const std::vector<Case> cases = {
      {"End Edit/REVERT", [](calllog::ZlogaDialog& d) { d.findChild<QPushButton*>("endEditRevert")->click(); }, false},
      {"the window's close control", [](calllog::ZlogaDialog& d) { d.close(); }, false},
      {"End Edit/SAVE", [](calllog::ZlogaDialog& d) { d.findChild<QPushButton*>("endEditSave")->click(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFolder f;
    EXPECT_EQ(f.run(c.end), c.keep);
    EXPECT_TRUE(f.openedOnDate);
    EXPECT_EQ(f.stored("fname"), c.keep ? "BOB" : "ANN");
    EXPECT_EQ(f.stored("invoice"), c.keep ? "B2" : "A1");
    EXPECT_EQ(f.stored("pic1cap"), c.keep ? "EAST DITCH" : "");
    // The number is stored as text, so it is compared by value; an unkept latitude reads as 0.
    EXPECT_EQ(std::stod(f.stored("latitude")), c.keep ? 41.5 : 0);
    EXPECT_EQ(f.stored("pdffile"), c.keep ? "/srv/docs/permit.pdf" : "");
    // Holds for the save as well: a changed first name adds no constituent.
    EXPECT_TRUE(th::column(f.path("zname"), "lname").empty());
    // zlog is left out because the caller opened it and still needs it for applying the answer.
    for (const char* own : {"moptab", "rdmast", "town", "zname", "zprior", "zuser"}) EXPECT_FALSE(f.session.has(own)) << own;
  }
}

TEST(Zloga, MediaPagesAreMarkedByTheirFilesResponseIsNeverMarkedAndCompletionIsRedUpTo2000) {
  struct Case {
    const char* what;
    th::Row call;
    std::vector<QString> captions;
    QColor complete;
  };
  const QColor red(255, 0, 0), white(255, 255, 255);
  // The first call has a response text and still expects the plain "Response" caption. The second
  // shows that picfile2 alone doesn't mark Pictures and that 01/01/2000 is still red.
  const std::vector<Case> cases = {
      {"all attached, completed 01/02/2000",
       {{"logno", S("1")}, {"actions", S("Plowed")}, {"picfile", S("a.jpg")}, {"gpspic", S("b.jpg")},
        {"pdffile", S("c.pdf")}, {"dated", xbase::Value::ofDate(xbase::Date::fromYmd(2000, 1, 2))}},
       {"Phone Call/Complaint", "Response", "Pictures (DISPLAYED)", "GPS (DISPLAYED)", "PDF (DISPLAYED)"},
       white},
      {"the second picture alone, completed 01/01/2000",
       {{"logno", S("1")}, {"picfile2", S("a.jpg")}, {"dated", xbase::Value::ofDate(xbase::Date::fromYmd(2000, 1, 1))}},
       {"Phone Call/Complaint", "Response", "Pictures", "GPS", "PDF"},
       red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFolder f(c.call);
    f.during([&](calllog::ZlogaDialog& d) {
      for (int page = 1; page <= 5; ++page) EXPECT_EQ(d.pageCaption(page), c.captions[size_t(page - 1)]);
      for (int page : {1, 2})
        EXPECT_EQ(d.fields().control("zlog.dated", page)->widget()->palette().color(QPalette::Base), c.complete);
      // Ends the dialog so that during() can return; its answer doesn't matter here.
      d.endEditRevert();
    });
  }
}

TEST(Zloga, TheGlobeShowsThePositionAsTypedAndNoImageIsSaved) {
  DialogFolder f({{"logno", S("7")}, {"latitude", xbase::Value::numeric(42.5)}, {"longitude", xbase::Value::numeric(-83.25)}});
  QString opened;
  // Keeps the path so the file can be read afterwards; the empty return reports no problem.
  platform::useViewerOpener([&opened](const QString& path) {
    opened = path;
    return QString();
  });
  EXPECT_TRUE(f.during([&](calllog::ZlogaDialog& d) {
    formbase::BoundControl* longitude = d.fields().control("zlog.longitude");
    qobject_cast<QLineEdit*>(longitude->widget())->setText("-83.5");  // typed, not yet left
    d.findChild<QPushButton*>("displayOnGlobe")->click();
    d.findChild<QPushButton*>("saveGlobeImage")->click();
    d.endEditSave();
  }));
  platform::useViewerOpener({});
  ASSERT_FALSE(opened.isEmpty());
  std::ifstream in(opened.toStdString());
  std::stringstream kml;
  kml << in.rdbuf();
  // Latitude 42.5 comes from the stored call and longitude -83.5 from the box, so using the stored
  // -83.25 would fail.
  EXPECT_EQ(kml.str(), calllog::globeViewKml("7", 42.5, -83.5));
  ASSERT_FALSE(f.io.waited.empty());
  EXPECT_EQ(f.io.waited.back(), calllog::kGlobeImageUnavailable);
  // The call was saved, yet the image button left no file name in it.
  EXPECT_EQ(f.stored("gpspic"), "");
  EXPECT_EQ(std::stod(f.stored("latitude")), 42.5);
}
