// `tblexcel`, the export of a table to a spreadsheet: the program, which writes the selected
// table as a formatted .xlsx workbook beside its file (bold field names on row 1, row 2 empty,
// the records, a totals row, number formats by field type, print titles, print area, header and
// footer, page setup), and the steps of the export form's Continue (a work copy without memo
// fields in the data folder, exported and deleted). The workbook is written whole or not at all:
// the first error stops the export and removes what was written.
#pragma once
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "data/catalogue.h"
#include "app_core/user_io.h"

namespace xbase {
class Cursor;
}

namespace data {

struct ExportOptions {
  int pageChoice = 1;  // 1 letter portrait, 2 letter landscape, 3 legal portrait, 4 legal landscape
  // Opens the finished workbook in the desktop's spreadsheet program (the Qt side supplies it);
  // returns "" when it is shown, else the message that tells the user where the workbook is.
  std::function<std::string(const std::string& path)> openWorkbook;
  std::optional<std::tm> now;  // the creation stamp's time; the clock when unset
};

// The export program on the selected table (null: none selected). Returns the workbook's path,
// or "" when nothing was made (declined, or an error, which was reported).
std::string tblexcel(xbase::Cursor* selected, app_core::UserIo& io, const ExportOptions& options = {});

// The form's Continue on the path in its box. Returns the workbook's path, or "".
std::string exportTableFile(const std::string& tablePath, const Folders& folders, app_core::UserIo& io,
                            const ExportOptions& options = {});

// `xlsfile.filename`: the path of the table exported last (file names in UTF-8, kept in the
// table's code page).
std::string rememberedExportPath(const Folders& folders);
void rememberExportPath(const Folders& folders, const std::string& path);

}  // namespace data
