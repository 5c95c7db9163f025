// The merge's letters through the report engine: the layout `zlogletr` over the calls, with the
// date line of the day it runs and the author, whoever runs it.
#pragma once
#include <string>

#include "platform/report/report_runner.h"
#include "reports/log_merge.h"

namespace reports {

// The full name of the account running the program, else its login name.
std::string mergeAuthor();

// Pdf writes `pdfPath` without opening it; Screen and Printer show the preview or the printer
// dialog under `parent`.
report::ReportResult runLetters(const LabelSet& letters, report::ReportOutput output, const std::string& pdfPath,
                                QWidget* parent, xbase::Date day = xbase::Date::today(),
                                const std::string& author = mergeAuthor());

}  // namespace reports
