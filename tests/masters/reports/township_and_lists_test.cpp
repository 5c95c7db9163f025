// The township selection and the seven master lists over a data folder of their own: what the
// township bounds select, the work codes' numeric order, each dialog's own PDF proposal and
// spreadsheet button, and F5 doing nothing where no box has a picker.
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "support/form_test_support.h"
#include "formbase/core/variables.h"
#include "masters/reports/list_selections.h"
#include "masters/reports/seltown_selection.h"
#include "masters_reports_support.h"
#include "xbase/cursor.h"

using xbase::Value;

namespace {

// Opens the report dialogs over a test data folder, prints them to PDF and checks the text that
// comes out. The township test drives its dialog through the global variables behind the boxes:
// the form is opened first, then the case's values are set, then the boxes are loaded from them,
// and only then does it print. The list tests write the tables their dialogs read, then open each
// dialog by its launcher name. The message log in the first two tests must end empty, so an
// unexpected message fails them.
formbase::Variables& vars() { return formbase::Variables::global(); }

// The township names printed, in order.
std::vector<std::string> townsIn(const std::string& text) {
  // Gone Township is in the pattern although no case expects it: if that township got printed, it
  // would add an entry and fail the comparison.
  static const std::regex name(R"((Alpha|Beta|Gone) Township|Unassigned Roads)");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
    out.push_back(it->str());
  return out;
}

// A linear search that hands back a reference into the collection from masterLists(), so that
// collection must outlive the call. An unknown name throws, since a gtest ASSERT cannot be used in
// a function that returns a value; gtest reports the exception as a failure of the test.
const masters::MasterList& list(const std::string& launcher) {
  for (const auto& l : masters::masterLists())
    if (l.launcher == launcher) return l;
  throw std::runtime_error("no list " + launcher);
}

}  // namespace

TEST(TownshipReport, TheIdBoundsSelectLiveTownshipsTheBlankIdAtTheDefaults) {
  mrtest::MasterFolder data;
  fbtest::MessageLog log;
  struct Case {
    const char* what;
    const char *from, *to, *order;
    std::vector<std::string> printed;
  } cases[] = {
      {"the defaults, by name", nullptr, nullptr, nullptr, {"Alpha Township", "Beta Township", "Unassigned Roads"}},
      {"by id: the blank id first", nullptr, nullptr, "Township I.D.", {"Unassigned Roads", "Alpha Township", "Beta Township"}},
      {"From equal to To", "T02", "T02", nullptr, {"Beta Township"}},
      {"From above To: the layout on nothing", "T02", "T01", nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto form = masters::openTownshipReport(data.context());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->objectName(), "TOWNSHIP");
    EXPECT_EQ(vars().get("rpt_type3")->text, "One Line Format");
    // A null in the case leaves the value that is there once the form has opened.
    if (c.from) vars().set("unitb3", Value::character(c.from));
    if (c.to) vars().set("unite3", Value::character(c.to));
    if (c.order) vars().set("rpt_srt3", Value::character(c.order));
    form->fields().loadAll();
    std::string text = mrtest::printPdf(*form, data.dir + "towns.pdf");
    EXPECT_EQ(form->ReportFileName, "Townc");
    EXPECT_NE(text.find("Township Master File Report"), std::string::npos) << text;
    EXPECT_EQ(townsIn(text), c.printed) << text;
  }
  // The streamed text is evaluated only when the check fails, so last() is not called on an empty
  // log.
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(MasterLists, EachDialogHasItsOwnNameProposalAndSpreadsheetButton) {
  mrtest::MasterFolder data;
  for (const auto& l : masters::masterLists())
    xbase::Cursor::create(data.dir + l.table + ".dbf", data::table(l.table).schema());
  std::set<std::string> proposals;
  struct Expect {
    const char *launcher, *name;
    bool xls;
  } expected[] = {{"selzuser", "LOGUSER", false}, {"selzdept", "DEPTS", true},   {"selzprior", "logprior", false},
                  {"selmoptb", "WORKCODE", true}, {"selclass", "SELCLASS", true}, {"seltype", "SELTYPE", true},
                  {"selmail", "ADDMAIL", false}};
  // A list added to masterLists() fails here until it has a row above.
  ASSERT_EQ(masters::masterLists().size(), std::size(expected));
  fbtest::MessageLog log;
  for (const Expect& e : expected) {
    SCOPED_TRACE(e.launcher);
    auto form = masters::openMasterList(list(e.launcher), data.context());
    ASSERT_TRUE(form);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    EXPECT_EQ(form->objectName().toStdString(), e.name);
    EXPECT_EQ(form->outputButton("XLS") != nullptr, e.xls);
    const std::string proposal = form->pdfFileBox()->text().toStdString();
    EXPECT_EQ(proposal, data.dir + "pdffiles/" + e.name + ".pdf");
    proposals.insert(proposal);
    // F5 in the PDF box: no picker, no message.
    form->pdfFileBox()->setFocus();
    QTest::keyClick(form->pdfFileBox(), Qt::Key_F5);
    // An empty table runs its layout on nothing, without a message.
    std::string text = mrtest::printPdf(*form, data.dir + "list.pdf");
    EXPECT_EQ(form->ReportFileName, list(e.launcher).table);
    EXPECT_NE(text.find("Records listed:"), std::string::npos) << text;
  }
  EXPECT_EQ(proposals.size(), std::size(expected));
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(MasterLists, WorkCodesOfOnePrefixListByNumberAndEveryOutputListsTheWholeTable) {
  mrtest::MasterFolder data;
  {
    // The cursor goes out of scope at the end of this block, before the form opens and prints the
    // table.
    auto c = xbase::Cursor::create(data.dir + "moptab.dbf", data::table("moptab").schema());
    // Number order gives 2, 9.5, 10, where text order would put 10 first. DRN's 100 must still
    // lead, so the prefix counts before the number.
    for (auto [opno, code, desc] : {std::tuple{"PAT", 10.0, "TEN"}, {"PAT", 9.5, "NINE AND A HALF"}, {"DRN", 100.0, "HUNDRED"},
                                    {"PAT", 2.0, "TWO"}}) {
      c->appendBlank();
      c->replace("opno", Value::character(opno));
      c->replace("opcode", Value::numeric(code));
      c->replace("opdesc", Value::character(desc));
    }
  }
  auto form = masters::openMasterList(list("selmoptb"), data.context());
  ASSERT_TRUE(form);
  for (int run = 0; run < 2; ++run) {
    std::string text = mrtest::printPdf(*form, data.dir + "codes.pdf");
    size_t hundred = text.find("HUNDRED"), two = text.find("TWO"), nine = text.find("NINE AND A HALF"), ten = text.find("TEN");
    // npos is the largest size_t, so once TEN is known to be found, the chain of comparisons below
    // also fails for a word that is missing.
    ASSERT_NE(ten, std::string::npos) << text;
    EXPECT_LT(hundred, two);
    EXPECT_LT(two, nine);
    EXPECT_LT(nine, ten);
  }
}
