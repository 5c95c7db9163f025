// The log browse `brszlog` as the user meets it over a 1,000,000-call log (bench_call_log.h):
// "Browse" pressed at the default bounds (all eighteen ranges applied) in the kept order, until
// its window has painted the first screen; then Ctrl+End in the grid, until the last screen is
// painted. Each should take at most 50 ms and the process stay under 300 MB; the figures are
// printed at the end. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QSettings>
#include <QTableView>

#include "bench_call_log.h"
#include "calllog/browse/brszlog_browse.h"
#include "formbase/core/variables.h"

using namespace bench_log;

namespace {

constexpr double kLimitMs = 50, kLimitMb = 300;

// The slowest and the mean of the runs, by step and order.
struct Times {
  double worst = 0, sum = 0;
  int runs = 0;
  void add(double ms) {
    worst = std::max(worst, ms);
    sum += ms;
    ++runs;
  }
  double mean() const { return runs ? sum / runs : 0; }
};
struct Screens {
  Times first, last;
};
std::map<std::string, Screens>& figures() {
  static std::map<std::string, Screens> f;
  return f;
}

std::string dataFolder() { return fs::path(logTable()).parent_path().string() + "/"; }

// `zlogopt` beside the log, holding the kept order.
void keepOrder(const std::string& label) {
  const data::TableDef& def = data::table("zlogopt");
  CreateOptions o;
  o.variant = data::kTableVariant;
  const std::string path = dataFolder() + "zlogopt.dbf";
  fs::remove(path);
  auto c = Cursor::create(path, def.schema(), o);
  c->appendBlank();
  c->replaceText("sortby", label);
  c->commit();
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Until the window's grid has painted what it shows now.
void painted(formbase::BrowseWindow* w) {
  QCoreApplication::processEvents();
  w->grid()->viewport()->repaint();
}

struct Browse {
  formbase::Variables vars;
  calllog::BrszlogBrowse* form = nullptr;
  explicit Browse(const std::string& label) {
    keepOrder(label);
    formbase::FormContext c;
    c.dataFolder = dataFolder();
    c.variables = &vars;
    form = calllog::brszlog(c, nullptr);
    if (!form) std::abort();
    form->show();
    QCoreApplication::processEvents();
  }
  ~Browse() {
    closeWindow();
    delete form;
  }
  formbase::BrowseWindow* press() {
    form->findChild<QPushButton*>("cmdContinue")->click();
    formbase::BrowseWindow* w = form->browseWindow();
    painted(w);
    return w;
  }
  void closeWindow() {
    if (auto* w = form->browseWindow()) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

void BM_LogBrowseFirstScreen(benchmark::State& state, const char* label) {
  Browse browse(label);
  Times& times = figures()[label].first;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    formbase::BrowseWindow* window = browse.press();
    times.add(msSince(t0));
    state.PauseTiming();
    if (window->model()->rowCount() == 0) state.SkipWithError("the browse shows no calls");
    browse.closeWindow();
    state.ResumeTiming();
  }
  state.counters["rows"] = double(recordCount());
  state.counters["peak_MB"] = peakMb();
}

void BM_LogBrowseLastScreen(benchmark::State& state, const char* label) {
  Browse browse(label);
  Times& times = figures()[label].last;
  for (auto _ : state) {
    state.PauseTiming();
    formbase::BrowseWindow* window = browse.press();
    QTableView* grid = window->grid();
    state.ResumeTiming();
    auto t0 = std::chrono::steady_clock::now();
    QKeyEvent ctrlEnd(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::sendEvent(grid, &ctrlEnd);
    painted(window);
    times.add(msSince(t0));
    state.PauseTiming();
    if (grid->currentIndex().row() != window->model()->rowCount() - 1) state.SkipWithError("Ctrl+End missed the last call");
    browse.closeWindow();
    state.ResumeTiming();
  }
  state.counters["peak_MB"] = peakMb();
}

}  // namespace

BENCHMARK_CAPTURE(BM_LogBrowseFirstScreen, date_taken, "Date Taken")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogBrowseLastScreen, date_taken, "Date Taken")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogBrowseFirstScreen, last_name, "Last Name")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();
BENCHMARK_CAPTURE(BM_LogBrowseLastScreen, last_name, "Last Name")->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The offscreen platform remarks on every window it shows; the figures are what counts here.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints"))) std::fprintf(stderr, "%s\n", qPrintable(text));
  });
  QApplication app(argc, argv);
  // The window keeps its column layout in the settings: a folder of the benchmark's own.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QString::fromStdString((fs::temp_directory_path() / "callward-log-browse-bench").string()));
  QCoreApplication::setOrganizationName("callward-bench");
  benchmark::Initialize(&argc, argv);
  logTable();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  const double mb = peakMb();
  std::printf("\nlog browse over %u calls (limits %.0f ms a screen, %.0f MB):\n", recordCount(), kLimitMs, kLimitMb);
  auto verdict = [](double ms) { return ms <= kLimitMs ? "ok" : "OVER"; };
  for (const auto& [label, f] : figures())
    std::printf("  %-12s first screen %6.1f ms mean %s, %6.1f ms slowest %s; last screen after Ctrl+End %6.1f ms "
                "mean %s, %6.1f ms slowest %s\n",
                label.c_str(), f.first.mean(), verdict(f.first.mean()), f.first.worst, verdict(f.first.worst),
                f.last.mean(), verdict(f.last.mean()), f.last.worst, verdict(f.last.worst));
  std::printf("  peak memory %.0f MB %s\n", mb, mb <= kLimitMb ? "ok" : "OVER");
  return 0;
}
