// The printer output through a real print queue: a print server of the test's own (cupsd on its
// own socket) with a PDF queue whose jobs are counted page by page. The printer dialog is the
// test's stand-in, which takes what it is given, as a clerk pressing Print would.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include <cups/cups.h>

#include <QAction>
#include <QApplication>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include "platform/report/memory_data.h"
#include "platform/report/output_hooks.h"
#include "platform/report/report_runner.h"
#include "support/print_server_support.h"
#include "support/report_test_support.h"
#include "support/temp_folder.h"

namespace report {
namespace {

using xbase::FieldDef;
using xbase::Value;

const char* kRoadList = R"(layout report
title "Road List"
band pageheader height=30pt
  text x=0 y=0 w=3in h=14pt "Road List"
  text x=5in y=0 w=2.5in h=14pt align=right "Page {page} of {pages}"
end
band detail height=14pt
  field x=0 y=0 w=2in h=14pt expr="name"
end
)";

const char* kLabels = R"(layout labels
title "Road Labels"
page size=letter orientation=portrait margins=0.19in,0.5in,0.19in,0.5in
labels columns=1 rows=10 width=4in height=1in hgap=0in vgap=0 fill=across
band detail height=1in
  field x=0.1in y=4pt w=3.8in h=12pt expr="name"
end
)";

constexpr int kFourPages = 190;  // roads that fill four pages of the list

class PrintQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    // No print server, no test: say why loudly rather than pass on nothing.
    ASSERT_TRUE(server_.ok()) << server_.why();
    std::ofstream(dir_ / "roadlist.layout") << kRoadList;
    std::ofstream(dir_ / "roadlabels.layout") << kLabels;
    setLayoutFolderOverride(dir_);
    hooks::setPrintDialogHook([this](QPrinter& p, QWidget*) {
      ++dialogs_;
      if (choose_) choose_(p);
      return true;
    });
  }
  void TearDown() override {
    setLayoutFolderOverride({});
    hooks::setPrintDialogHook({});
    hooks::setPreviewHook({});
  }
  static MemoryData roads(int n) {
    MemoryData d(xbase::TableSchema({FieldDef::character("NAME", 20)}, xbase::TableVariant::Current));
    for (int i = 1; i <= n; ++i) d.append({Value::character("ROAD " + std::to_string(i))});
    return d;
  }
  static ReportRequest printer(const std::string& layout) {
    ReportRequest r;
    r.layout = layout;
    r.output = ReportOutput::Printer;
    r.showProgress = false;
    return r;
  }
  std::vector<int> jobPages() const {
    std::vector<int> pages;
    for (const auto& f : server_.jobFiles()) pages.push_back(testing::pdfPages(f));
    return pages;
  }

  testing::PrintServer server_;
  testsupport::TempFolder folder_;
  std::filesystem::path dir_ = folder_.fs();
  int dialogs_ = 0;
  std::function<void(QPrinter&)> choose_;
};

TEST_F(PrintQueue, AFourPageReportAndALabelSheetArriveAsJobsOfFourPagesAndOneSheet) {
  ASSERT_TRUE(server_.addQueue("roadpdf"));
  MemoryData list = roads(kFourPages);
  ReportResult r = runReport(printer("roadlist"), list);
  ASSERT_TRUE(r.ok) << r.message.toStdString() << "\n" << server_.log();
  EXPECT_EQ(r.pages, 4);
  EXPECT_TRUE(r.notice.isEmpty()) << r.notice.toStdString();
  ASSERT_EQ(jobPages(), (std::vector<int>{4}));
  const std::string last = testing::pdfText(server_.jobFiles()[0], 4);
  EXPECT_NE(last.find("Page 4 of 4"), std::string::npos) << last;
  EXPECT_NE(last.find("ROAD " + std::to_string(kFourPages)), std::string::npos) << last;

  MemoryData few = roads(7);
  r = runReport(printer("roadlabels"), few);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(jobPages(), (std::vector<int>{4, 1}));
  const std::string sheet = testing::pdfText(server_.jobFiles()[1]);
  EXPECT_NE(sheet.find("ROAD 1"), std::string::npos);
  EXPECT_NE(sheet.find("ROAD 7"), std::string::npos);
  EXPECT_EQ(dialogs_, 2);
}

TEST_F(PrintQueue, PrintingFromThePreviewSendsEveryPage) {
  ASSERT_TRUE(server_.addQueue("roadpdf"));
  MemoryData list = roads(kFourPages);
  bool closed = false;
  hooks::setPreviewHook([&](QPrintPreviewDialog& preview) {
    QAction* print = nullptr;
    for (QAction* a : preview.findChildren<QAction*>())
      if (a->text() == "Print") print = a;
    ASSERT_TRUE(print);
    print->trigger();
    closed = preview.result() == QDialog::Accepted;
  });
  ReportRequest req = printer("roadlist");
  req.output = ReportOutput::Screen;
  ReportResult r = runReport(req, list);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(jobPages(), (std::vector<int>{4}));
  EXPECT_TRUE(closed) << "the preview closes once its report is printed";
}

TEST_F(PrintQueue, TheProgressWindowComesOnlyOncePrintingRunsAndItsCancelSendsNothing) {
  ASSERT_TRUE(server_.addQueue("roadpdf"));
  MemoryData list = roads(kFourPages);
  QWidget owner;
  owner.show();
  auto progressShown = [] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) return true;
    return false;
  };
  bool shownOverDialog = false;
  choose_ = [&](QPrinter&) {
    QTest::qWait(600);  // past the progress window's delay, while the clerk reads the dialog
    shownOverDialog = progressShown();
  };
  ReportRequest req = printer("roadlist");
  req.showProgress = true;
  req.parent = &owner;
  int cancelAt = 0;
  req.progress = [&](int page, int pages) {
    if (pages > 0 && page == 2) {
      QTest::qWait(400);  // long enough a run for its window to show
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
          cancelAt = page;
          d->cancel();  // the clerk's Cancel
        }
    }
    return true;
  };
  ReportResult r = runReport(req, list);
  EXPECT_FALSE(shownOverDialog);
  EXPECT_EQ(cancelAt, 2) << "the progress window shows while the pages are drawn";
  EXPECT_TRUE(r.cancelled);
  EXPECT_TRUE(server_.jobFiles().empty()) << "a cancelled report sends nothing";

  // Without a cancel, the same run prints all of it.
  req.progress = {};
  r = runReport(req, list);
  EXPECT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(jobPages(), (std::vector<int>{4}));
}

TEST_F(PrintQueue, APaperAndOrientationChosenInTheDialogAreThoseOfTheJob) {
  ASSERT_TRUE(server_.addQueue("roadpdf"));
  choose_ = [](QPrinter& p) {
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageOrientation(QPageLayout::Landscape);
  };
  MemoryData list = roads(10);
  ReportResult r = runReport(printer("roadlist"), list);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  ASSERT_EQ(jobPages(), (std::vector<int>{1}));
  const std::string info = testing::pdfInfo(server_.jobFiles()[0]);
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(info.substr(info.find("Page size:") + 10).c_str(), "%lf x %lf", &width, &height), 2) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  EXPECT_GT(width, height) << "landscape";
  EXPECT_NE(testing::pdfText(server_.jobFiles()[0]).find("ROAD 10"), std::string::npos) << "the page fits on it";
}

// What the clerk is told when the print system will not print, and that nothing arrives then.
struct Refusal {
  const char* name;
  std::vector<std::vector<std::string>> setUp;  // commands against the server after the queue exists
  bool queue;
  std::string message;
};

TEST_F(PrintQueue, ARefusedJobAQueueThatTakesNoJobsAndNoPrinterAreSaidInWords) {
  const std::vector<Refusal> cases = {
      {"refused job", {{"lpadmin", "-p", "roadpdf", "-u", "deny:" + std::string(cupsUser())}}, true,
       "The printer \"roadpdf\" refused the report: "},
      {"rejecting queue", {{"cupsreject", "-r", "Out of paper", "roadpdf"}}, true,
       "The printer \"roadpdf\" is not accepting jobs: the report was not printed.\nOut of paper"},
      {"no printer", {}, false, "No printer is set up on this computer: the report was not printed."},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    testing::PrintServer server;  // a server of the case's own
    ASSERT_TRUE(server.ok()) << server.why();
    QTimer guard;  // lives for this case only
    if (c.queue) {
      ASSERT_TRUE(server.addQueue("roadpdf"));
    } else {
      // With no printer there is no dialog to show: the real one is in place, and must not open
      // (should it, it is closed after a while and the run comes back cancelled).
      hooks::setPrintDialogHook({});
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* open = QApplication::activeModalWidget()) open->close();
      });
      guard.start(5000);
    }
    for (const auto& command : c.setUp) ASSERT_TRUE(server.run(command)) << server.log();
    MemoryData list = roads(20);
    ReportResult r = runReport(printer("roadlist"), list);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(r.message.toStdString().substr(0, c.message.size()), c.message) << r.message.toStdString();
    EXPECT_TRUE(server.jobFiles().empty());
  }
}

TEST_F(PrintQueue, AJobOnAPausedQueueIsTakenAndTheClerkToldItWaits) {
  ASSERT_TRUE(server_.addQueue("roadpdf"));
  ASSERT_TRUE(server_.run({"cupsdisable", "roadpdf"}));
  MemoryData list = roads(20);
  ReportResult r = runReport(printer("roadlist"), list);
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.notice.toStdString(),
            "The report is waiting at the printer \"roadpdf\", which is paused: it prints once the printer is resumed.");
  EXPECT_EQ(jobPages(), (std::vector<int>{1}));
}

}  // namespace
}  // namespace report
