// runReport: finds and reads the layout, lays it out and hands the pages to the chosen output.
#include "platform/report/report_runner.h"

#include <algorithm>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrintPreviewWidget>
#include <QScreen>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QUrl>

#include "platform/report/layout_check.h"
#include "platform/report/layout_parser.h"
#include "platform/viewer.h"
#include "platform/report/output_hooks.h"
#include "platform/report/page_painter.h"
#include "platform/report/paginator.h"
#include "platform/report/pdf_output.h"
#include "platform/report/run_progress.h"
#include "platform/report/xlsx_output.h"
#include "xbase/table_files.h"

namespace report {

namespace {

std::filesystem::path& overrideFolder() {
  static std::filesystem::path folder;
  return folder;
}

hooks::PrintDialogHook& printHook() {
  static hooks::PrintDialogHook h;
  return h;
}
hooks::PreviewHook& previewHook() {
  static hooks::PreviewHook h;
  return h;
}
hooks::OpenFileHook& openHook() {
  static hooks::OpenFileHook h;
  return h;
}

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Empty when the file is shown; else the message that names where it went.
QString openFile(const QString& path) {
  if (openHook()) {
    openHook()(path);
    return {};
  }
  const QString why = platform::openInViewer(path);
  return why.isEmpty() ? QString() : platform::fileNotShown(path, why);
}

ReportResult failed(const QString& message) {
  ReportResult r;
  r.message = message;
  return r;
}

ReportResult cancelled() {
  ReportResult r;
  r.cancelled = true;
  r.message = QStringLiteral("The report was cancelled.");
  return r;
}

ReportResult toPrinter(const ReportRequest& req, const Document& doc, RunProgress& progress) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(doc.title);
  setUpDevice(printer, doc);
  printer.setFromTo(0, 0);
  bool accepted = false;
  if (printHook()) {
    accepted = printHook()(printer, req.parent);
  } else {
    QPrintDialog dialog(&printer, req.parent);
    dialog.setMinMax(1, doc.pageCount());
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return cancelled();
  setUpDevice(printer, doc);  // the dialog may have changed the paper; the layout sets it
  Document chosen;
  const Document* out = &doc;
  if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
    chosen.page = doc.page;
    chosen.title = doc.title;
    chosen.fonts = doc.fonts;
    chosen.records = doc.records;
    const int count = doc.pageCount();
    const int from = std::min(std::max(1, printer.fromPage()), count + 1);  // past the end: nothing
    const int to = std::min(count, printer.toPage() > 0 ? printer.toPage() : from);
    Page scratch;
    for (int i = from - 1; i < to; ++i) chosen.pages.push_back(doc.pageAt(i, scratch));
    out = &chosen;
  }
  bool stopped = false;
  bool ok = paintDocument(printer, *out, [&](int page, int pages) {
    if (!progress.output(page, pages)) {
      stopped = true;
      return false;
    }
    return true;
  });
  if (stopped) {
    printer.abort();
    return cancelled();
  }
  if (!ok) return failed(QStringLiteral("The report could not be printed."));
  ReportResult r;
  r.ok = true;
  r.pages = out->pageCount();
  return r;
}

ReportResult toPreview(const ReportRequest& req, const Document& doc) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(doc.title);
  setUpDevice(printer, doc);
  QPrintPreviewDialog dialog(&printer, req.parent);
  dialog.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Report Preview") : doc.title);
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc](QPrinter* p) {
    setUpDevice(*p, doc);
    paintDocument(*p, doc);
  });
  // Large enough to read, a page's width at a time.
  if (QScreen* screen = req.parent ? req.parent->screen() : QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    dialog.resize(area.width() * 4 / 5, area.height() * 9 / 10);
    dialog.move(area.center() - dialog.rect().center());
  }
  if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) view->fitToWidth();
  if (previewHook()) previewHook()(dialog);
  else dialog.exec();
  ReportResult r;
  r.ok = true;
  r.pages = doc.pageCount();
  return r;
}

ReportResult toPdf(const ReportRequest& req, const Document& doc, RunProgress& progress) {
  const std::string path = trim(req.filePath);
  if (!validPdfTarget(path)) return failed(QString::fromUtf8(kInvalidPdfName));
  PdfInfo info{doc.title, QString::fromStdString(req.creator), QStringLiteral("Pdf Output")};
  PdfWriteResult w = writePdf(doc, QString::fromStdString(path), info,
                              [&](int page, int pages) { return progress.output(page, pages); });
  if (w.cancelled) return cancelled();
  if (!w.ok) return failed(w.message);
  progress.finish();
  ReportResult r;
  if (req.openAfter) r.notice = openFile(QString::fromStdString(path));
  r.ok = true;
  r.pages = doc.pageCount();
  return r;
}

// A layout naming what its data lacks is refused before anything is printed.
QString layoutCheck(const Layout& layout, const ReportRequest& req, const ReportData& data) {
  std::vector<std::string> variables;
  for (const auto& [name, value] : req.variables) variables.push_back(name);
  RelatedSchemas related = [&data](std::string_view alias) -> const xbase::TableSchema* {
    const xbase::RecordSource* r = data.related(alias);
    return r ? &r->schema() : nullptr;
  };
  QString all;
  for (const std::string& p : layoutProblems(layout, data.current().schema(), related, variables))
    all += (all.isEmpty() ? "" : "\n") + QString::fromStdString(p);
  return all;
}

}  // namespace

namespace hooks {
void setPrintDialogHook(PrintDialogHook hook) { printHook() = std::move(hook); }
void setPreviewHook(PreviewHook hook) { previewHook() = std::move(hook); }
void setOpenFileHook(OpenFileHook hook) { openHook() = std::move(hook); }
}  // namespace hooks

std::vector<std::filesystem::path> layoutFolders() {
  std::vector<std::filesystem::path> out;
  if (!overrideFolder().empty()) out.push_back(overrideFolder());
  if (QCoreApplication::instance())
    out.push_back(std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "layouts");
#ifdef CALLWARD_LAYOUT_SOURCE_DIR
  out.emplace_back(CALLWARD_LAYOUT_SOURCE_DIR);
#endif
  return out;
}

void setLayoutFolderOverride(std::filesystem::path folder) { overrideFolder() = std::move(folder); }

std::filesystem::path findLayout(const std::string& name) {
  const std::string n = trim(name);
  if (n.empty()) return {};
  std::error_code ec;
  if (n.find('/') != std::string::npos) {
    std::filesystem::path p(n);
    return std::filesystem::is_regular_file(p, ec) ? p : std::filesystem::path();
  }
  std::string wanted = xbase::lowerAscii(n);
  if (wanted.size() < 7 || wanted.compare(wanted.size() - 7, 7, ".layout") != 0) wanted += ".layout";
  for (const auto& folder : layoutFolders()) {
    std::filesystem::directory_iterator it(folder, ec);
    if (ec) continue;
    for (const auto& entry : it)
      if (entry.is_regular_file(ec) && xbase::lowerAscii(entry.path().filename().string()) == wanted) return entry.path();
  }
  return {};
}

bool validPdfTarget(const std::string& path) {
  const std::string p = trim(path);
  if (p.empty()) return false;
  std::filesystem::path fp(p);
  if (!fp.has_filename()) return false;
  std::error_code ec;
  std::filesystem::path folder = fp.parent_path();
  if (folder.empty()) folder = ".";
  if (std::filesystem::is_directory(fp, ec)) return false;
  return std::filesystem::is_directory(folder, ec);
}

std::string outputFileIn(const std::string& programFolder, const std::string& dialogName,
                         const std::string& extension) {
  return (std::filesystem::path(programFolder) / "pdffiles" / (dialogName + extension)).string();
}

ReportResult runReport(const ReportRequest& req, ReportData& data) {
  try {
    const std::filesystem::path file = findLayout(req.layout);
    if (file.empty())
      return failed(QStringLiteral("The report layout \"%1\" cannot be found.").arg(QString::fromStdString(trim(req.layout))));
    const Layout layout = loadLayoutFile(file);
    if (QString problems = layoutCheck(layout, req, data); !problems.isEmpty()) return failed(problems);
    RunProgress progress(req);
    if (req.output == ReportOutput::Xlsx) {
      const std::string path = trim(req.filePath);
      if (!validPdfTarget(path))
        return failed(QStringLiteral("The spreadsheet cannot be written to \"%1\": its folder does not exist.")
                          .arg(QString::fromStdString(path)));
      XlsxResult x = writeXlsx(layout, data, path, req.sheetName.empty() ? layout.name : req.sheetName, req.variables,
                               [&](int rows, int) { return progress.rows(rows); });
      progress.finish();
      if (x.cancelled) return cancelled();
      if (!x.ok) return failed(x.message);
      ReportResult r;
      if (req.openAfter) r.notice = openFile(QString::fromStdString(path));
      r.ok = true;
      r.records = x.rows;
      return r;
    }
    if (req.output == ReportOutput::Pdf && !validPdfTarget(req.filePath))
      return failed(QString::fromUtf8(kInvalidPdfName));
    PaginateOptions opt;
    opt.variables = req.variables;
    opt.progress = [&](int page, int) { return progress.laidOut(page); };
    Document doc = paginate(layout, data, opt);
    if (doc.title.isEmpty()) doc.title = QString::fromStdString(layout.name);
    ReportResult r;
    switch (req.output) {
      case ReportOutput::Printer: r = toPrinter(req, doc, progress); break;
      case ReportOutput::Screen:
        progress.finish();
        r = toPreview(req, doc);
        break;
      case ReportOutput::Pdf: r = toPdf(req, doc, progress); break;
      case ReportOutput::Xlsx: break;
    }
    progress.finish();
    r.records = doc.records;
    return r;
  } catch (const ReportCancelled&) {
    return cancelled();
  } catch (const LayoutError& e) {
    return failed(QString::fromStdString(e.what()));
  } catch (const std::exception& e) {
    return failed(QStringLiteral("The report could not be run: %1").arg(QString::fromStdString(e.what())));
  }
}

}  // namespace report
