// The option combos over a crash report and its option table in a data session: the box the
// list narrows to while the control has the focus, what leaving puts back, and the editable
// combo's leave check that asks to add a value its table lacks.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "support/table_helpers.h"
#include "data/catalogue_family.h"
#include "support/form_test_support.h"
#include "formbase/core/variables.h"
#include "inventory/ui/graphpreview_window.h"
#include "inventory/ui/option_combos.h"
#include "support/temp_folder.h"
#include "xbase/data_session.h"

namespace {

using th::N;
using th::S;

struct CrashReport {
  testsupport::TempFolder folder{"combos"};
  xbase::DataSession session;
  formbase::Variables vars;
  formbase::DataSource data{&session, &vars};

  CrashReport() {
    auto make = [&](const char* name, const std::vector<th::RowSpec>& rows) {
      const data::TableDef* t = data::findFamilyTable(name);
      th::makeTable(folder.file(std::string(name) + ".dbf"), t->fields, rows, xbase::TableVariant::Legacy, t->tags);
      session.open(folder.file(std::string(name) + ".dbf"), name);
    };
    make("oh1opt", {{{{"box", N(67)}, {"option", S("1"), }, {"desc", S("No injury")}}},
                    {{{"box", N(67)}, {"option", S("2")}, {"desc", S("Possible")}}},
                    {{{"box", N(129)}, {"option", S("Y")}, {"desc", S("Released")}}},
                    {{{"box", N(109)}, {"option", S("A")}, {"desc", S("Hazmat")}}}});
    make("oh1", {{{{"unit", S("BRN")}}}});
    session.cursor("oh1").first();
    session.cursor("oh1").setBuffering(xbase::Buffering::Row);
  }
  int rows(const char* alias) {
    xbase::Cursor& c = session.cursor(alias);
    int n = 0;
    for (bool ok = c.first(); ok && !c.eof(); ok = c.skip(1)) ++n;
    return n;
  }
};

TEST(OptionCombos, EnteringNarrowsToTheBoundFieldsBoxAndLeavingPutsTheTablesBack) {
  CrashReport f;
  struct Case {
    const char* bound;
    int options;
  } cases[] = {{"oh1.injury_c", 2}, {"oh1.hazmatre", 1}, {"oh1.hazmat", 1}, {"oh1.unit", 4}};
  for (const Case& c : cases) {
    std::unique_ptr<inventory::OptionCombo> combo(inventory::makeOptions(f.data, c.bound));
    combo->enter();
    EXPECT_EQ(combo->count(), c.options) << c.bound;
    EXPECT_EQ(f.session.selected(), &f.session.cursor("oh1opt"));
    combo->leave();
    EXPECT_EQ(f.session.selected(), &f.session.cursor("oh1"));
    EXPECT_EQ(f.rows("oh1opt"), 4) << "the box filter outlived the control";
  }
}

TEST(OptionCombos, AChosenOptionGoesIntoTheBoundField) {
  CrashReport f;
  std::unique_ptr<inventory::OptionCombo> combo(inventory::makeOptions(f.data, "oh1.injury_c"));
  combo->enter();
  combo->setCurrentIndex(1);
  emit combo->activated(1);
  EXPECT_EQ(f.session.cursor("oh1").get("injury_c").text, "2 ");
}

TEST(AccountCombo, TypedLettersCompleteAndALeftValueTheTableLacksIsAskedAbout) {
  CrashReport f;
  fbtest::MessageLog log;
  // A change of the form's own, pending in the crash report's buffer.
  f.session.cursor("oh1").replace("city", xbase::Value::character("AKRON"));
  QWidget form;
  auto* combo = new inventory::AccountCombo(f.data, "oh1.injury_c", &form);
  form.show();
  combo->enter();

  QTest::keyClick(combo, Qt::Key_2);
  ASSERT_TRUE(combo->isEditable());
  EXPECT_EQ(combo->currentText(), "2");
  EXPECT_EQ(combo->lastselstart, 1);
  EXPECT_TRUE(log.seen.empty());

  // Left with a value box 67 lacks: No empties it and adds nothing.
  combo->lineEdit()->setText("9");
  log.yes = false;
  combo->leave();
  ASSERT_TRUE(log.last());
  EXPECT_EQ(log.last()->text, "This value was not found in the table,\nDo you want to save it in the table?");
  EXPECT_EQ(combo->currentText(), "");
  EXPECT_EQ(f.rows("oh1opt"), 4);

  // Yes adds the one value at once and leaves the form's own change pending.
  combo->enter();
  combo->lineEdit()->setText("9");
  log.yes = true;
  combo->leave();
  EXPECT_EQ(f.rows("oh1opt"), 5) << (log.last() ? log.last()->text.toStdString() : "");
  EXPECT_TRUE(f.session.cursor("oh1").hasPendingChanges());
  EXPECT_EQ(f.session.cursor("oh1").get("injury_c").text, "9 ");

  // An empty box passes without a question.
  log.seen.clear();
  combo->enter();
  combo->lineEdit()->setText("");
  combo->leave();
  EXPECT_TRUE(log.seen.empty());
}

TEST(GraphPreview, ShowsTheCallersChartAndItsButtonHidesIt) {
  inventory::GraphpreviewWindow preview;
  QImage chart(120, 80, QImage::Format_RGB32);
  chart.fill(Qt::blue);
  preview.setChart(chart);
  preview.show();
  EXPECT_EQ(preview.windowTitle(), "Graph Preview");
  EXPECT_FALSE(preview.windowFlags() & Qt::WindowCloseButtonHint);
  auto* back = preview.findChild<QPushButton*>("cmdReturn");
  ASSERT_NE(back, nullptr);
  back->click();
  EXPECT_FALSE(preview.isVisible());
  preview.show();  // hidden, not destroyed: shown again
  EXPECT_TRUE(preview.isVisible());
}

}  // namespace
