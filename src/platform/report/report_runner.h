// What the report dialogs call to run a report or label layout over their data: to the printer,
// a preview, a PDF file or a spreadsheet. Layouts are text files (`<name>.layout`) found in the
// `layouts/` folder beside the program, else in the source tree's `layouts/`.
//
// The engine walks the data in its present order and filter (it never changes either) and
// leaves the record pointer at the end. Expressions of a layout reach related child records as
// "alias.field" and the report's own values (page number, run date, totals, the caller's
// variables) by name.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "xbase/expression.h"
#include "xbase/value.h"

class QWidget;

namespace xbase {
class Cursor;
}

namespace report {

enum class ReportOutput { Printer, Screen, Pdf, Xlsx };

// The records a report runs over: a forward walk and the current record. Cursors come through
// cursorData(); tests give an in-memory source.
class ReportData {
 public:
  virtual ~ReportData() = default;
  virtual bool first() = 0;  // false when there is no record
  virtual bool next() = 0;   // false when it ran past the last record
  virtual bool eof() const = 0;
  virtual const xbase::RecordSource& current() const = 0;
  // Child cursors reached as "alias.field"; they follow the parent through their relation.
  virtual const xbase::RecordSource* related(std::string_view alias) const {
    (void)alias;
    return nullptr;
  }
};

// The data of a cursor (its order, filter and relations as they stand); `children` are the
// cursors related to it that the layout may name by alias.
std::unique_ptr<ReportData> cursorData(xbase::Cursor& cursor,
                                       std::vector<xbase::Cursor*> children = {});
// The same walked in an order of the caller's instead of the cursor's own: walk(true) moves the
// cursor to the first record, walk(false) to the next; false when there is none, the cursor
// then at its end.
using CursorWalk = std::function<bool(bool fromStart)>;
std::unique_ptr<ReportData> cursorData(xbase::Cursor& cursor, std::vector<xbase::Cursor*> children,
                                       CursorWalk walk);
// The current record of a cursor alone (a work order of the record on screen); the cursor does
// not move.
std::unique_ptr<ReportData> currentRecordData(xbase::Cursor& cursor,
                                              std::vector<xbase::Cursor*> children = {});

// Page-by-page progress: the page just laid out or output and the total once known (0 while
// paginating). Return false to cancel the run.
using ProgressFn = std::function<bool(int page, int pages)>;

struct ReportRequest {
  std::string layout;  // layout name ("filestat"), or a path to a layout file
  ReportOutput output = ReportOutput::Pdf;
  std::string filePath;  // Pdf and Xlsx: the file to write (trimmed of blanks)
  std::string creator;   // Pdf: the document's creator, the owner's name `cfcompany`
  QWidget* parent = nullptr;  // parent of the printer dialog, preview and progress dialog
  bool openAfter = true;      // Pdf/Xlsx: open the file in the desktop's viewer when done
  bool showProgress = true;   // a QProgressDialog under `parent` advancing page by page
  ProgressFn progress;        // called as well, when set
  std::string sheetName;      // Xlsx: the data's alias in proper case ("Filestat")
  // Cursors related to the data (Cursor::setRelation), reached by the layout as "alias.field".
  std::vector<xbase::Cursor*> children;
  // Values the layout's expressions read by name (selection ranges for headings, ...).
  std::map<std::string, xbase::Value> variables;
};

struct ReportResult {
  bool ok = false;
  int pages = 0;     // pages laid out (Xlsx: 0)
  int records = 0;   // records the detail band ran over (Xlsx: rows written)
  bool cancelled = false;  // the user closed the printer dialog or the progress without output
  QString message;   // why it failed or was cancelled; empty on success
  QString notice;    // Pdf/Xlsx written but not shown: names the file for the user
};

// Runs the layout; never throws: a missing or faulty layout, an unwritable file or a cancelled
// dialog comes back as ok=false with the message.
ReportResult runReport(const ReportRequest& request, xbase::Cursor& data);
ReportResult runReport(const ReportRequest& request, ReportData& data);

// --- where layouts are found ---
// Folders searched in order: the override (tests), `layouts/` beside the executable, the source
// tree's `layouts/`.
std::vector<std::filesystem::path> layoutFolders();
void setLayoutFolderOverride(std::filesystem::path folder);  // empty to clear
// The file of a layout name (letter case ignored, ".layout" added); a path is taken as it is.
// Empty when none is found.
std::filesystem::path findLayout(const std::string& name);

// --- helpers for the report dialogs' PDF and spreadsheet outputs ---
// The message of a PDF file box that is empty or names a missing folder.
inline const char* const kInvalidPdfName = "Please Enter a Valid Name of the PDF to Create";
// True when the trimmed path is non-empty, names a file and its folder exists.
bool validPdfTarget(const std::string& path);
// "<programFolder>/pdffiles/<dialogName><extension>" (extension ".pdf" or ".xlsx").
std::string outputFileIn(const std::string& programFolder, const std::string& dialogName,
                         const std::string& extension);

}  // namespace report
