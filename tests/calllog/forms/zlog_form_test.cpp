// The log entry form on a fixture data folder: Add with its number and defaults, Save with the
// constituent update, Create Duplicate Record, and the road section check through `kvroada`.
#include <gtest/gtest.h>

#include <QDate>
#include <QTabWidget>

#include "zlog_form_fixture.h"

using namespace calllogtest;


TEST(ZlogForm, AddShowsTheNextNumberPaddedToTenWithTheDefaultsEvenWithoutANumber) {
  struct Case {
    const char* counter;
    const char* shownNumber;
  };
  for (const Case& c : {Case{"0000000041", "0000000042"}, Case{"0", ""}}) {
    SCOPED_TRACE(c.counter);
    FormFolder f(c.counter);
    f.add();
    EXPECT_EQ(f.form->mode(), formbase::Mode::Add);
    EXPECT_EQ(f.shown("zlog.logno"), c.shownNumber);
    EXPECT_EQ(f.shown("zlog.city"), "NORTHFIELD");
    EXPECT_EQ(f.shown("zlog.state"), "OH");
    EXPECT_EQ(f.shown("zlog.zip"), "44067");
    EXPECT_EQ(f.shown("zlog.twp"), "GRN");
    EXPECT_EQ(f.shown("zlog.takeby"), "ADAMS,MARY");
    EXPECT_EQ(f.shown("zlog.date"), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(f.shown("zlog.contact"), QDate::currentDate().toString("MM/dd/yyyy"));
    EXPECT_EQ(f.form->pageFrame()->currentIndex(), 0);
  }
}

TEST(ZlogForm, SaveStoresTheCallAndUpdatesTheConstituent) {
  FormFolder f("0000000041");
  f.add();
  f.type("zlog.fname", "JOHN");
  f.type("zlog.lname", "SMITH");
  f.type("zlog.phone", "419-555-1234");
  f.type("zlog.zip", "44067");
  f.save();
  EXPECT_EQ(f.form->mode(), formbase::Mode::View);
  EXPECT_EQ(f.stored("zlog", "logno"), std::vector<std::string>{"0000000042"});
  EXPECT_EQ(f.stored("zlog", "lname"), std::vector<std::string>{"SMITH"});
  EXPECT_EQ(f.stored("zname", "lname"), std::vector<std::string>{"SMITH"});
  EXPECT_EQ(f.stored("zname", "wphone"), std::vector<std::string>{"419-555-1234"});
}

TEST(ZlogForm, ADuplicateEqualsItsSourceButForItsNumberAndNeedsOne) {
  const th::Row call = {{"logno", S("0000000007")}, {"cname", S("ACME")}, {"wonumber", S("WO-12")},
                        {"notes", S("Tree down")},   {"latitude", N(41.5)}, {"pdffile", S("/tmp/a.pdf")}};
  {
    FormFolder f("0000000041", {{call}});
    f.form->gridpop1(5);
    ASSERT_EQ(f.stored("zlog", "logno"), (std::vector<std::string>{"0000000007", "0000000042"}));
    for (const char* field : {"cname", "wonumber", "notes", "latitude", "pdffile"}) {
      auto values = th::column(f.path("zlog"), field);
      EXPECT_EQ(values[0], values[1]) << field;
    }
    EXPECT_EQ(f.shown("zlog.logno"), "0000000042");  // the form stands on the copy
  }
  FormFolder none("0", {{call}});
  none.form->gridpop1(5);
  EXPECT_EQ(none.stored("zlog", "logno"), std::vector<std::string>{"0000000007"});
  EXPECT_FALSE(none.io.waited.empty());  // the clerk is told why
}

TEST(ZlogForm, AMissingRoadSectionIsAddedThroughTheDialogOrLeftOut) {
  struct Case {
    const char* button;
    std::vector<std::string> codes;
  };
  for (const Case& c : {Case{"endEditSave", {"CR5    001", "TR9    004"}}, Case{"endEditRevert", {"CR5    001"}}}) {
    SCOPED_TRACE(c.button);
    FormFolder f("0000000041");
    f.add();
    f.io.keys.push_back("Y");  // add the section
    answerKvroada(c.button);
    f.type("zlog.loccode", "TR9    004");
    EXPECT_EQ(f.stored("rdmast", "loccode"), c.codes);
    if (c.codes.size() == 2) {
      EXPECT_EQ(f.stored("rdmast", "recnum")[1], "0");
    }
    // Every leave of the box shows the right of way; a section not stored shows 0.00.
    ASSERT_FALSE(f.io.waited.empty());
    EXPECT_EQ(f.io.waited.back().rfind("Road Width-ROW ", 0), 0u);
    if (c.codes.size() == 1) {
      EXPECT_EQ(f.io.waited.back(), "Road Width-ROW       0.00");
    }
    // The log record itself can still be reverted.
    f.form->bar()->cmdEdit->click();
    EXPECT_EQ(f.form->mode(), formbase::Mode::View);
    EXPECT_TRUE(f.stored("zlog", "logno").empty());
    EXPECT_EQ(f.stored("rdmast", "loccode"), c.codes);
  }
}

TEST(ZlogForm, AKnownSectionFillsTheLogAndShowsItsWidth) {
  FormFolder f("0000000041");
  f.add();
  f.type("zlog.loccode", "CR5    001");
  EXPECT_EQ(f.shown("zlog.rdname"), "COUNTY ROAD 5");
  EXPECT_EQ(f.shown("zlog.route"), "CR5");
  EXPECT_EQ(f.io.waited.back(), "Road Width-ROW      66.00");
}

TEST(ZlogForm, AddDropsTheBrowseFilterAndBlanksTheSavedOne) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"cname", S("ACME")}}}},
               {{"dfilter", {{{{"table1", S("Zlog")}, {"filter1", S("cname = 'NONE'")}, {"order1", S("date1")}}}}}});
  f.form->mainTable()->setFilter(xbase::Predicate::compare("cname", xbase::CompareOp::Eq, xbase::Value::character("NONE")));
  f.add();
  EXPECT_EQ(f.shown("zlog.logno"), "0000000042");
  f.save();
  EXPECT_EQ(f.stored("dfilter", "filter1"), std::vector<std::string>{""});
  EXPECT_EQ(f.stored("dfilter", "order1"), std::vector<std::string>{"date1"});
  // Both records are in reach again: the filter is gone.
  f.form->navigate("TOP");
  EXPECT_EQ(f.shown("zlog.logno"), "0000000007");
}

TEST(ZlogForm, LeavingTheRoadSectionGoesOnToTheNextBox) {
  FormFolder f("0000000041");
  f.add();
  QWidget* section = f.box("zlog.loccode")->widget();
  section->setFocus();
  QTest::keyClicks(section, "CR5    001");
  QTest::keyClick(section, Qt::Key_Tab);
  EXPECT_EQ(f.io.waited.back(), "Road Width-ROW      66.00");
  EXPECT_EQ(QApplication::focusWidget(), f.box("zlog.twp")->widget());
}
