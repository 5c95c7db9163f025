// The table listing `selfiles` on the demo data folder: the module choice from the flag fields
// of `filestat`, the rows and their order under "All" and under a module, and the PDF and
// spreadsheet outputs read back with pdftotext, pdfinfo and openpyxl.
#include <gtest/gtest.h>

#include <QPrinter>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>

#include "data/catalogue.h"
#include "data/demo_data.h"
#include "data/forms/selfiles_dialog.h"
#include "formbase/form_messages.h"
#include "formbase/core/variables.h"
#include "support/report_test_support.h"
#include "support/files.h"
#include "support/temp_folder.h"
#include "platform/report/output_hooks.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace data {
namespace {

using testsupport::outputOf;

// Table names in the order the PDF lists them (the second column of each detail line).
std::vector<std::string> listedNames(const std::string& pdf) {
  // The layout option keeps a detail line's columns on one text line. A line counts as a detail
  // when its first word holds only digits and commas: "12 zlog Calls" yields "zlog", while a
  // heading that starts with "No." is dropped, as is a line of one word. A name containing a blank
  // would be cut at the blank.
  std::vector<std::string> names;
  std::istringstream in(outputOf("pdftotext -layout '" + pdf + "' -"));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string no, name;
    if (!(words >> no >> name)) continue;
    if (no.find_first_not_of("0123456789,") == std::string::npos) names.push_back(name);
  }
  return names;
}

class SelFilesTest : public ::testing::Test {
 protected:
  // The folders come first, then the demo tables, then the extra rows, because the rows go into a
  // table that the demo creates. The cursor is closed before a test constructs its form. The
  // context's folder names end in a slash since file names are appended directly to them.
  void SetUp() override {
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "pdffiles");
    createDemoDataFolder((root_ / "data").string() + "/");
    // Rows beyond the demo's: one left out of the full listing but flagged for Signs, one whose
    // name looks like a formula, one marked deleted.
    auto c = xbase::Cursor::open((root_ / "data" / "filestat.dbf").string());
    // Each replace writes to the record that appendBlank has just made current, so the append must
    // come first and the delete mark goes on that same record.
    auto add = [&](const char* name, const char* signs, const char* skip, bool del) {
      c->appendBlank();
      c->replace("tablename", xbase::Value::character(name));
      c->replace("descript", xbase::Value::character(std::string("About ") + name));
      c->replace("signs", xbase::Value::character(signs));
      c->replace("skipit", xbase::Value::character(skip));
      if (del) c->deleteRecord();
    };
    add("signlog", "Y", "Y", false);
    add("=1+1", "N", "N", false);
    add("aaagone", "Y", "N", true);
    c->close();
    context_.dataFolder = (root_ / "data").string() + "/";
    context_.programFolder = (root_).string() + "/";
    context_.company = "Hartwell County Road Department";
    // The hook and the message sink are global and capture this fixture. They turn an opened file
    // or a shown message into an entry in a list, so no viewer or message box holds up the run.
    report::hooks::setOpenFileHook([this](const QString& p) { opened_.push_back(p.toStdString()); });
    formbase::setMessageSink([this](const formbase::FormMessage& m) {
      messages_.push_back(m.text.toStdString());
      return true;
    });
  }
  // Without this reset the global hooks would keep pointing at a destroyed fixture, and a later
  // test could write into freed memory.
  void TearDown() override {
    report::hooks::setOpenFileHook({});
    formbase::setMessageSink({});
  }
  // The catalogue's rows as a listing must show them: by name, deleted ones never.
  std::vector<std::string> expected(bool all, const std::string& flag) {
    // The expected rows are worked out from the table itself, independently of the form's filter,
    // and then sorted by byte value, which puts "=1+1" ahead of names that start with a letter. An
    // empty table ends the loop at once, as first() fails, and gives an empty list.
    std::vector<std::string> names;
    auto c = xbase::Cursor::open((root_ / "data" / "filestat.dbf").string(), "", {.readOnly = true});
    for (bool ok = c->first(); ok && !c->eof(); ok = c->skip(1) && !c->eof()) {
      const std::string skip = xbase::rtrim(c->text("skipit").bytes);
      // Under "All" only the skip flag counts; under a module only that module's flag does. So
      // "signlog", with both set to Y, is absent from the full listing and present under Signs,
      // while "=1+1", with both set to N, is the other way round.
      if (all ? skip == "Y" : xbase::rtrim(c->text(flag).bytes) != "Y") continue;
      names.push_back(xbase::rtrim(c->text("tablename").bytes));
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // On a box that is not editable, setCurrentText ignores a caption that is not in the list, so
  // the text is read back to catch a wrong name. A failed assertion leaves only this helper; the
  // calling test goes on.
  void choose(SelfilesDialog& form, const std::string& caption) {
    auto* box = form.findChild<QComboBox*>();
    ASSERT_NE(box, nullptr);
    box->setCurrentText(QString::fromStdString(caption));
    ASSERT_EQ(box->currentText().toStdString(), caption);
  }
  testsupport::TempFolder folder_;
  // Initialised from folder_, so it must stay declared after it: members are constructed in
  // declaration order.
  std::filesystem::path root_ = folder_.fs();
  formbase::FormContext context_;
  std::vector<std::string> opened_, messages_;
};

TEST_F(SelFilesTest, ModuleChoiceComesFromTheFlagFieldsOfTheTable) {
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  std::vector<std::string> captions;
  for (const ListingModule& m : form.modules()) captions.push_back(m.caption);
  std::vector<std::string> want = {"All"};
  for (const FamilyModule& m : familyModules()) want.push_back(m.caption);
  EXPECT_EQ(captions, want);
  EXPECT_EQ(form.windowTitle().toStdString(), "KBR Table Listing");
  EXPECT_EQ(formbase::Variables::global().get("selmod")->text, "All");

  // A shipped table with a module the family list does not know still offers it.
  xbase::TableSchema other({xbase::FieldDef::character("TABLENAME", 10), xbase::FieldDef::character("ROADWAYS", 1),
                            xbase::FieldDef::logical("PARKS"), xbase::FieldDef::character("NOTE", 20),
                            xbase::FieldDef::character("SKIPIT", 1)},
                           xbase::TableVariant::Legacy);
  // Of the five fields, the one-character ROADWAYS and the logical PARKS become modules. TABLENAME
  // and NOTE are wider text, and SKIPIT is left out although it is one character wide. With "All"
  // in front that makes three entries. The caption is recased to "Roadways" and the field name is
  // lowered to "parks".
  auto mods = listingModules(other);
  ASSERT_EQ(mods.size(), 3u);
  EXPECT_EQ(mods[1].caption, "Roadways");
  EXPECT_EQ(mods[2].field, "parks");
  EXPECT_EQ(listingLayout(mods[0]), "filestat");
  EXPECT_EQ(listingLayout(mods[1]), "filest1");
}

TEST_F(SelFilesTest, PdfListsTheRowsInNameOrderWithoutSkippedRowsForAll) {
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  form.show();
  const std::string pdf = (root_ / "pdffiles" / "selfiles.pdf").string();
  ASSERT_EQ(form.pdfFileBox()->text().toStdString(), pdf);
  form.outputButton("PDF")->click();
  // This has to stop the test, since the checks below read a PDF that does not exist if creation
  // failed. The message is added to the output only when there is one.
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  const std::vector<std::string> all = expected(true, "");
  EXPECT_EQ(listedNames(pdf), all);
  // These three checks are on the expected list itself, so that a mistake shared by the helper and
  // the form cannot pass unnoticed.
  EXPECT_EQ(std::find(all.begin(), all.end(), "signlog"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "gpsport"), all.end());
  EXPECT_NE(std::find(all.begin(), all.end(), "=1+1"), all.end());
  const std::string info = outputOf("pdfinfo '" + pdf + "'");
  EXPECT_NE(info.find("Creator:         Hartwell County Road Department"), std::string::npos) << info;
  EXPECT_NE(info.find("Subject:         Pdf Output"), std::string::npos) << info;
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(form.isVisible()) << "the form stays open after Create File";

  // A module lists its flagged rows, skipped ones included, under the module's heading.
  choose(form, "Signs");
  // The path box is unchanged, so the second listing replaces the first under the same name, and
  // the names read from it must be those of Signs alone.
  form.outputButton("PDF")->click();
  const std::vector<std::string> signs = expected(false, "signs");
  EXPECT_EQ(listedNames(pdf), signs);
  EXPECT_NE(std::find(signs.begin(), signs.end(), "signlog"), signs.end());
  EXPECT_NE(outputOf("pdftotext '" + pdf + "' -").find("Module: Signs"), std::string::npos);
}

TEST_F(SelFilesTest, SpreadsheetHasOneRowPerTableAndKeepsTextAsText) {
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  form.show();
  form.outputButton("XLS")->click();
  ASSERT_TRUE(messages_.empty()) << messages_.front();
  const std::string xlsx = (root_ / "pdffiles" / "selfiles.xlsx").string();
  // The script prints the sheet title and then one line per row, with each cell as value:type and
  // the cells joined by a bar. In openpyxl the type is n for a number, s for text and f for a
  // formula.
  const std::string out = outputOf("/usr/bin/python3 -c \"import openpyxl,sys\n"
                              "ws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                              "print(ws.title)\n"
                              "for r in ws.iter_rows(): print('|'.join(str(c.value)+':'+c.data_type for c in r))\" '" +
                              xlsx + "'");
  std::istringstream in(out);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "Filestat");
  std::getline(in, line);
  EXPECT_EQ(line, "No.:s|Table Name:s|Description:s");
  std::vector<std::string> names;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    EXPECT_EQ(line.rfind(std::to_string(n) + ":n|", 0), 0u) << line;
    // Takes the text between the first bar and the colon after it: "1:n|zlog:s|Calls:s" gives
    // "zlog". This works as long as no table name contains a colon.
    names.push_back(line.substr(line.find('|') + 1, line.find(':', line.find('|')) - line.find('|') - 1));
    if (names.back() == "=1+1") {
      // The value alone would not tell the two cases apart, because openpyxl gives a formula back
      // as its text; the type letter after the colon does.
      EXPECT_NE(line.find("=1+1:s"), std::string::npos) << "a formula: " << line;
    }
  }
  EXPECT_EQ(names, expected(true, ""));
  EXPECT_FALSE(form.isVisible()) << "Create XLS File closes the form";
}

TEST_F(SelFilesTest, PrinterAndScreenDropTheFilterAfterwards) {
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  bool previewed = false;
  // The preview as the user sees it, kept as a picture for a person to look at.
  const std::string picture = testsupport::picturePath("selfiles-preview.png");
  // The hook receives the preview dialog, so the test can size it, draw it and close it without a
  // user. The flag becomes true only if the preview widget is found and has at least one page.
  report::hooks::setPreviewHook([&](QPrintPreviewDialog& dlg) {
    dlg.resize(900, 1000);
    dlg.show();
    if (auto* view = dlg.findChild<QPrintPreviewWidget*>()) {
      view->setZoomMode(QPrintPreviewWidget::FitInView);
      view->updatePreview();
      previewed = view->pageCount() > 0;
    }
    QApplication::processEvents();
    dlg.grab().save(QString::fromStdString(picture));
    dlg.close();
  });
  form.outputButton("Screen")->click();
  EXPECT_TRUE(previewed);
  EXPECT_TRUE(std::filesystem::exists(picture));
  previewed = false;
  // Replacing the hook also lets go of the first one, which saved the picture. Here it is enough
  // to know that the preview was reached with a module chosen.
  report::hooks::setPreviewHook([&](QPrintPreviewDialog&) { previewed = true; });
  choose(form, "Signs");
  form.outputButton("Screen")->click();
  report::hooks::setPreviewHook({});
  EXPECT_TRUE(previewed);
  // This is the form's own cursor, held by reference, so the same object can be asked again after
  // printing. A filter left on it would narrow the next listing.
  xbase::Cursor& c = form.session()->cursor("filestat");
  EXPECT_FALSE(c.hasFilter());

  // Printer: the chosen listing goes to the printer the dialog left, and the filter goes again.
  const std::filesystem::path printed = root_ / "printed.pdf";
  // Takes the place of the print dialog: it points the printer at a PDF file and returns true as
  // if the user had accepted. Signs is still chosen from the preview above.
  report::hooks::setPrintDialogHook([&](QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printed.string()));
    return true;
  });
  form.outputButton("Printer")->click();
  report::hooks::setPrintDialogHook({});
  ASSERT_TRUE(std::filesystem::exists(printed));
  EXPECT_GT(std::filesystem::file_size(printed), 0u);
  EXPECT_FALSE(c.hasFilter());
}

TEST_F(SelFilesTest, AltCIsTheCreateButtonsNotTheModuleListsSearch) {
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  form.show();
  form.activateWindow();
  // Keyboard focus and shortcuts depend on the active window, so the key press has to wait until
  // the form is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* list = form.findChild<QComboBox*>();
  list->setFocus();
  const QString before = list->currentText();
  // With the list focused, a typed letter would normally jump to an entry beginning with it. The
  // unchanged text shows that Alt+C is not taken as such a search.
  QTest::keyClick(list, Qt::Key_C, Qt::AltModifier);
  EXPECT_EQ(list->currentText(), before);
  for (const char* name : {"cmdCreateFile", "cmdCreateXls"}) {
    auto* b = form.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(QKeySequence::mnemonic(b->text()), QKeySequence(Qt::ALT | Qt::Key_C)) << name;
    EXPECT_EQ(b->toolTip(), "Runs the Report");
    EXPECT_EQ(b->statusTip(), "Runs the Report");
  }
  EXPECT_EQ(QKeySequence::mnemonic(form.findChild<QPushButton*>("cmdPdfFile")->text()),
            QKeySequence(Qt::ALT | Qt::Key_P));
}

TEST_F(SelFilesTest, MissingPdfFolderGivesTheMessageAndWritesNothing) {
  // The folder goes before the form is made, yet loading must still succeed; the missing folder is
  // reported only when the PDF button is pressed. It must not be created again, and no file may be
  // handed to the viewer.
  std::filesystem::remove_all(root_ / "pdffiles");
  SelfilesDialog form(context_);
  ASSERT_TRUE(form.load());
  form.outputButton("PDF")->click();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "Please Enter a Valid Name of the PDF to Create");
  EXPECT_FALSE(std::filesystem::exists(root_ / "pdffiles"));
  EXPECT_TRUE(opened_.empty());
}

}  // namespace
}  // namespace data
