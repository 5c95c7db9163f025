// "Print Reports" of the page-1 shortcut menu: a call being edited is saved first (its
// constituent updated), the log report selection opens narrowed to the call's company, last name
// and phones with every other range open, and the form comes back to the same call.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "formbase/core/variables.h"
#include "reports/forms/selzlog_selection.h"
#include "reports/forms/registrations.h"
#include "support/zlog_form_fixture.h"

using namespace calllogtest;

namespace {

struct Seen {
  bool opened = false;
  std::map<std::string, std::string> boxes;  // object name -> text
  std::vector<std::string> znameCompanies, zlogCompanies;
};

}  // namespace

TEST(PrintReports, SavesTheEditedCallOpensTheSelectionNarrowedToItAndReturnsToIt) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"cname", S("ACME GRAVEL")}, {"lname", S("FIRST")}}},
                              {{{"logno", S("0000000008")}, {"cname", S("OLD NAME")}, {"lname", S("HARRIS")},
                                {"phone", S("419-555-0101")}, {"phone2", S("419-555-0202")}, {"zip", S("44067")}}},
                              {{{"logno", S("0000000009")}, {"cname", S("ZEBRA FARM")}}}});
  reports::registerAll(f.actions);
  f.form->navigate("TOP");
  f.form->navigate("NEXT");
  ASSERT_EQ(f.shown("zlog.logno").trimmed().toStdString(), "0000000008");
  f.form->bar()->cmdEdit->click();
  f.type("zlog.cname", "BIRCH LANE");

  Seen seen;
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [&] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* sel = qobject_cast<reports::SelzlogSelection*>(w);
      if (!sel || !sel->isVisible()) continue;
      poll->stop();
      poll->deleteLater();
      seen.opened = true;
      for (const char* box : {"MCNAME51", "ECNAME51", "MLNAME51", "ELNAME51", "MPHONE51", "EPHONE51", "MHOME51",
                              "EHOME51", "MROUTE51", "EROUTE51", "EWONUM51"})
        if (auto* e = sel->findChild<QLineEdit*>(box)) seen.boxes[box] = xbase::rtrim(e->text().toStdString());
      seen.znameCompanies = f.stored("zname", "supnam");
      seen.zlogCompanies = f.stored("zlog", "cname");
      sel->outputButton("Exit")->click();
      return;
    }
  });
  poll->start(10);
  f.form->gridpop1(4);

  ASSERT_TRUE(seen.opened);
  // Saved before the selection opened: the call committed, the constituent updated.
  EXPECT_EQ(seen.zlogCompanies, (std::vector<std::string>{"ACME GRAVEL", "BIRCH LANE", "ZEBRA FARM"}));
  EXPECT_EQ(seen.znameCompanies, std::vector<std::string>{"BIRCH LANE"});
  const std::map<std::string, std::string> narrowed = {
      {"MCNAME51", "BIRCH LANE"},   {"ECNAME51", "BIRCH LANE"},   {"MLNAME51", "HARRIS"},
      {"ELNAME51", "HARRIS"},       {"MPHONE51", "419-555-0101"}, {"EPHONE51", "419-555-0101"},
      {"MHOME51", "419-555-0202"},  {"EHOME51", "419-555-0202"},  {"MROUTE51", ""},
      {"EROUTE51", "ZZZZZZZ"},      {"EWONUM51", std::string(16, 'Z')}};
  EXPECT_EQ(seen.boxes, narrowed);

  EXPECT_EQ(f.form->mode(), formbase::Mode::View);
  EXPECT_EQ(f.shown("zlog.logno").trimmed().toStdString(), "0000000008");
  EXPECT_EQ(f.shown("zlog.cname").trimmed().toStdString(), "BIRCH LANE");
  // The selection released its ranges when it closed.
  EXPECT_FALSE(formbase::Variables::global().has("mcname5"));
}

TEST(PrintReports, WithoutTheLogReportsItIsNotAvailable) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}}}});
  f.form->gridpop1(4);
  EXPECT_EQ(f.io.shown, std::vector<std::string>{"Feature not available."});
}
