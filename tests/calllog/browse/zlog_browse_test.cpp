// The entry form's Browse through the log filter browse: the call chosen with Ctrl+W is shown and
// stored with what the browse window changed; Esc, in the window or the dialog, goes back to the
// call shown before; Exit counts as a choice of that call.
#include <algorithm>

#include <QSettings>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "support/zlog_form_fixture.h"
#include "support/browse_grid_support.h"
#include "calllog/browse/brszlog2_browse.h"
#include "calllog/browse/registrations.h"
#include "formbase/core/registry.h"

using namespace calllogtest;

namespace {

// Answers the dialog with `button` (null: the Esc key), then, in the browse window, edits the
// company of `logno` and leaves with `key`.
void answerBrowse(const char* button, const char* logno, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [=] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (!w->isVisible()) continue;
      if (auto* d = qobject_cast<formbase::BrowseFilterForm*>(w)) {
        if (button) browsetest::button(d, button)->click();
        else QTest::keyClick(d, Qt::Key_Escape);
        if (!button || std::string(button) == "cmdExit") poll->deleteLater();
        return;
      }
      if (auto* b = qobject_cast<formbase::BrowseWindow*>(w)) {
        poll->deleteLater();
        formbase::GridModel& m = *b->model();
        const std::vector<std::string> lognos = browsetest::column(m, "Log");
        const int row = int(std::find(lognos.begin(), lognos.end(), logno) - lognos.begin());
        m.setData(m.index(row, browsetest::columnOf(m, "Company")), QStringLiteral("ACME"), Qt::EditRole);
        b->grid()->setCurrentIndex(m.index(row, 0));
        QTest::keyClick(b->grid(), key, modifiers);
        return;
      }
    }
  });
  poll->start(10);
}

}  // namespace

TEST(ZlogBrowse, CtrlWShowsAndStoresTheChosenCallEscGoesBackAndExitKeepsTheCallShown) {
  struct Case {
    const char* what;
    const char* button;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    const char* shown;
    const char* storedCompany3;
  };
  const Case cases[] = {
      {"New Filter, Ctrl+W on call 3", "cmdContinue", Qt::Key_W, Qt::ControlModifier, "3", "ACME"},
      {"New Filter, Esc in the window", "cmdContinue", Qt::Key_Escape, Qt::NoModifier, "1", ""},
      {"Exit", "cmdExit", Qt::Key_unknown, Qt::NoModifier, "1", ""},
      {"Esc in the dialog", nullptr, Qt::Key_unknown, Qt::NoModifier, "1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFolder f("0000000041", {{{{"logno", S("1")}, {"lname", S("ANN")}}},
                                {{{"logno", S("2")}, {"lname", S("BOB")}}},
                                {{{"logno", S("3")}, {"lname", S("CAROL")}}}});
    calllog::browse::registerAll(f.actions);  // files the entry form's Browse
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(f.data()));
    ASSERT_EQ(xbase::rtrim(f.form->mainTable()->text("logno").bytes), "1");
    answerBrowse(c.button, "3", c.key, c.modifiers);
    f.form->bar()->cmdBrowse->click();
    EXPECT_EQ(xbase::rtrim(f.form->mainTable()->text("logno").bytes), c.shown);
    EXPECT_EQ(f.form->mode(), formbase::Mode::View);
    EXPECT_TRUE(f.form->isEnabled());
    EXPECT_EQ(f.stored("zlog", "cname").at(2), c.storedCompany3);
    EXPECT_EQ(f.shown("zlog.lname").toStdString(), c.shown == std::string("3") ? "CAROL" : "ANN");
  }
}
