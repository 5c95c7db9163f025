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
#include <QPrinterInfo>
#include <QPrintEngine>
#include <QTemporaryDir>
#include <QUrl>
#include <QAction>

#include "platform/report/layout_check.h"
#include "platform/report/layout_parser.h"
#include "platform/viewer.h"
#include "platform/report/output_hooks.h"
#include "platform/report/page_painter.h"
#include "platform/report/paginator.h"
#include "platform/report/pdf_output.h"
#include "platform/report/print_queue.h"
#include "platform/message_box.h"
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

constexpr const char* kNoPrinter = "No printer is set up on this computer: the report was not printed.";

// The pages the printer dialog's range asks for: `doc` itself, or those pages copied into `chosen`.
const Document& pagesAskedFor(const QPrinter& printer, const Document& doc, Document& chosen) {
  if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0) return doc;
  chosen.page = doc.page;
  chosen.title = doc.title;
  chosen.fonts = doc.fonts;
  chosen.records = doc.records;
  const int count = doc.pageCount();
  const int from = std::min(std::max(1, printer.fromPage()), count + 1);  // past the end: nothing
  const int to = std::min(count, printer.toPage() > 0 ? printer.toPage() : from);
  Page scratch;
  for (int i = from - 1; i < to; ++i) chosen.pages.push_back(doc.pageAt(i, scratch));
  return chosen;
}

// What the print server is told besides the pages: the dialog's paper, copies, sides and its
// further job options, as the printer itself would pass them.
JobOptions jobOptions(QPrinter& printer) {
  JobOptions o;
  const QPageLayout paper = printer.pageLayout();
  o.emplace_back("media", paper.pageSize().key().toStdString());
  if (printer.copyCount() > 1) {
    o.emplace_back("copies", std::to_string(printer.copyCount()));
    if (printer.collateCopies()) o.emplace_back("Collate", "True");
  }
  const bool landscape = paper.orientation() == QPageLayout::Landscape;
  switch (printer.duplex()) {
    case QPrinter::DuplexNone: o.emplace_back("sides", "one-sided"); break;
    case QPrinter::DuplexAuto:
      o.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
      break;
    case QPrinter::DuplexLongSide: o.emplace_back("sides", "two-sided-long-edge"); break;
    case QPrinter::DuplexShortSide: o.emplace_back("sides", "two-sided-short-edge"); break;
  }
  if (landscape) o.emplace_back("landscape", "");
  // The dialog's own job options (pages per sheet, page set, banners, ...), as name/value pairs.
  constexpr auto kDialogJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
  const QStringList more = printer.printEngine()->property(kDialogJobOptions).toStringList();
  for (qsizetype i = 0; i + 1 < more.size(); i += 2) o.emplace_back(more[i].toStdString(), more[i + 1].toStdString());
  return o;
}

// Prints on the printer as its dialog left it. A queue gets the whole document as one job once
// every page is drawn (a cancel before then sends nothing); a printer set to a file is drawn
// into directly.
ReportResult printOn(QPrinter& printer, const Document& doc, RunProgress& progress) {
  Document chosen;
  const Document& out = pagesAskedFor(printer, doc, chosen);
  const auto step = [&progress](int page, int pages) { return progress.output(page, pages); };
  ReportResult r;
  r.pages = out.pageCount();
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    if (printer.outputFileName().isEmpty()) return failed(QString::fromUtf8(kNoPrinter));
    bool stopped = false;
    const bool ok = paintDocument(printer, out, [&](int page, int pages) {
      stopped = !step(page, pages);
      return !stopped;
    });
    if (stopped) return cancelled();
    if (!ok) return failed(QStringLiteral("The report could not be printed."));
    r.ok = true;
    return r;
  }
  const QString queue = printer.printerName();
  if (queue.isEmpty()) return failed(QString::fromUtf8(kNoPrinter));
  const QueueState before = queueState(queue);
  if (!before.found)
    return failed(QStringLiteral("The printer \"%1\" cannot be found: the report was not printed.").arg(queue));
  if (!before.accepting)
    return failed(QStringLiteral("The printer \"%1\" is not accepting jobs: the report was not printed.%2")
                      .arg(queue, before.message.isEmpty() ? QString() : "\n" + before.message));
  QTemporaryDir folder;
  if (!folder.isValid()) return failed(QStringLiteral("The report could not be printed: %1").arg(folder.errorString()));
  const QString file = folder.filePath(QStringLiteral("report.pdf"));
  const QPageLayout paper = printer.pageLayout();
  const PdfWriteResult w = writePdf(out, file, PdfInfo{doc.title, {}, {}}, step, &paper);
  if (w.cancelled) return cancelled();
  if (!w.ok) return failed(w.message);
  const JobResult job = submitPdf(queue, file, doc.title, jobOptions(printer));
  if (job.job == 0)
    return failed(QStringLiteral("The printer \"%1\" refused the report: %2").arg(queue, job.error));
  r.ok = true;
  if (queueState(queue).paused)
    r.notice = QStringLiteral("The report is waiting at the printer \"%1\", which is paused: it prints once the "
                              "printer is resumed.")
                   .arg(queue);
  return r;
}

// The printer dialog (or the tests' stand-in) on the printer as it stands; ok when a printer was
// chosen. No dialog opens on a machine without a printer: it would offer nothing to print on.
// `pages` bounds the dialog's page range, when known.
ReportResult askForPrinter(QPrinter& printer, QWidget* parent, int pages) {
  bool accepted = false;
  if (printHook()) {
    accepted = printHook()(printer, parent);
  } else {
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return failed(QString::fromUtf8(kNoPrinter));
    QPrintDialog dialog(&printer, parent);
    // The report's PDF is the selection's Create File; here a report goes to a printer.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (pages > 0) dialog.setMinMax(1, pages);
    accepted = dialog.exec() == QDialog::Accepted;
  }
  if (!accepted) return cancelled();
  ReportResult r;
  r.ok = true;
  return r;
}

// A printer on the layout's paper, every page in its range, titled as the report.
void prepare(QPrinter& printer, const Document& doc) {
  printer.setDocName(doc.title);
  setUpDevice(printer, doc);
  printer.setFromTo(0, 0);
}

// The preview's own Print action (found by its caption, the one handle the dialog gives).
QAction* previewPrintAction(QPrintPreviewDialog& dialog) {
  const QString caption = QCoreApplication::translate("QPrintPreviewDialog", "Print");
  for (QAction* a : dialog.findChildren<QAction*>())
    if (a->text() == caption) return a;
  return nullptr;
}

ReportResult toPreview(const ReportRequest& req, const Document& doc) {
  QPrinter printer(QPrinter::HighResolution);
  prepare(printer, doc);
  QPrintPreviewDialog dialog(&printer, req.parent);
  dialog.setWindowTitle(doc.title.isEmpty() ? QStringLiteral("Report Preview") : doc.title);
  // Drawn on the paper the preview has (its orientation buttons, its page setup), as it prints.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&doc](QPrinter* p) { paintDocument(*p, doc); });
  // Printing from the preview goes the printer output's way: the same dialog, every page, and a
  // refusal said in words; the preview stays open after a failure.
  ReportResult printed;
  if (QAction* print = previewPrintAction(dialog)) {
    QObject::disconnect(print, nullptr, &dialog, nullptr);
    QObject::connect(print, &QAction::triggered, &dialog, [&] {
      ReportRequest over = req;
      over.parent = &dialog;
      RunProgress progress(over);
      ReportResult r = askForPrinter(printer, &dialog, doc.pageCount());
      if (r.ok) r = printOn(printer, doc, progress);
      progress.finish();
      if (r.ok) {
        printed = r;
        dialog.accept();
      } else if (!r.cancelled) {
        platform::messageBox(&dialog, r.message, QStringLiteral(" "), platform::Icon::Exclamation);
      }
    });
  }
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
  r.notice = printed.notice;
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
    const QString title = QString::fromStdString(layout.title.empty() ? layout.name : layout.title);
    std::unique_ptr<QPrinter> printer;
    if (req.output == ReportOutput::Printer) {
      // The printer is chosen first: the run's progress shows once there is something to print,
      // and never over the printer dialog.
      printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      Document paper;
      paper.page = layout.page;
      paper.title = title;
      prepare(*printer, paper);
      if (ReportResult asked = askForPrinter(*printer, req.parent, 0); !asked.ok) return asked;
    }
    PaginateOptions opt;
    opt.variables = req.variables;
    opt.progress = [&](int page, int) { return progress.laidOut(page); };
    Document doc = paginate(layout, data, opt);
    if (doc.title.isEmpty()) doc.title = title;
    ReportResult r;
    switch (req.output) {
      case ReportOutput::Printer: r = printOn(*printer, doc, progress); break;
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
