/*
 * Drives two table forms with simulated mouse clicks, replacing their file choosers with lambdas
 * and collecting their notices in a recording object. Each test puts that recorder in the form
 * context before creating the form, then checks the notices, the tables on disk and the state of
 * the form. The export form reads its starting path from a table and writes it back only after a
 * successful choice.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/table_helpers.h"
#include "support/recording_io.h"
#include "support/temp_folder.h"
#include "data/forms/dbf26cnv_dialog.h"
#include "data/forms/tblexcel_dialog.h"
#include "data/table_export.h"
#include "xbase/file_io.h"

using namespace data;
using testing_io::RecordingIo;
using testsupport::TempFolder;
using th::N;
using th::S;

namespace {

// Both tests share this layout, whose memo field gives every table a memo file beside it. Values
// left out of a row, such as the amount in the conversion test, are not set.
std::vector<xbase::FieldDef> fields() {
  return {xbase::FieldDef::character("name", 10), xbase::FieldDef::numeric("amount", 8, 2), xbase::FieldDef::memo("notes")};
}

}  // namespace

TEST(TblExcelForm, ContinueExportsAndRemembersOnlyAFoundTable) {
  TempFolder d("cw_fx");
  formbase::FormContext ctx;
  ctx.dataFolder = d.sub("data");
  ctx.programFolder = d.sub("prog");
  th::makeCatalogueTable(ctx.dataFolder, "xlsfile", {{{{"filename", S("/old/path.dbf")}}}});
  std::string table = d.file("calls.dbf");
  th::makeTable(table, fields(), {{{{"name", S("A")}, {"amount", N(2.5)}, {"notes", S("memo")}}}});

  RecordingIo io;
  ctx.io = &io;
  TblexcelDialog form(ctx);
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.windowTitle(), "TBLEXCEL");
  EXPECT_EQ(form.pathBox()->text(), "/old/path.dbf");

  form.chooseTable = [](const QString&) { return QString(); };  // cancelled: the box is emptied
  QTest::mouseClick(form.selectButton(), Qt::LeftButton);
  EXPECT_EQ(form.pathBox()->text(), "");

  form.pathBox()->setText(QString::fromStdString(d.file("nosuch.dbf")));
  QTest::mouseClick(form.continueButton(), Qt::LeftButton);
  EXPECT_EQ(io.waited, std::vector<std::string>{"Can not find that table"});
  // The failed attempt must leave the stored path alone, so the value is read back from the table
  // and not from the box, which now shows the missing file.
  EXPECT_EQ(rememberedExportPath({ctx.dataFolder, ctx.programFolder}), "/old/path.dbf");

  std::string opened;
  // This replaces opening the workbook on the desktop and keeps the path, so that it can be
  // compared with the one the form reports.
  form.openWorkbook = [&](const std::string& p) {
    opened = p;
    return std::string();
  };
  form.chooseTable = [&](const QString&) { return QString::fromStdString(table); };
  QTest::mouseClick(form.selectButton(), Qt::LeftButton);
  QTest::mouseClick(form.continueButton(), Qt::LeftButton);
  EXPECT_FALSE(form.lastWorkbook().empty());
  EXPECT_EQ(opened, form.lastWorkbook());
  EXPECT_TRUE(xbase::fileExists(form.lastWorkbook()));
  EXPECT_TRUE(io.saw("Your Excel File is Ready!"));
  EXPECT_EQ(rememberedExportPath({ctx.dataFolder, ctx.programFolder}), table);
}

TEST(Dbf26CnvForm, ConfirmConvertsAndAbortCloses) {
  TempFolder d("cw_fc");
  formbase::FormContext ctx;
  ctx.dataFolder = d.sub("data");
  std::string table = d.file("roads.dbf");
  // The table starts in the current variant, so the conversion begins from a file that is not yet
  // in the older format.
  th::makeTable(table, fields(), {{{{"name", S("ONE")}, {"notes", S("memo")}}}}, xbase::TableVariant::Current);
  RecordingIo io;
  ctx.io = &io;
  auto* form = dbf26cnv(ctx);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Change Data File To 2.6 Data File");
  EXPECT_FALSE(form->isModal());
  form->chooseTable = [&](const QString&) { return QString::fromStdString(table); };
  QTest::mouseClick(form->selectButton(), Qt::LeftButton);
  QTest::mouseClick(form->confirmButton(), Qt::LeftButton);
  EXPECT_EQ(io.waited, std::vector<std::string>{"File Repaired"});
  EXPECT_EQ(th::column(table, "name"), std::vector<std::string>{"ONE"});
  EXPECT_TRUE(form->isVisible());  // stays open for a further conversion
  // A QPointer turns null when its object is destroyed, so it can be asked about the form after
  // closing, when the plain pointer may dangle.
  QPointer<Dbf26cnvDialog> alive(form);
  QTest::mouseClick(form->abortButton(), Qt::LeftButton);
  QApplication::processEvents();
  // Processing events alone does not carry out deferred deletions outside a running event loop, so
  // they are sent explicitly before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}
