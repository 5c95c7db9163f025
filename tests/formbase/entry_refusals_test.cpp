// What a box cannot store as shown is refused or cut visibly, with a word naming the box: digits
// past a number's positions, text past the field's width, characters the table's code page
// cannot hold (one-line boxes, memos and grid cells alike) and control characters in a
// one-line box. What is stored is always what the screen shows.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/bound_controls.h"
#include "formbase/grid_model.h"
#include "formbase/kvform.h"
#include "xbase/cursor.h"

namespace {

using namespace formbase;
using fbtest::MessageLog;
using xbase::Value;

// Feeds a form and a grid over a one-record table with input their fields cannot hold, and checks
// the three places it could show: the box, the message log and the cursor's buffer. Each test
// starts in edit mode on a fresh table. Keystrokes are judged one at a time and a paste as a
// whole, while a memo is judged when it is left. A message names the box by its label without the
// colon, and tests clear the log where an earlier message could satisfy a later check.
const QString kEmoji = QString::fromUtf8("\xF0\x9F\x98\x80");

// `dir` must stay above `folder`, whose initialiser reads its path. The table is created and
// closed here, before the form opens it, and the temporary directory is removed with this object.
struct CallsFolder {
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString() + "/";
  CallsFolder() {
    // The field sizes set the limits the tests expect. logpt has 8 positions with 4 decimals:
    // three integer digits, the point and four decimals make 999.9999 the largest value, and a
    // minus sign uses one position, so the smallest is -99.9999.
    auto c = xbase::Cursor::create(
        folder + "calls.dbf",
        xbase::TableSchema({xbase::FieldDef::character("cname", 10), xbase::FieldDef::numeric("logpt", 8, 4),
                            xbase::FieldDef::numeric("vendorno", 7, 0), xbase::FieldDef::memo("notes")},
                           xbase::TableVariant::Current));
    c->appendBlank();
    c->replaceText("cname", std::string("ACME"));
    c->close();
  }
};

class EntryRefusals : public testing::Test {
 protected:
  void SetUp() override {
    FormSpec s;
    s.name = "kvcalls";
    TableSpec calls;
    calls.alias = "calls";
    s.tables = {calls};
    s.fields = {FieldSpec("calls.cname", "Company:", text()).width(10), FieldSpec("calls.logpt", "Log Pt.", number("999.9999")),
                FieldSpec("calls.vendorno", "Vendor #:", number("9999999")), FieldSpec("calls.notes", "Message:", memo())};
    FormContext context;
    context.dataFolder = folder.folder;
    form = std::make_unique<KvForm>(s, context);
    ASSERT_TRUE(form->load());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Boxes take input only in edit mode, so a test that saves or reverts successfully would have
    // to call edit() again before typing.
    ASSERT_TRUE(form->edit());
  }
  // The binding must be one declared in SetUp, since the control is dereferenced without a null
  // check.
  QLineEdit* line(const char* binding) const { return qobject_cast<QLineEdit*>(form->fields().control(binding)->widget()); }
  QPlainTextEdit* memoBox() const { return qobject_cast<QPlainTextEdit*>(form->fields().control("calls.notes")->widget()); }
  xbase::Cursor& calls() const { return *form->mainTable(); }
  static void clear(QLineEdit* box) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
  }
  // Keys as a keyboard layout with these letters sends them, one character at a time.
  static void type(QWidget* box, const QString& text) {
    // Splitting by code point keeps a character outside the 16-bit range, which QString holds as
    // two units, in a single key event. The key code is unknown, so the event's text alone carries
    // the character.
    for (uint cp : text.toUcs4()) {
      const QString ch = QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1);
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
      QApplication::sendEvent(box, &press);
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
      QApplication::sendEvent(box, &release);
    }
  }
  // Pastes at the cursor without clearing first, so text already in the box stays; it also
  // replaces what the clipboard held.
  static void paste(QLineEdit* box, const QString& text) {
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->paste();
  }
  // True when this exact text was logged at least once since the log was last cleared; repeats
  // pass too.
  bool saidOnce(const QString& text) {
    return std::count_if(log.seen.begin(), log.seen.end(), [&](const FormMessage& m) { return m.text == text; }) >= 1;
  }

  CallsFolder folder;
  MessageLog log;
  std::unique_ptr<KvForm> form;
};

}  // namespace

TEST_F(EntryRefusals, ANumberBoxTakesNoDigitItCannotHoldAndNamesItsRange) {
  struct Case {
    const char* binding;
    const char* typed;
    const char* shown;
    const char* field;
    double stored;
    const char* said;
  } cases[] = {
      {"calls.logpt", "123456.789", "123.789", "logpt", 123.789, "Log Pt. takes a number from -99.9999 to 999.9999"},
      {"calls.logpt", "1.23456", "1.2345", "logpt", 1.2345, "Log Pt. takes a number from -99.9999 to 999.9999"},
      {"calls.vendorno", "99999999999", "9999999", "vendorno", 9999999,
       "Vendor # takes a whole number from -999999 to 9999999"},
  };
  // In the first case 1, 2 and 3 fill the integer part, 4, 5 and 6 are refused, and the point and
  // 789 still go in, giving 123.789. The Tab then stores the value, which must equal what the box
  // showed.
  for (const Case& c : cases) {
    log.seen.clear();
    QLineEdit* box = line(c.binding);
    clear(box);
    QTest::keyClicks(box, c.typed);
    EXPECT_EQ(box->text(), c.shown) << c.typed;
    EXPECT_TRUE(saidOnce(c.said)) << c.typed;
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_DOUBLE_EQ(calls().number(c.field), c.stored) << c.typed;  // what the box showed
  }
  // A pasted number that does not fit is not taken at all.
  log.seen.clear();
  QLineEdit* logpt = line("calls.logpt");
  clear(logpt);
  // Typed key by key, this same string became 123.789; pasted, it is judged as one number and
  // leaves the box empty.
  paste(logpt, "123456.789");
  EXPECT_EQ(logpt->text(), "");
  EXPECT_TRUE(saidOnce("Log Pt. takes a number from -99.9999 to 999.9999"));
}

TEST_F(EntryRefusals, PastedTextLongerThanTheFieldIsCutVisiblyWithANotice) {
  QLineEdit* company = line("calls.cname");
  clear(company);
  paste(company, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(company->text(), "ABCDEFGHIJ");
  EXPECT_TRUE(saidOnce("Company holds 10 characters - the rest was not taken"));
  EXPECT_EQ(QApplication::focusWidget(), company);  // full, but left where the cut shows
  QTest::keyClick(company, Qt::Key_Tab);
  EXPECT_EQ(calls().text("cname").bytes, "ABCDEFGHIJ");
}

TEST_F(EntryRefusals, CharactersTheCodePageCannotHoldAreRefusedByName) {
  QLineEdit* company = line("calls.cname");
  clear(company);
  // é is one byte, E9, in the table's code page, so it is accepted, while Ж has no byte there and
  // is dropped without disturbing what was typed before it.
  type(company, QString::fromUtf8("Café"));
  type(company, QString::fromUtf8("Ж"));
  EXPECT_EQ(company->text(), QString::fromUtf8("Café"));
  EXPECT_TRUE(saidOnce(QString::fromUtf8("Company cannot hold \"Ж\" - the table's code page has no such character")));
  // One bad character refuses the whole paste: the leading space, which would fit, is not inserted
  // either.
  paste(company, " " + kEmoji);
  EXPECT_EQ(company->text(), QString::fromUtf8("Café"));
  EXPECT_TRUE(saidOnce("Company cannot hold \"" + kEmoji + "\" - the table's code page has no such character"));
  QTest::keyClick(company, Qt::Key_Tab);
  // Four bytes of text and six spaces fill the ten positions of the field.
  EXPECT_EQ(calls().text("cname").bytes, "Caf\xE9      ");

  // A memo the same, when it is left: the focus stays, nothing is stored, Save is refused.
  QPlainTextEdit* notes = memoBox();
  notes->setFocus();
  notes->insertPlainText("Pothole " + kEmoji);
  log.seen.clear();
  QTest::keyClick(notes, Qt::Key_Tab);
  const QString said = "Message cannot hold \"" + kEmoji + "\" - the table's code page has no such character";
  ASSERT_TRUE(fbtest::pumpUntil([&] { return saidOnce(said); }));
  EXPECT_TRUE(fbtest::pumpUntil([&] { return QApplication::focusWidget() == notes; }));
  EXPECT_EQ(calls().memo("notes").bytes, "");
  EXPECT_FALSE(form->save());
  EXPECT_TRUE(form->editing());
  EXPECT_EQ(notes->toPlainText(), "Pothole " + kEmoji);
}

TEST_F(EntryRefusals, ControlCharactersStayOutOfOneLineBoxesAndMemosKeepTheirLines) {
  QLineEdit* company = line("calls.cname");
  clear(company);
  // Pasted text that is too long is cut, but control characters refuse all of it: even the leading
  // AB stays out, and the message lists each kind found.
  paste(company, "AB\tCD\n");
  EXPECT_EQ(company->text(), "");
  EXPECT_TRUE(saidOnce("Company cannot hold a TAB, a line break - a one-line box takes no control characters"));
  // A decomposed accent comes in as the one letter the code page holds.
  paste(company, QString::fromUtf8("Cafe\xCC\x81"));
  EXPECT_EQ(company->text(), QString::fromUtf8("Café"));

  QPlainTextEdit* notes = memoBox();
  notes->setFocus();
  notes->insertPlainText("line one\n\tline two");
  QTest::keyClick(notes, Qt::Key_Tab);
  // The line break the editor holds as a single LF is stored as CR LF, while the tab is kept as it
  // is.
  EXPECT_EQ(calls().memo("notes").bytes, "line one\r\n\tline two");
}

TEST_F(EntryRefusals, AGridCellRefusesWhatItsFieldCannotStoreWithAWord) {
  // The grid works on the form's own cursor, already in edit mode, and its messages use the column
  // titles given here.
  GridModel grid(calls(), {{"cname", "Company"}, {"logpt", "Log Pt."}});
  grid.setEditable(true);
  ASSERT_EQ(grid.rowCount(), 1);
  struct Case {
    int column;
    QString typed;
    QString said;
  } cases[] = {
      {0, QString::fromUtf8("Жуков"),
       QString::fromUtf8("Company cannot hold \"Ж\", \"у\", \"к\", \"о\", \"в\" - the table's code page has no such character")},
      {0, "ABCDEFGHIJKL", "Company holds 10 characters"},
      {0, "A\tB", "Company cannot hold a TAB - a one-line box takes no control characters"},
      {1, "1234", "Log Pt. takes a number from -99.9999 to 999.9999"},
  };
  // A cell refuses a value outright where a box would cut it: twelve letters leave ACME in place,
  // not their first ten. 1234 fails because logpt has room for three integer digits.
  for (const Case& c : cases) {
    log.seen.clear();
    EXPECT_FALSE(grid.setData(grid.index(0, c.column), c.typed, Qt::EditRole)) << c.typed.toStdString();
    EXPECT_TRUE(saidOnce(c.said)) << c.typed.toStdString();
  }
  EXPECT_EQ(xbase::rtrim(calls().text("cname").bytes), "ACME");
  // A comma is read as the decimal point in this column, so 12,5 is stored as 12.5.
  EXPECT_TRUE(grid.setData(grid.index(0, 1), "12,5", Qt::EditRole));
  EXPECT_DOUBLE_EQ(calls().number("logpt"), 12.5);
}
