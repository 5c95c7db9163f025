// Speed of a picker over a big log: `getzlogm` over a 1,000,000-call log opens on its first
// screen (25 rows of its seven columns read through the picker, as its list reads them) and
// switches its order with a "Sort by" button and shows the first screen again. The list reads
// the open cursor, never a copy, so both stay at index speed whatever the log's size.
// The same through the picker window: its grid's first screen, a "Sort by" click and the first
// screen again (offscreen, the window not shown).
// CALLWARD_BENCH_RECORDS sets another log size; the folder is made once per run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include "bench_support.h"
#include "formbase/grid_model.h"
#include "data/catalogue.h"
#include "formbase/core/variables.h"
#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "lookups/registrations.h"
#include "lookups/picker_session.h"
#include "lookups/ui/picker_window.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

constexpr int kScreenRows = 25;

using bench::pad;
using bench::records;

// A data folder with a log of n calls and its tags.
const std::string& folder() {
  static std::string dir = [] {
    fs::path p = fs::temp_directory_path() / ("cw_lookup_bench_" + std::to_string(::getpid()));
    fs::create_directories(p);
    const auto& def = data::table("zlog");
    xbase::CreateOptions o;
    o.variant = data::kTableVariant;
    auto c = xbase::Cursor::create((p / "zlog.dbf").string(), def.schema(), o);
    c->setBuffering(xbase::Buffering::Table);
    uint32_t seed = 4242;
    auto rnd = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
    const char* roads[] = {"MAPLE RIDGE ROAD", "OLD MILL ROAD", "QUARRY ROAD", "CEDAR LANE", "RIVER STREET"};
    for (int i = 0, n = records(); i < n; ++i) {
      c->appendBlank();
      const uint32_t r = rnd();
      c->replace("logno", Value::character(pad(i + 1, 10)));
      c->replace("date", Value::ofDate(xbase::Date::fromYmd(2015 + int(r % 10), 1 + int(r / 10 % 12), 1 + int(r / 120 % 28))));
      if (r % 2) c->replace("wonumber", Value::character(pad(r % 200000, 10)));
      c->replace("callinst", Value::character("POTHOLE NEAR " + std::to_string(r % 9999)));
      c->replace("route", Value::character("CR" + pad(r % 300, 3)));
      c->replace("rdname", Value::character(roads[r % 5]));
      c->replace("location", Value::character(std::to_string(r % 9000) + " MAIN STREET"));
      if (i % 50000 == 49999) c->commit();
    }
    c->commit();
    c->createTags(def.tags);
    c->close();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(fs::temp_directory_path() / ("cw_lookup_bench_" + std::to_string(::getpid())), ec);
    });
    return p.string() + "/";
  }();
  return dir;
}

class NoHost : public lookups::PickerHost {
 public:
  lookups::PickerResult run(lookups::PickerSession&) override { return {}; }
  void showCalendar(std::shared_ptr<lookups::DatePicker>) override {}
};

size_t readScreen(lookups::PickerSession& p) {
  size_t bytes = 0;
  xbase::Cursor& c = p.cursor();
  for (int row = 0; row < kScreenRows && !c.eof(); ++row, c.skip(1))
    for (size_t col = 0; col < p.def().columns.size(); ++col) bytes += p.columnText(col).size();
  return bytes;
}

// The lookups' surroundings over the benchmark's log, with no window host.
struct LookupScene {
  xbase::DataSession session;
  formbase::Variables vars;
  NoHost host;
  formbase::Registry registry;
  lookups::LookupContext ctx;
  LookupScene() {
    lookups::registerAll(registry);
    ctx.form.registry = &registry;
    ctx.form.session = &session;
    ctx.form.variables = &vars;
    ctx.form.dataFolder = folder();
    ctx.host = &host;
  }
};

void BM_WorkOrderPickerFirstScreenAndSortSwitch(benchmark::State& state) {
  LookupScene scene;
  lookups::LookupContext& ctx = scene.ctx;
  const lookups::PickerDef* def = lookups::findPicker(ctx, "getzlogm");
  for (auto _ : state) {
    lookups::PickerSession p(*def, ctx, "mwonum9");
    if (!p.open()) state.SkipWithError("the log did not open");
    benchmark::DoNotOptimize(readScreen(p));
    p.press(0);  // "Date"
    benchmark::DoNotOptimize(readScreen(p));
  }
}

size_t readScreen(const formbase::GridModel& m) {
  size_t chars = 0;
  for (int row = 0; row < kScreenRows && row < m.rowCount(); ++row)
    for (int col = 0; col < m.columnCount(); ++col) chars += m.index(row, col).data().toString().size();
  return chars;
}

void BM_WorkOrderPickerWindowFirstScreenAndSortSwitch(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "lookup_bench";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  LookupScene scene;
  lookups::LookupContext& ctx = scene.ctx;
  const lookups::PickerDef* def = lookups::findPicker(ctx, "getzlogm");
  for (auto _ : state) {
    lookups::PickerSession p(*def, ctx, "mwonum9");
    if (!p.open()) state.SkipWithError("the log did not open");
    lookups::PickerWindow w(p);
    benchmark::DoNotOptimize(readScreen(*w.model()));
    w.sortButtons().front()->click();  // "Date"
    benchmark::DoNotOptimize(readScreen(*w.model()));
  }
}

}  // namespace

BENCHMARK(BM_WorkOrderPickerFirstScreenAndSortSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WorkOrderPickerWindowFirstScreenAndSortSwitch)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
