// The one-record dialog over a call of a table-buffered log: the caller commits or reverts on its
// answer, whichever page the changes were made on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../calllog_fixture.h"
#include "calllog/dialog_answer.h"
#include "calllog/forms/zloga.h"
#include "formbase/bound_controls.h"
#include "formbase/form_messages.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

using namespace calllogtest;

namespace {

const char* const kTables[] = {"zlog", "rdmast", "town", "zprior", "zuser", "zname", "moptab"};

struct DialogFolder : LogFolder {
  xbase::DataSession session;
  DialogFolder() {
    for (const char* t : kTables) make(t);
    make("zlog", {{{{"logno", S("1")}, {"fname", S("ANN")}, {"lname", S("LEE")}, {"invoice", S("A1")}}}});
    formbase::setMessageSink([](const formbase::FormMessage&) { return true; });
    xbase::OpenOptions o;
    o.buffering = xbase::Buffering::Table;
    session.open(path("zlog"), "zlog", o).first();
  }
  ~DialogFolder() { formbase::setMessageSink({}); }

  // Runs the dialog, changes a box of page 1 and one of page 2, then ends it by `end`; the
  // caller's answer.
  bool run(const std::function<void(calllog::Zloga&)>& end) {
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [this, poll, end] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<calllog::Zloga*>(w); d && d->isVisible()) {
          poll->stop();
          poll->deleteLater();
          openedOnDate = d->focusWidget() == d->fields().control("zlog.date")->widget();
          for (auto [binding, value] : {std::pair{"zlog.fname", "BOB"}, std::pair{"zlog.invoice", "B2"}}) {
            formbase::BoundControl* box = d->fields().control(binding);
            qobject_cast<QLineEdit*>(box->widget())->setText(value);
            box->left();
          }
          end(*d);
          return;
        }
    });
    poll->start(10);
    formbase::FormContext c;
    c.dataFolder = data();
    c.programFolder = data();
    bool keep = calllog::runZloga(session, c, io, nullptr);
    calllog::applyDialogAnswer(*session.find("zlog"), keep, io);
    return keep;
  }
  bool openedOnDate = false;
  std::string stored(const char* field) const { return xbase::rtrim(th::column(path("zlog"), field).at(0)); }
};

}  // namespace

TEST(Zloga, RevertAndTheCloseControlLeaveTheStoredCallSaveStoresItWithoutTheConstituentsAndItsTablesClose) {
  struct Case {
    const char* what;
    std::function<void(calllog::Zloga&)> end;
    bool keep;
  };
  const std::vector<Case> cases = {
      {"End Edit/REVERT", [](calllog::Zloga& d) { d.findChild<QPushButton*>("endEditRevert")->click(); }, false},
      {"the window's close control", [](calllog::Zloga& d) { d.close(); }, false},
      {"End Edit/SAVE", [](calllog::Zloga& d) { d.findChild<QPushButton*>("endEditSave")->click(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DialogFolder f;
    EXPECT_EQ(f.run(c.end), c.keep);
    EXPECT_TRUE(f.openedOnDate);
    EXPECT_EQ(f.stored("fname"), c.keep ? "BOB" : "ANN");
    EXPECT_EQ(f.stored("invoice"), c.keep ? "B2" : "A1");
    EXPECT_TRUE(th::column(f.path("zname"), "lname").empty());
    for (const char* own : {"moptab", "rdmast", "town", "zname", "zprior", "zuser"}) EXPECT_FALSE(f.session.has(own)) << own;
  }
}
