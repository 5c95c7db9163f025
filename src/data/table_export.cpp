/*
 * Writes a table's records to an .xlsx workbook through libxlsxwriter, with field names on top,
 * totals below and a page setup for printing. tblexcel works on an open cursor: it names the
 * workbook after the cursor's alias and folder, asks before replacing one, and calls
 * writeWorkbook. exportTableFile takes a path instead, copies the table without its memo fields to
 * a work table in the data folder, runs tblexcel on that and deletes it. The path last exported is
 * kept in the xlsfile table, and is simply not remembered when that table is missing.
 */
#include "data/table_export.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "app_core/repair_advice.h"
#include "data/work_table.h"
#include "data/xlsx_layout.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace data {
namespace {


// Turns a libxlsxwriter error code into an exception, so a failed call ends the export instead of
// leaving a workbook with gaps.
void check(lxw_error err, const char* what) {
  if (err != LXW_NO_ERROR) throw std::runtime_error(std::string(what) + ": " + lxw_strerror(err));
}

// Header and footer texts take "&" as their code character.
std::string headerText(const std::string& s) {
  // A literal ampersand is written by doubling it: "R&D" becomes "R&&D" and prints as "R&D".
  std::string out;
  for (char c : s) {
    out += c;
    if (c == '&') out += '&';
  }
  return out;
}

std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// Excel's day number of a Julian day (day 1 is 1 January 1900, counting its leap-day bug).
double excelDay(const xbase::Date& d) { return double(d.julian) - 2415019.0; }

void writeWorkbook(xbase::Cursor& c, const std::string& book, app_core::UserIo& io, const ExportOptions& options) {
  std::vector<const xbase::FieldDef*> fields;
  for (const auto& f : c.schema().fields())
    if (!xbase::isMemoType(f.type)) fields.push_back(&f);
  // Counted in a pass of its own because the totals row and the print area are placed by this
  // number.
  int records = 0;
  for (c.first(); !c.eof(); c.skip(1)) ++records;

  lxw_workbook* wb = workbook_new(book.c_str());
  if (!wb) throw std::runtime_error("The workbook " + book + " could not be started");
  // workbook_close frees the workbook even when it fails, so the flag is raised just before that
  // call. The handler frees the workbook only when the close was not reached; otherwise it would
  // be freed twice.
  bool closed = false;
  try {
    lxw_worksheet* ws = workbook_add_worksheet(wb, "TBL_to_Excel");
    if (!ws) throw std::runtime_error("The worksheet could not be added");
    io.show("Developing Microsoft Excel File...\n\nPassing formatting information to Excel.\n");

    lxw_format* heading = workbook_add_format(wb);
    format_set_font_name(heading, "Arial");
    format_set_bold(heading);
    format_set_font_size(heading, 8);

    std::vector<lxw_format*> columnFmt, totalFmt;
    std::vector<size_t> widths;
    for (size_t i = 0; i < fields.size(); ++i) {
      lxw_format* f = workbook_add_format(wb);
      format_set_num_format(f, columnFormat(*fields[i]).c_str());
      columnFmt.push_back(f);
      lxw_format* t = workbook_add_format(wb);
      format_set_num_format(t, totalFormat(*fields[i]).c_str());
      totalFmt.push_back(t);
      check(worksheet_write_string(ws, 0, lxw_col_t(i), fields[i]->name.c_str(), heading), "Field name");
      widths.push_back(fields[i]->name.size());
    }

    // Rows count from 0: names are in row 0, row 1 stays blank and records start in row 2. With 5
    // records these fill rows 2 to 6, and the totals go in row 7, which is records + 2.
    lxw_row_t row = 2;
    for (c.first(); !c.eof(); c.skip(1), ++row) {
      for (size_t i = 0; i < fields.size(); ++i) {
        const xbase::FieldDef& f = *fields[i];
        xbase::Value v = c.get(f.name);
        lxw_col_t col = lxw_col_t(i);
        size_t shown = 0;
        switch (v.kind) {
          case xbase::ValueKind::Character: {
            std::string text = xbase::cp1252ToUtf8(xbase::rtrim(v.text));
            if (!text.empty()) check(worksheet_write_string(ws, row, col, text.c_str(), columnFmt[i]), "Text");
            // size() counts UTF-8 bytes, so accented text makes the column a little wider than its
            // characters need.
            shown = text.size();
            break;
          }
          case xbase::ValueKind::Numeric:
            check(worksheet_write_number(ws, row, col, v.number, columnFmt[i]), "Number");
            {
              // This text only serves to measure the width. Leading padding is not counted, so "
              // 12.50" gives 5; if nothing but blanks came back, min turns npos into the full size
              // and shown becomes 0.
              std::string s = xbase::formatNumber(v.number, 20, f.decimals);
              shown = s.size() - std::min(s.find_first_not_of(' '), s.size());
            }
            break;
          case xbase::ValueKind::Date:
          case xbase::ValueKind::DateTime:
            // 1 January 2000 is Julian day 2451545, which gives 36526; noon adds 43200000 /
            // 86400000 = 0.5. An empty date leaves the cell unwritten.
            if (!v.date.empty())
              check(worksheet_write_number(ws, row, col, excelDay(v.date) + v.millis / 86400000.0, columnFmt[i]),
                    "Date");
            shown = 10;
            break;
          case xbase::ValueKind::Logical:
            check(worksheet_write_boolean(ws, row, col, v.logical, columnFmt[i]), "Logical");
            shown = 5;
            break;
          case xbase::ValueKind::Null:
            break;
        }
        widths[i] = std::max(widths[i], shown);
      }
    }

    for (size_t i = 0; i < fields.size(); ++i)
      if (hasTotal(*fields[i]))
        check(worksheet_write_formula(ws, lxw_row_t(records + 2), lxw_col_t(i),
                                      totalFormula(int(i) + 1, records).c_str(), totalFmt[i]),
              "Total");

    io.show("Developing Excel File Report\n\nsetting print area and final formatting");
    // Two characters are added as margin and the width is capped at 255, the widest column Excel
    // takes.
    for (size_t i = 0; i < fields.size(); ++i)
      check(worksheet_set_column(ws, lxw_col_t(i), lxw_col_t(i), double(std::min<size_t>(widths[i] + 2, 255)),
                                 columnFmt[i]),
            "Column");
    check(worksheet_repeat_rows(ws, 0, 1), "Print titles");
    if (!fields.empty())
      check(worksheet_print_area(ws, 0, 0, lxw_row_t(records + 2), lxw_col_t(fields.size() - 1)), "Print area");
    // The header names the workbook by its full path, whatever folder prefix the settings hold.
    // A header holds at most 255 characters: a longer path keeps its end.
    std::error_code absErr;
    std::filesystem::path full = std::filesystem::absolute(book, absErr);
    std::string left = "&L" + headerText(absErr ? book : full.lexically_normal().string());
    // The five characters "&L..." and the last 250 of the text make exactly 255.
    if (left.size() > 255) left = "&L..." + left.substr(left.size() - 250);
    check(worksheet_set_header(ws, left.c_str()), "Header");
    std::tm now = options.now ? *options.now : localNow();
    check(worksheet_set_footer(ws, ("&L" + headerText(creationStamp(now)) + "&RPage &P of &N").c_str()), "Footer");
    worksheet_center_horizontally(ws);
    PageSetup page = pageSetupFor(options.pageChoice);
    if (page.orientation == 2)
      worksheet_set_landscape(ws);
    else
      worksheet_set_portrait(ws);
    worksheet_set_paper(ws, uint8_t(page.paper));
    // One page wide and up to 99 tall, so a wide table is shrunk rather than split across pages.
    worksheet_fit_to_pages(ws, 1, 99);
    worksheet_set_selection(ws, 0, 0, 0, 0);
    closed = true;
    check(workbook_close(wb), "Saving the workbook");
  } catch (...) {
    if (!closed) lxw_workbook_free(wb);
    throw;
  }
}

// The source table's name for its workbook in `folder`, with a number added when a workbook of
// that name is there already ("roads", "roads_2", ...).
std::string freshWorkbookName(const std::string& folder, const std::string& tablePath) {
  const std::string stem = xbase::lowerAscii(std::filesystem::path(tablePath).stem().string());
  std::string name = stem.empty() ? std::string("table") : stem;
  for (int n = 2; xbase::fileExists(joinPath(folder, name + ".xlsx")); ++n) name = stem + "_" + std::to_string(n);
  return name;
}

}  // namespace

std::string tblexcel(xbase::Cursor* selected, app_core::UserIo& io, const ExportOptions& options) {
  io.show("Creating File.");
  if (!selected) {
    io.message("A table must be open in the currently selected work area\nin order for this program to work.");
    return {};
  }
  // The workbook goes beside the table the cursor has open; for exportTableFile that is the data
  // folder, where its work table lies.
  std::string folder = folderPrefixOf(selected->path());
  std::string alias = selected->alias();
  std::string book = folder + alias + ".xlsx";
  if (xbase::fileExists(book)) {
    // Drops the trailing separator for display; a folder of one character, such as the root, is
    // kept whole.
    std::string shown = folder.size() > 1 ? folder.substr(0, folder.size() - 1) : folder;
    if (!io.askYesNo("An Excel file by the name of " + alias + ".xlsx\nalready exists at location:\n" + shown +
                         "\nDo you want to delete it now and replace it?",
                     " ", app_core::Icon::Question, true))
      return {};
    // Replacing takes two confirmations; a no to either returns an empty path and leaves the old
    // workbook in place.
    if (!io.askYesNo("This will delete the exist file:\n" + book + "\nAre you certain?", " ", app_core::Icon::Exclamation, true))
      return {};
    if (std::remove(book.c_str()) != 0) {
      io.message("The error provided the following information\nThe file " + book + " could not be deleted", " ",
                 app_core::Icon::Stop);
      return {};
    }
  }
  try {
    writeWorkbook(*selected, book, io, options);
  } catch (const std::exception& e) {
    std::remove(book.c_str());
    io.message("The error provided the following information\n" + app_core::engineErrorText(e), " ", app_core::Icon::Stop);
    return {};
  }
  io.message("Your Excel File is Ready!", " ", app_core::Icon::Information);
  // An empty result from the callback means there is nothing to tell. Any other text is shown, but
  // the export still counts as done and the path is returned.
  if (options.openWorkbook)
    if (const std::string notShown = options.openWorkbook(book); !notShown.empty())
      io.message(notShown, " ", app_core::Icon::Exclamation);
  return book;
}

std::string exportTableFile(const std::string& tablePath, const Folders& folders, app_core::UserIo& io,
                            const ExportOptions& options) {
  std::string path = xbase::rtrim(tablePath);
  if (path.empty() || !xbase::fileExists(path)) {
    io.showAndWait("Can not find that table");
    return {};
  }
  // Stored before the export begins, so the path is remembered even when the export fails or finds
  // no records. It stands outside the try below, so an engine error from it goes to the caller.
  rememberExportPath(folders, path);

  std::string work = freshWorkTableName(folders.data);
  std::string workPath = joinPath(folders.data, work + ".dbf");
  // The work table is opened under the name the workbook takes: the table's own, made unique.
  const std::string bookName = freshWorkbookName(folders.data, path);
  std::string book;
  try {
    {
      xbase::OpenOptions shared;
      shared.readOnly = true;
      auto first = xbase::Cursor::open(path, "first", shared);
      std::vector<std::string> keep;
      for (const auto& f : first->schema().fields())
        if (!xbase::isMemoType(f.type)) keep.push_back(f.name);
      // This early return comes before the work table is created, so there is nothing to delete.
      if (keep.empty()) {
        io.showAndWait("There are no fields to export in that table");
        return {};
      }
      first->copyTo(workPath, xbase::TableVariant::Current, nullptr, keep);
      first->close();
    }
    auto w = xbase::Cursor::open(workPath, bookName);
    w->first();
    if (!w->eof())
      book = tblexcel(w.get(), io, options);
    else
      io.showAndWait("There are no records in that table");
    w->close();
  } catch (const std::exception& e) {
    io.message("The error provided the following information\n" + app_core::engineErrorText(e), " ", app_core::Icon::Stop);
  }
  // Reached after success and after a caught error alike, so the work table is deleted in both
  // cases; the cursor on it is out of scope by then.
  io.showAndWait("deleting work file " + withoutExtension(std::filesystem::absolute(workPath).string()));
  deleteTableFiles(workPath);
  return book;
}

std::string rememberedExportPath(const Folders& folders) {
  std::string path = xbase::findFileNoCase(folders.data, table("xlsfile").fileName());
  if (path.empty()) return {};
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto c = xbase::Cursor::open(path, "xlsfile", ro);
  if (!c->first()) return {};
  return xbase::toUtf8(xbase::rtrim(c->text("filename")));  // a memo here, text in other modules' tables
}

void rememberExportPath(const Folders& folders, const std::string& value) {
  std::string path = xbase::findFileNoCase(folders.data, table("xlsfile").fileName());
  if (path.empty()) return;
  auto c = xbase::Cursor::open(path, "xlsfile");
  // With row buffering the new text is held until the commit below, which must therefore come
  // before the close.
  c->setBuffering(xbase::Buffering::Row);
  // Only the first record is used: each new path overwrites it, and it is added when the table has
  // none.
  if (!c->first()) c->appendBlank();
  // The path is converted from UTF-8 to the table's code page; rememberedExportPath hands it back
  // as UTF-8.
  c->replaceText("filename", xbase::fromUtf8(value, c->codePage()));
  c->commit();
  c->close();
}

}  // namespace data
