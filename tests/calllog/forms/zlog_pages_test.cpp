// What the log entry form shows of a record: the page marks, the completion colour on pages 1
// and 2 in every mode, the status texts and which boxes take a right click.
#include <gtest/gtest.h>

#include <algorithm>

#include <QTabWidget>

#include "support/zlog_form_fixture.h"

using namespace calllogtest;
using xbase::Value;

namespace {

// Reads the fill colour the widget carries at that moment, from the palette's Base role, so the
// tests below compare what is painted behind the text and not the date rule.
QColor base(formbase::BoundControl* c) { return c->widget()->palette().color(QPalette::Base); }

}  // namespace

// Opens a new form for each case and reads the five captions before any mode is entered, so the
// marks have to be right from opening. The colour is read after entering View and again after
// Edit.
TEST(ZlogPages, CaptionsAreMarkedByTheFirstCharacterOfTheirFieldAndCompletionIsRedWhileOpen) {
  struct Case {
    const char* what;
    th::Row call;
    std::vector<QString> captions;
    QColor complete;
  };
  const QColor red(255, 0, 0), white(255, 255, 255);
  // The third case holds the edges. Its memo starts with a carriage return, so Response stays
  // unmarked although text follows; picfile2 is filled but picfile is not, so Pictures stays
  // unmarked; and 01/01/2000 still counts as open, while one day later, 01/02/2000 in the second
  // case, gives white.
  const std::vector<Case> cases = {
      {"nothing attached, no completion date",
       {{"logno", S("1")}},
       {"Phone Call/Complaint", "Response", "Pictures", "GPS", "PDF"},
       red},
      {"all attached, completed 01/02/2000",
       {{"logno", S("1")}, {"actions", S("Plowed")}, {"picfile", S("a.jpg")}, {"gpspic", S("b.jpg")},
        {"pdffile", S("c.pdf")}, {"dated", Value::ofDate(xbase::Date::fromYmd(2000, 1, 2))}},
       {"Phone Call/Complaint", "Response (ENTERED)", "Pictures (DISPLAYED)", "GPS (DISPLAYED)", "PDF (DISPLAYED)"},
       white},
      {"a memo opening with a line break, the second picture alone, completed 01/01/2000",
       {{"logno", S("1")}, {"actions", S("\r\nPlowed")}, {"picfile2", S("a.jpg")},
        {"dated", Value::ofDate(xbase::Date::fromYmd(2000, 1, 1))}},
       {"Phone Call/Complaint", "Response", "Pictures", "GPS", "PDF"},
       red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FormFolder f("0000000041", {{c.call}});
    // Pages count from 1 and the vector from 0: page 5 is compared with captions[4].
    for (int page = 1; page <= 5; ++page) EXPECT_EQ(f.form->pageCaption(page), c.captions[page - 1]);
    for (formbase::Mode m : {formbase::Mode::View, formbase::Mode::Edit}) {
      f.form->enter(m);
      EXPECT_EQ(base(f.form->fields().control("zlog.dated", 1)), c.complete);
      EXPECT_EQ(base(f.form->fields().control("zlog.dated", 2)), c.complete);
    }
  }
}

// Reads the hint and the right-click flag from each box's entry spec without sending a key or
// click. The flag can't be told from the text: zlog.phone2 and zlog.culv_no both name F10 alone,
// yet only the first takes a right click.
TEST(ZlogPages, StatusTextsAndRightClicksAreThoseOfTheirBoxes) {
  FormFolder f("0000000041");
  struct Case {
    const char* binding;
    const char* status;
    bool rightClick;
  };
  const Case cases[] = {
      {"zlog.takeby", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Users", true},
      {"zlog.who", "Press F10 or RIGHT MOUSE CLICK for Popup of Valid Users", true},
      {"zlog.phone2", "Press F10 for Popup of Constituents by Home Phone Number", true},
      {"zlog.opcode", "Press F10 or RIGHT MOUSE CLICK for Popup of Work Codes", true},
      {"zlog.loccode", "Press F10 for Popup of Roads (by Road Section)", true},
      {"zlog.wonumber", "Press or RIGHT MOUSE CLICK F10 to Assign Next Work Order Number", true},
      {"zlog.culv_no", "Press F10 for Popup of Valid Culverts", false},
      {"zlog.guard_no", "Press F10 for Popup of Valid Guardrails", false},
      {"zlog.email", "", false},
  };
  for (const Case& c : cases) {
    const formbase::Entry& e = f.box(c.binding)->spec().entry;
    EXPECT_EQ(e.hint, c.status) << c.binding;
    EXPECT_EQ(e.rightClick, c.rightClick) << c.binding;
  }
}

// The counter holds the last number given, so 99 yields 100, padded with zeros to the same 14
// characters.
TEST(ZlogPages, F10OnTheWorkOrderBoxGivesTheNextWorkOrderNumber) {
  FormFolder f("0000000041");
  f.counter("0000000041", "00000000000099");
  f.add();
  QWidget* box = f.box("zlog.wonumber")->widget();
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F10);
  QTest::qWait(30);  // the mapped key arrives as a posted event
  EXPECT_EQ(f.shown("zlog.wonumber"), "00000000000100");
  // The stored counter has moved on too, though the test never saves the added call.
  EXPECT_EQ(xbase::rtrim(f.counterValue("lstwonum")), "00000000000100");
}

TEST(ZlogPages, ASignIsRightAlignedAndAChangedStructureGoesToTheDispatcher) {
  FormFolder f("0000000041");
  f.add();
  f.box("zlog.sign_no")->entered();
  f.type("zlog.sign_no", "123");
  // The field is 20 wide: 17 blanks and then the three typed characters.
  EXPECT_EQ(f.form->mainTable()->text("sign_no").bytes, std::string(17, ' ') + "123");
  const size_t before = f.messages.size();
  f.box("zlog.culv_no")->entered();
  f.box("zlog.culv_no")->left();  // unchanged: no picker
  EXPECT_EQ(f.messages.size(), before);
  // Searches the whole list because the position of the message is not fixed; the culvert visit
  // added none, so it was there before that visit.
  EXPECT_TRUE(std::any_of(f.messages.begin(), f.messages.end(), [](const formbase::FormMessage& m) {
    return m.text == "Popup selection is not available for this field";
  }));
}

TEST(ZlogPages, StructureNumbersAreStoredAsTypedAndAPartPhoneKeepsItsDash) {
  FormFolder f("0000000041");
  f.add();
  struct Case {
    const char* binding;
    const char* typed;
    const char* stored;
  };
  // All six cases go into the same added record. Case and punctuation of structure numbers survive
  // ("Br 7a", "gr/12"), while 555999 gains its dashes and becomes "555-999-".
  for (const Case& c : {Case{"zlog.culv_no", "g-9x", "g-9x"}, Case{"zlog.bridge", "Br 7a", "Br 7a"},
                        Case{"zlog.guard_no", "gr/12", "gr/12"}, Case{"zlog.phone", "555999", "555-999-"},
                        Case{"zlog.phone2", "555-999-12", "555-999-12"}, Case{"zlog.fax", "", ""}}) {
    auto* edit = qobject_cast<QLineEdit*>(f.box(c.binding)->widget());
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    // An empty string types no keys, so the box is cleared by hand; the fax field must then hold
    // blanks and no bare dashes.
    if (!*c.typed) edit->clear();
    f.box(c.binding)->left();
    // substr(5) drops the "zlog." prefix, leaving the field name: "zlog.phone" gives "phone".
    EXPECT_EQ(xbase::rtrim(f.form->mainTable()->text(std::string(c.binding).substr(5)).bytes), c.stored) << c.binding;
  }
  // Compared without trimming: 8 characters and 4 blanks fill the 12-wide field.
  EXPECT_EQ(f.form->mainTable()->text("phone").bytes, "555-999-    ");
}

TEST(ZlogPages, ACompletionDateTypedOnEitherPageShowsOnBothAtOnce) {
  const QColor red(255, 0, 0), white(255, 255, 255);
  FormFolder f("0000000041", {{{{"logno", S("1")}}}});
  f.form->cmdEditClick();
  formbase::BoundControl* page1 = f.form->fields().control("zlog.dated", 1);
  formbase::BoundControl* page2 = f.form->fields().control("zlog.dated", 2);
  // The tab index counts from 0 but the page argument of control() from 1, so index 1 brings up
  // page 2.
  f.form->pageFrame()->setCurrentIndex(1);
  qobject_cast<QLineEdit*>(page2->widget())->setText("03/04/2024");
  // setText moves no focus, so the test itself reports that the box was left.
  page2->left();
  EXPECT_EQ(page1->text(), "03/04/2024");
  EXPECT_EQ(base(page1), white);
  EXPECT_EQ(base(page2), white);
  f.form->pageFrame()->setCurrentIndex(0);
  qobject_cast<QLineEdit*>(page1->widget())->setText("01/01/2000");  // still open
  page1->left();
  EXPECT_EQ(page2->text(), "01/01/2000");
  EXPECT_EQ(base(page2), red);
}
