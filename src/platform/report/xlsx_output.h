// The spreadsheet output: the detail band's fields of a layout as columns (left to right) under
// bold headings, one row per record. Numbers are numbers in the layout's format, dates are
// dates, and text is always written as text, so nothing a user typed ("=1+1") becomes a formula.
// The file is written beside its target and renamed over it.
#pragma once
#include <map>
#include <string>

#include <QString>

#include "platform/report/layout.h"
#include "platform/report/report_runner.h"

namespace report {

struct XlsxResult {
  bool ok = false;
  bool cancelled = false;
  int rows = 0;
  QString message;
};

// `progress` gets (rows written, 0) every few hundred rows.
XlsxResult writeXlsx(const Layout& layout, ReportData& data, const std::string& path, const std::string& sheetName,
                     const std::map<std::string, xbase::Value>& variables = {}, const ProgressFn& progress = {});

}  // namespace report
