// The work code form: the saved order and filter of `dfilter` applied on every activation, and
// ignored when they name an unknown tag or do not parse; focus on the number part; F5 to the pay type dispatcher.
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "data/saved_filter.h"
#include "data/demo_data.h"
#include "formbase/core/lookup_request.h"
#include "masters/forms.h"
#include "masters_test_support.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/file_io.h"

namespace {

using mtest::FormFixture;

// The tests open the work code form over a temporary folder and check which codes its table lists,
// in which order. A test writes the `dfilter` row with save(), or edits its filter text through a
// cursor, and then opens the form, because the row is read when the form is activated. codes()
// then walks the form's main table and is compared with the expected list. Later tests undo order
// and filter by hand and activate the form again, and the last ones use the entry boxes. rtrim()
// strips the padding that stored codes carry.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class Kvmoptab : public testing::Test {
 protected:
  // f is built before this body runs, so its folder exists here; the tables must be in it before a
  // test saves a row or opens the form.
  Kvmoptab() { data::createProgramFolderTables(f.folder.str()); }
  void save(const std::string& order, data::FilterConditions conditions = {}) {
    // A failed assertion returns from save() only, so the test itself carries on after reporting
    // it.
    ASSERT_TRUE(data::writeSavedFilter(f.folder.str(), "moptab", {std::move(conditions), order}));
  }
  // The work codes as the form's table lists them now.
  std::vector<std::string> codes() {
    std::vector<std::string> out;
    xbase::Cursor* t = f.form->mainTable();
    // The limit of 20 ends the walk even if end of file is never reached. The walk moves the
    // form's own cursor and leaves it wherever it stopped.
    for (t->first(); !t->eof() && out.size() < 20; t->skip(1)) out.push_back(rtrim(t->get("opno").text));
    return out;
  }
  FormFixture f{nullptr};
  // The six codes as stored. Sorted, they also give the list expected from the workcode order.
  const std::vector<std::string> recordOrder{"PAT", "SNW", "MOW", "DRN", "PAV", "SGN"};
  const data::FilterConditions fromS{data::FilterCondition::text_("opno", data::Bound::AtLeast, "S")};
};

TEST_F(Kvmoptab, SavedOrderAndFilterAppliedAtTheFirstActivation) {
  save("workcode", fromS);
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  EXPECT_EQ(codes(), (std::vector<std::string>{"SGN", "SNW"}));
}

TEST_F(Kvmoptab, RecordOrderUnknownTagAndDamagedFilterGiveTheCodesAsStored) {
  for (const char* order : {"Record#", "", "NOSUCHTAG"}) {
    save(order);
    f.open(masters::makeKvmoptab);
    ASSERT_TRUE(f.loaded);
    EXPECT_EQ(codes(), recordOrder) << order;
    // Closes the form so that the next pass saves its row and opens a new one, whose first
    // activation reads it.
    f.form.reset();
  }
  save("workcode", fromS);
  {
    auto dfilter = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "dfilter.dbf"));
    dfilter->first();
    // Only the filter text is replaced, so the row still names workcode. That lets the test show
    // that the order is used although the filter is refused.
    dfilter->replaceText("filter1", "UPPER(opno) >= 'S' .OR. .T.");
    dfilter->commit();
  }
  testing_io::RecordingIo& seen = f.messages.fromNow();
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  std::vector<std::string> sorted = recordOrder;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(codes(), sorted);  // the order kept, the damaged filter ignored and reported
  EXPECT_TRUE(seen.sawPart("The saved filter of the Work Code Table File cannot be used and is not applied: "
                       ".OR. cannot be read in a saved filter"));
}

// The row as another writer of `dfilter` leaves it: an expression, read and applied, not run.
TEST_F(Kvmoptab, AStoredFilterExpressionIsApplied) {
  save("workcode");
  {
    auto dfilter = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "dfilter.dbf"));
    dfilter->first();
    // Both quote styles, and no blanks around the operators, have to be read. DRN falls below M,
    // SGN and SNW lie above PAV, and MOW, PAT and PAV remain.
    dfilter->replaceText("filter1", "UPPER(opno)>=\"M\" .AND. UPPER(opno)<='PAV'");
    dfilter->commit();
  }
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  EXPECT_EQ(codes(), (std::vector<std::string>{"MOW", "PAT", "PAV"}));
}

TEST_F(Kvmoptab, AppliedAgainWhenTheFormIsActivatedAgain) {
  save("workcode", fromS);
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  // Undoes what the first activation applied; the count of six proves it, so the two codes at the
  // end can only come from the second activation.
  f.form->mainTable()->clearFilter();
  f.form->mainTable()->setOrder("");
  ASSERT_EQ(codes().size(), 6u);
  {
    QWidget picker;  // another window comes to the front and closes, as a picker does
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
  }
  QApplication::setActiveWindow(f.form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
  EXPECT_EQ(codes(), (std::vector<std::string>{"SGN", "SNW"}));
}

TEST_F(Kvmoptab, ActivationWhileAnotherTableIsSelectedChangesNothing) {
  save("workcode", fromS);
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  f.form->mainTable()->clearFilter();
  f.form->mainTable()->setOrder("");
  f.form->session().open(xbase::findFileNoCase(f.folder.str(), "zprior.dbf"), "zprior");
  // With zprior selected, the activation must leave the work codes alone. codes() reads the form's
  // main table and not the selected area, so it still shows their state.
  f.form->session().select("zprior");
  {
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  }
  QApplication::setActiveWindow(f.form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(f.form.get()));
  EXPECT_EQ(codes(), recordOrder);
}

TEST_F(Kvmoptab, AddFocusesTheNumberPartAndF5GoesToThePayTypeDispatcher) {
  mtest::Popups p(f.registry);
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  f.form->cmdAddClick();
  ASSERT_EQ(QApplication::focusWidget(), f.box("moptab.opcode"));
  // The dispatcher is handed the binding of the box that has the focus, so the focus has to move
  // here before the key.
  f.box("moptab.paytype")->setFocus();
  f.key(Qt::Key_F5);
  ASSERT_EQ(p.calls.size(), 1u);
  EXPECT_EQ(p.calls[0].dispatcher, "poppaytp");
  EXPECT_EQ(p.calls[0].binding, "moptab.paytype");
}

}  // namespace

namespace {

TEST_F(Kvmoptab, TheCategoryBoxShowsTheStoredNumberAndTakesTypedDigits) {
  {
    // The block closes this cursor before the form opens the same file.
    auto codes = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "moptab.dbf"));
    codes->first();
    codes->replace("custom", xbase::Value::numeric(4021));
    codes->commit();
  }
  f.open(masters::makeKvmoptab);
  ASSERT_TRUE(f.loaded);
  QLineEdit* category = f.box("moptab.custom");
  ASSERT_NE(category, nullptr);
  EXPECT_EQ(category->text(), "4021");
  f.form->cmdEditClick();
  category->setFocus();
  // Selecting all makes the typed digits replace 4021 and not join it.
  category->selectAll();
  f.type("x12345");  // the letter is refused by the mask
  EXPECT_EQ(category->text(), "12345");
  testing_io::RecordingIo& seen = f.messages.fromNow();
  f.form->cmdAddClick();  // Save
  EXPECT_TRUE(seen.seen.empty()) << (seen.seen.empty() ? "" : seen.texts().front());
  EXPECT_EQ(f.form->mainTable()->number("custom"), 12345);
  EXPECT_EQ(category->text(), "12345");
}

}  // namespace
