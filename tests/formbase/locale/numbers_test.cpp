// Numbers under a comma-decimal locale: the tables keep the point, every box, range box and
// grid cell shows the point, and a number typed with either mark is stored as meant.
#include <clocale>
#include <cstdio>

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "data/filter_expression.h"
#include "comma_locale.h"
#include "formbase/bound_controls.h"
#include "formbase/grid_model.h"
#include "formbase/kvform.h"
#include "formbase/rptform.h"
#include "formbase/core/variables.h"
#include "support/qt/event_pump.h"
#include "xbase/cursor.h"
#include "xbase/expression.h"
#include "xbase/number_text.h"

namespace {

using namespace formbase;
using xbase::Value;

// `calls`: a log point of 999.9999, an amount of 9,999,999.99 and a whole vendor number.
struct CallsFolder {
  // Declared before folder, which is initialised from dir.path(); members are built in declaration
  // order. The directory and its files go when this object does, so each test creates it before
  // the cursors and forms that use it.
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString() + "/";
  CallsFolder() {
    xbase::CreateOptions o;
    // The key is text built from the number: 12.25 gives " 12.2500". A comma from the locale here
    // would end up in the index itself.
    o.tags = {{"logpt", "STR(logpt,8,4)", ""}};
    auto c = xbase::Cursor::create(folder + "calls.dbf",
                                   xbase::TableSchema({xbase::FieldDef::numeric("logpt", 8, 4),
                                                       xbase::FieldDef::numeric("amount", 12, 2),
                                                       xbase::FieldDef::numeric("vendorno", 7, 0)},
                                                      xbase::TableVariant::Current),
                                   o);
    // The one record starts blank and vendorno stays unset. Closing the cursor lets the tests
    // below open the table themselves.
    c->appendBlank();
    c->replace("logpt", Value::numeric(12.25));
    c->replace("amount", Value::numeric(1234.5));
    c->close();
  }
  // Opens a new cursor on each call, so a check made after a save does not read through the form's
  // own cursor.
  std::unique_ptr<xbase::Cursor> open() const { return xbase::Cursor::open(folder + "calls.dbf"); }
};

FormSpec callsForm() {
  FormSpec s;
  s.name = "kvcalls";
  TableSpec calls;
  calls.alias = "calls";
  s.tables = {calls};
  s.fields = {FieldSpec("calls.logpt", "Log Pt.", number("999.9999")),
              FieldSpec("calls.amount", "Payables:", number("9,999,999.99")),
              FieldSpec("calls.vendorno", "Vendor #:", number("9999999"))};
  return s;
}

// Gives null both when nothing is bound to the name and when the control's widget is not a line
// edit, so callers assert on the result.
QLineEdit* lineOf(KvForm& form, const char* binding) {
  BoundControl* c = form.fields().control(binding);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

// Types over the box's text and leaves it, as a clerk does.
void typeOver(QLineEdit* box, const char* text) {
  box->setFocus();
  box->selectAll();
  // Keys are sent instead of calling setText, so the typed mark passes through the box's own key
  // handling.
  QTest::keyClick(box, Qt::Key_Delete);
  QTest::keyClicks(box, text);
  // Leaving the box is what stores the value and rewrites the text in its mask; the checks that
  // follow rely on both having happened.
  QTest::keyClick(box, Qt::Key_Tab);
}

}  // namespace

TEST(CommaLocale, TheProcessWritesNumbersWithAComma) {
  // Without this stop the point checks would also pass under the plain C locale and prove nothing.
  ASSERT_TRUE(localetest::commaLocaleSet()) << "de_DE.UTF-8 could be neither found nor generated";
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f", 41.5);
  EXPECT_STREQ(buf, "41,5");  // what the C library would put on the screen and in the files
}

TEST(CommaLocale, TheTablesAndExpressionsKeepThePoint) {
  ASSERT_TRUE(localetest::commaLocaleSet());
  CallsFolder f;
  auto c = f.open();
  ASSERT_TRUE(c->first());
  c->replace("logpt", Value::numeric(41.5));
  // Looks at the raw record bytes, not a converted value: 41.5 with four decimals is seven
  // characters, so one blank pads the eight-wide field.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(c->record()) + c->schema().field(0).offset, 8), " 41.5000");
  EXPECT_DOUBLE_EQ(c->number("logpt"), 41.5);
  auto key = xbase::Expression::compile("STR(logpt,8,3)", c->schema());
  EXPECT_EQ(key.evaluate(*c).text, "  41.500");
  // The literals must be read with the point too. Cut off at the point, both would become 41, and
  // 41.5 < 41 would fail.
  auto test = xbase::Expression::compile("logpt > 41.25 .AND. logpt < 41.75", c->schema());
  EXPECT_TRUE(test.evaluate(*c).logical);
  // The mask is twelve characters wide and 1,234.50 takes eight, so the unused digits and the
  // first comma come out as four blanks.
  auto shown = xbase::Expression::compile("TRANSFORM(amount, '9,999,999.99')", c->schema());
  EXPECT_EQ(shown.evaluate(*c).text, "    1,234.50");
  EXPECT_EQ(xbase::fixedText(41.5, 2), "41.50");
  EXPECT_DOUBLE_EQ(xbase::readNumber(" 41.5"), 41.5);
  // A saved filter is written and read back with the point.
  const data::FilterConditions saved{data::FilterCondition::number_("opcode", data::Bound::AtLeast, 12.5)};
  const std::string text = data::filterExpression(saved);
  // The round trip below would also succeed if writer and reader both used a comma, so the text
  // itself is checked first.
  EXPECT_NE(text.find("12.5"), std::string::npos) << text;
  EXPECT_EQ(data::readFilterExpression(text), saved);
}

TEST(CommaLocale, ABoxShowsThePointAndStoresANumberTypedWithEitherMark) {
  ASSERT_TRUE(localetest::commaLocaleSet());
  CallsFolder f;
  FormContext context;
  context.dataFolder = f.folder;
  KvForm form(callsForm(), context);
  ASSERT_TRUE(form.load());
  form.show();
  QApplication::setActiveWindow(&form);
  // Storing on leave depends on focus events, which need an active window.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QLineEdit* logpt = lineOf(form, "calls.logpt");
  QLineEdit* amount = lineOf(form, "calls.amount");
  ASSERT_TRUE(logpt && amount);
  EXPECT_EQ(logpt->text(), "12.2500");
  EXPECT_EQ(amount->text(), "1,234.50");

  ASSERT_TRUE(form.edit());
  struct Case {
    QLineEdit* box;
    const char* typed;
    const char* field;
    double stored;
    const char* shown;
  } cases[] = {
      {logpt, "41.5", "logpt", 41.5, "41.5000"},
      {logpt, "41,5", "logpt", 41.5, "41.5000"},
      {amount, "41,5", "amount", 41.5, "41.50"},
      {amount, "1,234", "amount", 1234, "1,234.00"},  // three digits after a comma group thousands
      {amount, "1.234,5", "amount", 1.23, "1.23"},  // past the decimals and a comma after the point: not taken
  };
  // The cases share one record and run in order, so each types over what the last one left. In
  // "1.234,5" the digits 1.23 fill both decimals; the 4, the comma and the 5 are then dropped,
  // leaving 1.23.
  for (const Case& c : cases) {
    typeOver(c.box, c.typed);
    // Read before any save, so leaving the box must already have put the number into the form's
    // table.
    EXPECT_DOUBLE_EQ(form.mainTable()->number(c.field), c.stored) << c.typed;
    EXPECT_EQ(c.box->text(), c.shown) << c.typed;
  }
  ASSERT_TRUE(form.save());
  // The last logpt case typed "41,5", so this is the comma entry read back through a new cursor.
  EXPECT_DOUBLE_EQ(f.open()->number("logpt"), 41.5);
}

TEST(CommaLocale, ARangeBoxAndAGridCellTakeEitherMarkToo) {
  ASSERT_TRUE(localetest::commaLocaleSet());
  CallsFolder f;
  // A range box: a number variable of a selection dialog.
  DialogSpec s;
  s.name = "selcalls";
  // These names carry no table alias: the boxes are bound to variables, which the dialog fills
  // with these starting values.
  s.variables = {{"mlogpt5", Value::numeric(0)}, {"elogpt5", Value::numeric(999.9999)}};
  s.fields = {{"mlogpt5", "Log Pt.", number("999.9999")}, {"elogpt5", "", number("999.9999")}};
  Variables vars;
  FormContext context;
  context.dataFolder = f.folder;
  // The test keeps the variables itself and passes a pointer, so they are declared before the
  // dialog and can be read directly afterwards.
  context.variables = &vars;
  RptForm dialog(s, context);
  ASSERT_TRUE(dialog.load());
  dialog.show();
  QApplication::setActiveWindow(&dialog);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  auto* from = qobject_cast<QLineEdit*>(dialog.fields().control("mlogpt5")->widget());
  auto* to = qobject_cast<QLineEdit*>(dialog.fields().control("elogpt5")->widget());
  EXPECT_EQ(to->text(), "999.9999");
  typeOver(from, "12,5");
  typeOver(to, "41.75");
  EXPECT_DOUBLE_EQ(vars.get("mlogpt5")->number, 12.5);
  EXPECT_DOUBLE_EQ(vars.get("elogpt5")->number, 41.75);
  EXPECT_EQ(from->text(), "12.5000");

  // A grid cell over the table: shown with the point, typed with a comma.
  auto calls = f.open();
  calls->setBuffering(xbase::Buffering::Table);
  calls->first();
  // The model is built over the cursor and declared after it, so it is destroyed first.
  GridModel grid(*calls, {{"logpt", "Log Pt."}});
  grid.setEditable(true);
  ASSERT_EQ(grid.rowCount(), 1);
  EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), "12.2500");
  // Hands the model the raw text, as an editor would, so the model has to read the comma itself.
  ASSERT_TRUE(grid.setData(grid.index(0, 0), QStringLiteral("41,5"), Qt::EditRole));
  EXPECT_DOUBLE_EQ(calls->number("logpt"), 41.5);
  EXPECT_EQ(grid.data(grid.index(0, 0), Qt::DisplayRole).toString(), "41.5000");
}
