// Speed of the log report: a run over a log of CALLWARD_BENCH_RECORDS calls (a million by
// default), selecting every call, keying, ordering and linking them, and printing the one-line
// report to a PDF file; each with its peak memory, read in a process of its own. The log is
// written into CALLWARD_BENCH_DIR when set, and kept there for the next run (and LOGRPT.pdf
// beside it); else into a folder of the temp folder removed at the end.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include <QApplication>

#include "bench_env.h"
#include "bench_peak.h"
#include "bench_support.h"
#include "data/catalogue.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"
#include "reports/output/log_report_data.h"

namespace {

using xbase::Value;

bool keptFolder() { return std::getenv("CALLWARD_BENCH_DIR") != nullptr; }

bool logReady(const std::filesystem::path& dir) {
  try {
    return std::filesystem::exists(dir / "zlog.dbf") &&
           xbase::Cursor::open((dir / "zlog.dbf").string())->recordCount() == uint32_t(bench::records());
  } catch (const std::exception&) {
    return false;
  }
}

std::string logFolder() {
  static std::string folder = [] {
    auto dir = keptFolder() ? std::filesystem::path(benchFolder("callward-log-report-bench"))
                            : std::filesystem::temp_directory_path() / ("callward-log-report-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    if (logReady(dir)) return (dir / "").string();
    const auto& def = data::table("zlog");
    xbase::CreateOptions o;
    o.variant = data::kTableVariant;
    auto c = xbase::Cursor::create((dir / "zlog.dbf").string(), def.schema(), o);
    c->setBuffering(xbase::Buffering::Table);
    const char* companies[] = {"ACME PAVING", "COUNTY SCHOOLS", "", "RIVER FARMS", "HILL CHURCH"};
    for (int i = 0; i < bench::records(); ++i) {
      c->appendBlank();
      c->replace("logno", Value::character(bench::pad(i + 1, 10)));
      c->replace("date", Value::ofDate(xbase::Date::fromYmd(2000 + i % 25, 1 + i % 12, 1 + i % 28)));
      c->replace("cname", Value::character(companies[i % 5]));
      c->replace("lname", Value::character("NAME" + std::to_string(i % 5000)));
      c->replace("phone", Value::character("555-" + bench::pad(i % 1000, 3) + "-" + bench::pad(i % 10000, 4)));
      c->replace("callinst", Value::character("POTHOLE NEAR MILE " + std::to_string(i % 300)));
      if (i % 10000 == 9999) c->commit();
    }
    c->commit();
    c->close();
    return (dir / "").string();
  }();
  return folder;
}

// The report to PDF: the run, then the pages laid out and written.
int printToPdf(const std::string& folder) {
  report::ReportRequest req;
  req.layout = reports::layoutFor("One Line w/o Memos", reports::LogOutput::Pdf);
  req.filePath = folder + "LOGRPT.pdf";
  req.openAfter = false;
  req.showProgress = false;
  reports::LogReportRun run(folder, reports::launcherDefaults(), {"Date Taken", "Company Name"});
  auto data = reports::logReportData(run);
  report::ReportResult r = report::runReport(req, *data);
  if (!r.ok) throw std::runtime_error(r.message.toStdString());
  return r.pages;
}

// The run without the printing: selection, keys, order and link, up to the first row.
size_t runOnly(const std::string& folder) {
  reports::LogReportRun run(folder, reports::launcherDefaults(), {"Date Taken", "Company Name"});
  return run.rows();
}

void BM_LogReportToPdf(benchmark::State& state) {
  const std::string folder = logFolder();
  for (auto _ : state) {
    try {
      state.counters["pages"] = printToPdf(folder);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
    }
  }
  state.counters["pages_per_s"] = benchmark::Counter(state.counters["pages"], benchmark::Counter::kIsRate);
  state.counters["peak_MB"] = benchpeak::peakMbOfStep(("pdf " + folder).c_str());
  state.counters["calls"] = bench::records();
}
BENCHMARK(BM_LogReportToPdf)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

void BM_LogReportRunOnly(benchmark::State& state) {
  const std::string folder = logFolder();
  for (auto _ : state) benchmark::DoNotOptimize(runOnly(folder));
  state.counters["peak_MB"] = benchpeak::peakMbOfStep(("run " + folder).c_str());
}
BENCHMARK(BM_LogReportRunOnly)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // A step in a process of its own: "run FOLDER" or "pdf FOLDER".
  int code = benchpeak::runStepIfAsked(argc, argv, [](const std::string& step) {
    const std::string folder = step.substr(step.find(' ') + 1);
    if (step.rfind("run ", 0) == 0) runOnly(folder);
    else if (step.rfind("pdf ", 0) == 0) printToPdf(folder);
    else throw std::runtime_error("no step " + step);
  });
  if (code >= 0) return code;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (!keptFolder()) std::filesystem::remove_all(logFolder());
  return 0;
}
