/*
 * Runs the table-to-workbook export from end to end on small tables built in a temporary folder. A
 * test makes its table, passes it to exportTableFile by path or to tblexcel as an open cursor, and
 * then checks the returned workbook path. The ScriptedIo object supplies answers to questions and
 * records the messages, so the dialogue can be compared afterwards. Workbook content is read back
 * by a separate python process, which needs /usr/bin/python3 with openpyxl installed.
 */
#include "data/table_export.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/scripted_io.h"
#include "support/temp_folder.h"
#include "data/work_table.h"
#include "data/xlsx_layout.h"
#include "support/table_helpers.h"
#include "xbase/file_io.h"

using namespace data;
using testing_io::ScriptedIo;
using testsupport::TempFolder;
using th::N;
using th::S;

namespace {

// A fixed clock for the footer stamp. std::tm counts years from 1900 and months from 0, so 124 and
// 2 mean March 2024. The weekday is set by hand because nothing here normalises the struct, and
// 14:05 must come out as "2:05pm".
std::tm monday() {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 2;
  t.tm_mday = 4;
  t.tm_wday = 1;
  t.tm_hour = 14;
  t.tm_min = 5;
  return t;
}

// One field of each of six types. The memo field gets no column in the workbook, which is why the
// header check expects five names and the sheet ends at column E.
std::vector<xbase::FieldDef> callFields() {
  using xbase::FieldDef;
  return {FieldDef::character("name", 10), FieldDef::date("when"), FieldDef::numeric("amount", 10, 2),
          FieldDef::numeric("qty", 5), FieldDef::memo("notes"), FieldDef::logical("done")};
}

// Runs a python check over the workbook with openpyxl; the script sees `ws` and `path`.
int checkWorkbook(const TempFolder& d, const std::string& book, const std::string& body) {
  std::string script = d.file("check.py");
  // The stream is a temporary, so the script is flushed and closed at the end of this statement,
  // before python opens it.
  std::ofstream(script) << "import openpyxl, sys\npath = sys.argv[1]\nwb = openpyxl.load_workbook(path)\n"
                           "ws = wb.active\n"
                        << body << "\n";
  // A failed assert ends python with a nonzero exit code, so callers compare the status with 0;
  // the assert's text goes to the test's error output.
  return std::system(("/usr/bin/python3 " + script + " " + book).c_str());
}

}  // namespace

TEST(TableExport, TenRecordsWithTotalsFormatsAndPageSetup) {
  TempFolder d("cw_xls");
  Folders f{d.sub("data"), d.sub("prog")};
  th::makeCatalogueTable(f.data, "xlsfile", {{{}}});
  std::vector<th::RowSpec> rows;
  // Records start on sheet row 3, so record i lands on row i + 2. Record 10 has amount 10 * 1.25 =
  // 12.5, the value looked for in C12.
  for (int i = 1; i <= 10; ++i)
    rows.push_back({{{"name", S("ROW" + std::to_string(i))}, {"when", xbase::Value::ofDate(xbase::Date::fromYmd(2024, 3, i))},
                     {"amount", N(i * 1.25)}, {"qty", N(i)}, {"notes", S("memo text")}, {"done", xbase::Value::boolean(i % 2)}}});
  // The trailing true marks the record as deleted. If it were exported it would take row 13, and
  // the totals expected there would move down.
  rows.push_back({{{"name", S("GONE")}}, true});
  std::string table = d.file("calls.dbf");
  th::makeTable(table, callFields(), rows);

  ScriptedIo io;
  std::string opened;
  ExportOptions options;
  options.now = monday();
  // Takes the place of showing the workbook and notes which path was handed over. Returning an
  // empty string reports no trouble; the next test returns text and sees it become a message.
  options.openWorkbook = [&](const std::string& p) {
    opened = p;
    return std::string();
  };
  std::string book = exportTableFile(table, f, io, options);
  ASSERT_FALSE(book.empty());
  EXPECT_EQ(opened, book);
  EXPECT_EQ(book, joinPath(f.data, "calls.xlsx"));  // named after its table
  EXPECT_TRUE(io.saw("Your Excel File is Ready!"));
  EXPECT_EQ(io.shown.front(), "Creating File.");
  // Stops the test here if the count is wrong, since the next lines index the first entry.
  ASSERT_EQ(io.waited.size(), 1u);
  // The work table's name differs between runs, so it is cut out of the message by the length of
  // the prefix. The comparison on the next line then proves the prefix itself, which substr does
  // not look at.
  const std::string work = io.waited[0].substr(std::string("deleting work file ").size());
  EXPECT_EQ(io.waited[0], "deleting work file " + work);
  EXPECT_TRUE(std::filesystem::path(work).is_absolute()) << work;
  // For a path ending in a slash, parent_path drops just the slash: /t/data/ gives /t/data. The
  // work table is therefore expected directly inside the data folder.
  EXPECT_EQ(std::filesystem::path(work).parent_path(), std::filesystem::absolute(f.data).parent_path());
  EXPECT_FALSE(xbase::fileExists(work + ".dbf"));  // the work table is gone
  EXPECT_EQ(rememberedExportPath(f), table);

  // Sheet layout behind these checks: row 1 headings, row 2 blank, rows 3 to 12 the ten records,
  // row 13 the totals. Sums therefore run from row 3 to row 12. Dollar signs and quotes are
  // stripped from the print ranges so that the comparison does not depend on how openpyxl writes
  // absolute references.
  std::string body = R"PY(
assert ws.title == 'TBL_to_Excel'
assert [c.value for c in ws[1]] == ['NAME', 'WHEN', 'AMOUNT', 'QTY', 'DONE'], [c.value for c in ws[1]]
h = ws['A1'].font
assert h.b and h.name == 'Arial' and h.sz == 8, (h.b, h.name, h.sz)
assert all(c.value is None for c in ws[2])
assert ws['A3'].value == 'ROW1' and ws['A12'].value == 'ROW10' and ws['A13'].value is None
assert ws['C3'].number_format == '0.00' and ws['C12'].value == 12.5
assert ws['C13'].value == '=SUM(C3:C12)', ws['C13'].value
assert ws['C13'].number_format == '#,##0.00', ws['C13'].number_format
assert ws['D13'].value == '=SUM(D3:D12)' and ws['D13'].number_format == '#,##0'
assert ws['D3'].number_format == '0'
assert ws['A3'].number_format == '@' and ws['E3'].number_format == '@'
assert ws['B3'].number_format == 'yyyy/mm/dd;@' and ws['B3'].value.year == 2024 and ws['B3'].value.day == 1
assert ws.max_row == 13 and ws.max_column == 5
assert str(ws.print_title_rows).replace('$', '') == '1:2', ws.print_title_rows
assert str(ws.print_area).replace('$', '').replace("'", '').strip('[]').endswith('A1:E13'), ws.print_area
assert ws.oddHeader.left.text == path, ws.oddHeader.left.text
assert ws.oddFooter.left.text == 'Created on Monday, March 4, 2024 @ 2:05pm', ws.oddFooter.left.text
assert ws.oddFooter.right.text == 'Page &P of &N', ws.oddFooter.right.text
assert ws.print_options.horizontalCentered and not ws.print_options.verticalCentered
assert ws.page_setup.orientation == 'portrait' and str(ws.page_setup.paperSize) == '1'
assert ws.sheet_properties.pageSetUpPr.fitToPage
assert int(ws.page_setup.fitToWidth or 1) == 1 and int(ws.page_setup.fitToHeight) == 99  # 1 is the default, left unwritten
)PY";
  EXPECT_EQ(checkWorkbook(d, book, body), 0);

  // A second export makes a workbook of another name.
  ScriptedIo again;
  // calls.xlsx from the first run is still in the data folder, so the new name gets the suffix _2
  // and no question is asked. Calling tblexcel directly behaves differently, as the replacement
  // test below shows.
  std::string second = exportTableFile(table, f, again, options);
  EXPECT_EQ(second, joinPath(f.data, "calls_2.xlsx"));
  EXPECT_TRUE(again.questions.empty());
}

// Text returned by openWorkbook is shown as a second message after the ready message, and the
// export still counts as done: the path comes back non-empty. No xlsfile table is made here, so
// the export must also succeed without one.
TEST(TableExport, WorkbookNobodyCouldShowIsNamed) {
  TempFolder d("cw_xls");
  Folders f{d.sub("data"), d.sub("prog")};
  std::string table = d.file("roads.dbf");
  th::makeTable(table, callFields(), {{{{"name", S("A")}, {"amount", N(1)}}}});
  ScriptedIo io;
  ExportOptions options;
  options.openWorkbook = [](const std::string& p) { return "The file was written to\n" + p + "\nIt could not be shown."; };
  const std::string book = exportTableFile(table, f, io, options);
  ASSERT_FALSE(book.empty());
  ASSERT_EQ(io.messages.size(), 2u);
  EXPECT_EQ(io.messages[0], "Your Excel File is Ready!");
  EXPECT_EQ(io.messages[1], "The file was written to\n" + book + "\nIt could not be shown.");
}

// Calls tblexcel on an open cursor, where an existing workbook leads to questions. A no to the
// first ends after one question, a no to the second after two, and both leave the old file in
// place with an empty result.
TEST(TableExport, ExistingWorkbookIsReplacedOnlyAfterTwoYes) {
  TempFolder d("cw_xls");
  std::string table = d.file("calls.dbf");
  th::makeTable(table, callFields(), {{{{"name", S("A")}, {"amount", N(1)}}}});
  std::string book = d.file("calls.xlsx");
  struct Case { std::deque<bool> answers; size_t questions; bool replaced; } cases[] = {
      {{false}, 1, false}, {{true, false}, 2, false}, {{true, true}, 2, true}};
  for (const auto& c : cases) {
    // Puts the marker text back before each case, so that a changed first word proves a
    // replacement in this very case.
    d.touch("calls.xlsx", "old");
    auto cur = xbase::Cursor::open(table, "calls");
    ScriptedIo io;
    io.answers = c.answers;
    ExportOptions options;
    // Choice 4 is expected to give landscape on paper 5, matching the page choice table in the
    // layout tests.
    options.pageChoice = 4;
    std::string made = tblexcel(cur.get(), io, options);
    EXPECT_EQ(io.questions.size(), c.questions);
    EXPECT_EQ(io.saw("Your Excel File is Ready!"), c.replaced);
    EXPECT_EQ(made.empty(), !c.replaced);
    std::ifstream in(book);
    // An xlsx file is a zip archive and begins with PK, so a real workbook cannot read back as
    // "old".
    std::string first;
    in >> first;
    EXPECT_EQ(first == "old", !c.replaced);
    // The marker file is no workbook and openpyxl could not load it, so the page setup is checked
    // just for the replaced case.
    if (c.replaced) {
      EXPECT_EQ(checkWorkbook(d, book, "assert ws.page_setup.orientation == 'landscape' and str(ws.page_setup.paperSize) == '5'"), 0);
    }
  }
}

// Covers a path with no table, a table without live records and a null cursor. The three return an
// empty path but differ in their messages and in what is remembered.
TEST(TableExport, NothingToExport) {
  TempFolder d("cw_xls");
  Folders f{d.sub("data"), d.sub("prog")};
  th::makeCatalogueTable(f.data, "xlsfile", {{{{"filename", S("/earlier/table.dbf")}}}});
  std::string onlyDeleted = d.file("empty.dbf");
  th::makeTable(onlyDeleted, callFields(), {{{{"name", S("GONE")}}, true}});

  ScriptedIo missing;
  EXPECT_TRUE(exportTableFile(d.file("nosuch.dbf") + "   ", f, missing).empty());
  EXPECT_EQ(missing.waited, std::vector<std::string>{"Can not find that table"});
  // A table that was not found leaves the remembered path as it was.
  EXPECT_EQ(rememberedExportPath(f), "/earlier/table.dbf");

  ScriptedIo none;
  EXPECT_TRUE(exportTableFile(onlyDeleted, f, none).empty());
  ASSERT_EQ(none.waited.size(), 2u);
  EXPECT_EQ(none.waited[0], "There are no records in that table");
  EXPECT_EQ(none.waited[1].rfind("deleting work file", 0), 0u);
  // This table was found, so its path is remembered even though it had nothing to export.
  EXPECT_EQ(rememberedExportPath(f), onlyDeleted);
  // Work table names begin with an underscore, so a file with that first letter here would be a
  // leftover of the failed export.
  for (const auto& e : std::filesystem::directory_iterator(f.data))
    EXPECT_NE(e.path().filename().string()[0], '_') << e.path();

  ScriptedIo noTable;
  EXPECT_TRUE(tblexcel(nullptr, noTable).empty());
  EXPECT_EQ(noTable.messages, std::vector<std::string>{"A table must be open in the currently selected work area\nin order for this program to work."});
}

// The path is 20 characters long in a field of 100, so the blanks that pad a character field must
// be gone from the result.
TEST(TableExport, RememberedPathIsReadFromATextFieldToo) {
  TempFolder d("cw_xls");
  Folders f{d.sub("data"), d.sub("prog")};
  // Another module's `xlsfile` keeps the path in a text field.
  th::makeTable(joinPath(f.data, "xlsfile.dbf"), {xbase::FieldDef::character("filename", 100)},
                {{{{"filename", S("/srv/roads/calls.dbf")}}}});
  EXPECT_EQ(rememberedExportPath(f), "/srv/roads/calls.dbf");
}
