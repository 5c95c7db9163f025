// Speed of the log report: a run over a log of CALLWARD_BENCH_RECORDS calls (a million by
// default), selecting every call, keying, ordering and linking them, and printing the one-line
// report to a PDF file; with the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include <QApplication>

#include "bench_support.h"
#include "data/catalogue.h"
#include "platform/report/report_runner.h"
#include "reports/log_report.h"

namespace {

using xbase::Value;

std::string logFolder() {
  static std::string folder = [] {
    auto dir = std::filesystem::temp_directory_path() / ("callward-log-report-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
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

void BM_LogReportToPdf(benchmark::State& state) {
  const std::string folder = logFolder();
  report::ReportRequest req;
  req.layout = reports::layoutFor("One Line w/o Memos", reports::LogOutput::Pdf);
  req.filePath = folder + "LOGRPT.pdf";
  req.openAfter = false;
  req.showProgress = false;
  for (auto _ : state) {
    reports::LogReportRun run(folder, reports::launcherDefaults(), {"Date Taken", "Company Name"});
    auto data = report::cursorData(run.logtemp(), {});
    report::ReportResult r = report::runReport(req, *data);
    if (!r.ok) state.SkipWithError(r.message.toStdString().c_str());
    state.counters["pages"] = r.pages;
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_MB"] = double(u.ru_maxrss) / 1024.0;
  state.counters["calls"] = bench::records();
}
BENCHMARK(BM_LogReportToPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The run without the printing: selection, keys, order and link.
void BM_LogReportRunOnly(benchmark::State& state) {
  const std::string folder = logFolder();
  for (auto _ : state) {
    reports::LogReportRun run(folder, reports::launcherDefaults(), {"Date Taken", "Company Name"});
    benchmark::DoNotOptimize(run.rows());
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["peak_MB"] = double(u.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_LogReportRunOnly)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(logFolder());
  return 0;
}
