// The log entry form on a fixture data folder: Add with its number and defaults, Save with the
// constituent update, Create Duplicate Record, and the road section check through `kvroada`.
#include <gtest/gtest.h>

#include <QDate>
#include <QTabWidget>
#include <functional>

#include "calllog/constituent_note.h"
#include "support/files.h"

#include "support/zlog_form_fixture.h"

using namespace calllogtest;


TEST(ZlogForm, AddShowsTheNextNumberPaddedToTenWithTheDefaults) {
  FormFolder f("0000000041");
  f.add();
  EXPECT_EQ(f.form->mode(), formbase::Mode::Add);
  EXPECT_EQ(f.shown("zlog.logno"), "0000000042");
  EXPECT_EQ(f.shown("zlog.city"), "NORTHFIELD");
  EXPECT_EQ(f.shown("zlog.state"), "OH");
  EXPECT_EQ(f.shown("zlog.zip"), "44067");
  EXPECT_EQ(f.shown("zlog.twp"), "GRN");
  EXPECT_EQ(f.shown("zlog.takeby"), "ADAMS,MARY");
  EXPECT_EQ(f.shown("zlog.date"), QDate::currentDate().toString("MM/dd/yyyy"));
  EXPECT_EQ(f.shown("zlog.contact"), QDate::currentDate().toString("MM/dd/yyyy"));
  EXPECT_EQ(f.form->pageFrame()->currentIndex(), 0);
}

// A counter that gives no number stops the Add: nothing is appended, the form stays on the call
// it showed, and the clerk is told why with the counter table named. Neither can an old call
// without a number be edited then, nor any call saved without one.
TEST(ZlogForm, ACounterThatCannotBeWrittenStopsTheAdd) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<th::HeldElsewhere>(FormFolder&)> spoil;
    const char* told;
  };
  const Case cases[] = {
      {"locked by another workstation",
       [](FormFolder& f) {
         auto held = std::make_unique<th::HeldElsewhere>(th::HeldElsewhere::lockingFirstRecord(f.path("znumber")));
         EXPECT_TRUE(held->opened());
         return held;
       },
       "The counter logno of znumber is locked by another workstation"},
      {"unreadable",
       [](FormFolder& f) {
         testsupport::writeAll(f.path("znumber"), "");
         return nullptr;
       },
       "znumber.dbf"},
      {"zero",
       [](FormFolder& f) {
         f.counter("0");
         return nullptr;
       },
       "The Last Log Number in znumber.dbf gives no next number - Check System Variables"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"lname", S("SHOWN")}}}, {{{"lname", S("OLD")}}}});
    auto held = c.spoil(f);
    f.add();
    EXPECT_EQ(f.form->mode(), formbase::Mode::View);
    EXPECT_EQ(f.stored("zlog", "logno"), (std::vector<std::string>{"0000000007", ""}));
    EXPECT_EQ(f.shown("zlog.lname"), "SHOWN");
    ASSERT_EQ(f.io.waited.size(), 1u);
    EXPECT_NE(f.io.waited[0].find(c.told), std::string::npos) << f.io.waited[0];
    EXPECT_NE(f.io.waited[0].find("no call can be saved without a log number"), std::string::npos);

    if (held) continue;  // one wait for the lock is enough
    f.form->bar()->cmdLast->click();  // the old call without a number
    f.form->bar()->cmdEdit->click();
    EXPECT_EQ(f.form->mode(), formbase::Mode::View);
    EXPECT_EQ(f.io.waited.size(), 2u);
  }
  // Even a call whose number went blank on the form is not saved.
  FormFolder f("0000000041");
  f.add();
  f.form->mainTable()->replace("logno", xbase::Value::character(""));
  f.save();
  EXPECT_EQ(f.form->mode(), formbase::Mode::Add);
  EXPECT_EQ(f.io.waited.back(), "This call has no log number and cannot be saved - press Revert");
  EXPECT_TRUE(f.stored("zlog", "logno").empty());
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

// One Save, one outcome: a constituent row held at another workstation keeps the call unsaved
// too, on the form; a Save stopped after its call was stored is finished by the next Save.
TEST(ZlogForm, TheCallAndItsConstituentAreSavedTogether) {
  FormFolder f("0000000041", {}, {{"zname", {{{{"lname", S("SMITH")}, {"wphone", S("419-555-1234")}}}}}});
  {
    th::HeldElsewhere holder(th::HeldElsewhere::lockingFirstRecord(f.path("zname")));
    ASSERT_TRUE(holder.opened());
    f.add();
    f.type("zlog.lname", "SMITH");
    f.type("zlog.phone", "419-555-1234");
    f.type("zlog.city", "AKRON");
    f.save();
    EXPECT_EQ(f.form->mode(), formbase::Mode::Add);
    EXPECT_TRUE(f.stored("zlog", "logno").empty());
    EXPECT_EQ(f.stored("zname", "city"), std::vector<std::string>{""});
  }
  f.save();
  EXPECT_EQ(f.form->mode(), formbase::Mode::View);
  EXPECT_EQ(f.stored("zlog", "city"), std::vector<std::string>{"AKRON"});
  EXPECT_EQ(f.stored("zname", "city"), std::vector<std::string>{"AKRON"});

  // Another workstation's Save stopped between its two commits: its call is down, its note left.
  {
    xbase::OpenOptions o;
    o.buffering = xbase::Buffering::Table;
    auto zlog = xbase::Cursor::open(f.path("zlog"), "zlog", o);
    zlog->appendBlank();
    zlog->replace("logno", S("0000000090"));
    zlog->replace("lname", S("JONES"));
    zlog->replace("phone", S("419-555-9090"));
    auto note = calllog::ConstituentNote::write(f.data(), *zlog);
    zlog->commit();
  }
  f.add();
  f.type("zlog.lname", "BROWN");
  f.type("zlog.phone", "419-555-4321");
  f.save();
  EXPECT_EQ(f.stored("zname", "lname"), (std::vector<std::string>{"SMITH", "JONES", "BROWN"}));
}

// A damaged related table leaves the form working: what needs the table says it cannot be used.
TEST(ZlogForm, AnEmptyRoadMasterBlocksOnlyWhatNeedsIt) {
  FormFolder f("0000000041", {}, {}, [](FormFolder& f) { testsupport::writeAll(f.path("rdmast"), ""); });
  ASSERT_TRUE(f.form->isVisible());
  f.add();
  ASSERT_EQ(f.form->mode(), formbase::Mode::Add);
  f.type("zlog.lname", "SMITH");
  f.type("zlog.route", "CR5");  // the route rule reads the road master
  f.type("zlog.loccode", "CR5    001");  // and so does the road section check
  ASSERT_EQ(f.messages.size(), 2u);
  for (const auto& m : f.messages) {
    EXPECT_TRUE(m.text.startsWith("The table rdmast.dbf cannot be used: ")) << m.text.toStdString();
    EXPECT_TRUE(m.text.endsWith(" - Use System > Scan and Repair Data Files")) << m.text.toStdString();
  }
  f.save();
  EXPECT_EQ(f.form->mode(), formbase::Mode::View);
  EXPECT_EQ(f.stored("zlog", "logno"), std::vector<std::string>{"0000000042"});
  EXPECT_EQ(f.stored("zlog", "loccode"), std::vector<std::string>{"CR5    001"});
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
