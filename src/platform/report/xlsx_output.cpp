// Spreadsheet writing through libxlsxwriter.
#include "platform/report/xlsx_output.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include <QDateTime>

#include <xlsxwriter.h>

#include "platform/report/display_format.h"
#include "platform/report/layout_parser.h"
#include "platform/report/report_context.h"
#include "xbase/codepage.h"

namespace report {

namespace {

// Writes one worksheet from the report's records. The detail band's fields become compiled
// columns, and each record is then evaluated into one row of typed cells. Libxlsxwriter builds the
// book under a temporary name, and only a successful close followed by a rename puts it at the
// target path. The result stays not ok until that rename has worked, so every earlier return
// reports failure or cancellation, and the local guards free the workbook and remove the temporary
// file.
constexpr size_t kMaxCellText = 32767;  // the spreadsheet's limit for one cell

struct Column {
  const Element* e = nullptr;
  xbase::Expression expr;
  int decimals = -1;
  std::string heading;
};

// Forbidden characters become underscores, so "a/b" gives "a_b". Apostrophes are stripped after
// the cut to 31, because the cut itself can leave one at the end. A name with nothing left becomes
// "Sheet1".
std::string sheetNameFor(const std::string& wanted) {
  std::string s;
  for (char c : wanted) s += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
  if (s.size() > 31) s.resize(31);
  while (!s.empty() && s.front() == '\'') s.erase(s.begin());
  while (!s.empty() && s.back() == '\'') s.pop_back();
  return s.empty() ? "Sheet1" : s;
}

// Cuts UTF-8 text to the cell limit on a character boundary.
std::string cellText(std::string s) {
  if (s.size() <= kMaxCellText) return s;
  // s[n] is the first byte to be dropped. If a two-byte character sits at 32766 and 32767,
  // s[32767] is a continuation byte, so n steps back to 32766 and the whole character goes.
  size_t n = kMaxCellText;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
  return s;
}

lxw_datetime toLxw(const xbase::Value& v) {
  lxw_datetime dt{};
  int y = 0, m = 0, d = 0;
  v.date.toYmd(y, m, d);
  dt.year = y;
  dt.month = m;
  dt.day = d;
  if (v.kind == xbase::ValueKind::DateTime) {
    // The milliseconds count from midnight: 49530500 gives s = 49530, hence hour 13, minute 45 and
    // 30.5 seconds. A plain date keeps the zero time.
    int s = v.millis / 1000;
    dt.hour = s / 3600;
    dt.min = (s / 60) % 60;
    dt.sec = (s % 60) + (v.millis % 1000) / 1000.0;
  }
  return dt;
}

// A workbook given up on is freed without being written.
struct WorkbookFree {
  void operator()(lxw_workbook* wb) const { lxw_workbook_free(wb); }
};

// The work file goes on every way out: after the rename it is no longer there.
struct RemoveOnExit {
  std::filesystem::path path;
  ~RemoveOnExit() {
    std::error_code ec;
    std::filesystem::remove(path, ec);
  }
};

}  // namespace

XlsxResult writeXlsx(const Layout& layout, ReportData& data, const std::string& path, const std::string& sheetName,
                     const std::map<std::string, xbase::Value>& variables, const ProgressFn& progress) {
  XlsxResult r;
  ReportContext ctx(layout, data, variables, QDateTime::currentDateTime());
  std::vector<Column> cols;
  std::vector<const Element*> fields;
  for (const Element& e : layout.detail.elements)
    if (e.kind == ElementKind::Field) fields.push_back(&e);
  // Columns follow the horizontal position, not the order in the layout; the stable sort keeps
  // layout order for fields with the same x.
  std::stable_sort(fields.begin(), fields.end(), [](const Element* a, const Element* b) { return a->x < b->x; });
  for (const Element* e : fields) {
    Column c;
    c.e = e;
    c.expr = ctx.compile(e->expr, e->line);
    c.decimals = ctx.fieldDecimals(e->expr);
    c.heading = e->heading.empty() ? e->expr : e->heading;
    cols.push_back(std::move(c));
  }

  const std::filesystem::path target(path);
  // "out/list.xlsx" is built as "out/.list.xlsx.part". Staying in the target's folder keeps the
  // later rename within one file system.
  const std::filesystem::path temp = target.parent_path() / ("." + target.filename().string() + ".part");
  // Declared before the workbook, so it is destroyed after it: the book is released first, then
  // its file is removed.
  const RemoveOnExit tempGoes{temp};
  std::unique_ptr<lxw_workbook, WorkbookFree> wb(workbook_new(temp.c_str()));
  if (!wb) {
    r.message = QStringLiteral("The spreadsheet could not be created: %1").arg(QString::fromStdString(path));
    return r;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb.get(), sheetNameFor(sheetName).c_str());
  lxw_format* bold = workbook_add_format(wb.get());
  format_set_bold(bold);
  std::map<std::string, lxw_format*> formats;
  // Columns and rows with the same format string share one format object, which the workbook owns.
  // Null means the cell keeps the default format.
  auto formatFor = [&](xbase::ValueKind kind, const Column& c) -> lxw_format* {
    std::string f = spreadsheetFormat(kind, c.e->format, c.decimals);
    if (f.empty()) return nullptr;
    auto it = formats.find(f);
    if (it != formats.end()) return it->second;
    lxw_format* fmt = workbook_add_format(wb.get());
    format_set_num_format(fmt, f.c_str());
    formats[f] = fmt;
    return fmt;
  };

  for (size_t i = 0; i < cols.size(); ++i) {
    const auto col = static_cast<lxw_col_t>(i);
    worksheet_write_string(ws, 0, col, cellText(cols[i].heading).c_str(), bold);
    // The width scales with the printed one but is at least 10: w = 110 gives 20, while w = 33
    // would give 6 and becomes 10.
    worksheet_set_column(ws, col, col, std::max(10.0, cols[i].e->w / 5.5), nullptr);
  }

  bool more = data.first();
  // The next row to write. Row 0 holds the headings, so row - 1 is the number of records written.
  lxw_row_t row = 1;
  while (more && !data.eof()) {
    ctx.accumulate();
    for (size_t i = 0; i < cols.size(); ++i) {
      const Column& c = cols[i];
      const auto col = static_cast<lxw_col_t>(i);
      xbase::Value v = ctx.evaluate(c.expr, c.e->line);
      switch (v.kind) {
        case xbase::ValueKind::Numeric:
          worksheet_write_number(ws, row, col, v.number, formatFor(v.kind, c));
          break;
        case xbase::ValueKind::Date:
        case xbase::ValueKind::DateTime:
          // An empty date writes no cell at all, so the column shows a blank.
          if (!v.date.empty()) {
            lxw_datetime dt = toLxw(v);
            worksheet_write_datetime(ws, row, col, &dt, formatFor(v.kind, c));
          }
          break;
        case xbase::ValueKind::Logical:
          worksheet_write_boolean(ws, row, col, v.logical ? 1 : 0, nullptr);
          break;
        case xbase::ValueKind::Character:
        case xbase::ValueKind::Null: {
          // Always a string cell: a value beginning with '=' stays the text it is.
          std::string s = formatValue(v, c.e->format).toStdString();
          if (!s.empty()) worksheet_write_string(ws, row, col, cellText(s).c_str(), nullptr);
          break;
        }
      }
    }
    ++row;
    // The first call comes at row 500 and reports 499 records. When it returns false, the workbook
    // is freed without being closed, and an existing target stays untouched.
    if (progress && row % 500 == 0 && !progress(static_cast<int>(row - 1), 0)) {
      r.cancelled = true;
      r.message = QStringLiteral("The report was cancelled.");
      return r;
    }
    if (row >= 1048576) break;  // the sheet's last row
    more = data.next();
  }
  // workbook_close frees the workbook even when it fails, so ownership is released first;
  // otherwise the smart pointer would free it a second time.
  lxw_error err = workbook_close(wb.release());
  if (err != LXW_NO_ERROR) {
    r.message = QStringLiteral("The spreadsheet could not be written: %1 (%2)")
                    .arg(QString::fromStdString(path), QString::fromUtf8(lxw_strerror(err)));
    return r;
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    r.message = QStringLiteral("The spreadsheet could not be written: %1").arg(QString::fromStdString(path));
    return r;
  }
  r.ok = true;
  r.rows = static_cast<int>(row - 1);
  return r;
}

}  // namespace report
