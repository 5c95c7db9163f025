// Speed of the index rebuild: the whole run of `kbrfidx` over a data folder of every catalogue
// table with a 1,000,000-record log (about 1% of the calls deleted, 1% with a phone written
// with "/", 1% with a blank problem text and notes; and the same log with nothing deleted, so
// no pack), against the bulk tag build of the same tables alone. CALLWARD_BENCH_RECORDS sets another log size. The folder is made once and
// copied afresh (untimed) for every run.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "data/catalogue.h"
#include "data/demo_data.h"
#include "data/index_rebuild.h"
#include "xbase/cursor.h"

namespace {

namespace fs = std::filesystem;
using xbase::Value;

class QuietIo : public app_core::UserIo {
 public:
  void show(const std::string&) override {}
  std::string showAndWait(const std::string&) override { return " "; }
  void message(const std::string&, const std::string&, app_core::Icon) override {}
  bool askYesNo(const std::string&, const std::string&, app_core::Icon, bool) override { return false; }
  void clear() override {}
  void stuffKey(const std::string&) override {}
};

using bench::pad;
using bench::records;

void fillLog(const std::string& path, int n, bool withDeleted) {
  const auto& def = data::table("zlog");
  xbase::CreateOptions o;
  o.variant = data::kTableVariant;  // no tags: the rebuild makes them
  auto c = xbase::Cursor::create(path, def.schema(), o);
  c->setBuffering(xbase::Buffering::Table);
  const char* names[] = {"SMITH", "JONES", "MILLER", "DAVIS", "GARCIA", "WILSON", "MOORE", "TAYLOR"};
  const char* work[] = {"POTHOLE PATCHING", "DITCH CLEANING", "SIGN REPAIR", "BRUSH CUTTING", "SNOW PLOWING"};
  const char* roads[] = {"MAPLE RIDGE ROAD", "OLD MILL ROAD", "QUARRY ROAD", "CEDAR LANE", "RIVER STREET"};
  uint32_t seed = 12345;
  auto rnd = [&] { return seed = seed * 1103515245u + 12345u, (seed >> 8); };
  for (int i = 0; i < n; ++i) {
    c->appendBlank();
    uint32_t r = rnd();
    c->replace("logno", Value::character(pad(i + 1, 10)));
    c->replace("date", Value::ofDate(xbase::Date::fromYmd(2015 + int(r % 10), 1 + int(r / 10 % 12), 1 + int(r / 120 % 28))));
    c->replace("lname", Value::character(names[r % 8]));
    c->replace("fname", Value::character(names[(r >> 3) % 8]));
    c->replace("cname", Value::character(std::string("COMPANY ") + std::to_string(r % 5000)));
    std::string phone = "555-" + pad(r % 1000, 3) + "-" + pad(r / 1000 % 10000, 4);
    if (i % 100 == 7) phone[3] = '/';
    c->replace("phone", Value::character(phone));
    c->replace("who", Value::character(names[(r >> 5) % 8]));
    c->replace("takeby", Value::character(names[(r >> 7) % 8]));
    c->replace("dept", Value::character("ROAD MAINTENANCE"));
    c->replace("priority", Value::character(r % 3 ? "NORMAL" : "HIGH"));
    c->replace("opno", Value::character("W" + pad(r % 40, 2)));
    c->replace("opcode", Value::numeric(double(r % 9999) / 8.0));
    c->replace("opdesc", Value::character(work[r % 5]));
    c->replace("route", Value::character("CR" + pad(r % 300, 3)));
    c->replace("rdname", Value::character(roads[r % 5]));
    c->replace("twp", Value::character(r % 2 ? "NTP" : "STP"));
    c->replace("city", Value::character("NORTHFIELD"));
    c->replace("state", Value::character("OH"));
    c->replace("ad1", Value::character(std::to_string(r % 9000) + " MAIN STREET"));
    c->replace("wonumber", Value::character(pad(r % 200000, 10)));
    if (i % 100 == 11) {
      c->replaceText("notes", "Caller reports water over the road after the storm near the bridge.");
    } else {
      c->replace("callinst", Value::character(work[r % 5]));
    }
    if (withDeleted && i % 100 == 13) c->deleteRecord();
    if (i % 10000 == 9999) c->commit();
  }
  c->commit();
  c->close();
}

// The prepared folder: demo tables, the big log in place of the demo log, no index on the log.
std::string preparedFolder(bool withDeleted) {
  static std::string folders[2];
  std::string& folder = folders[withDeleted];
  if (folder.empty()) {
    fs::path p = fs::temp_directory_path() /
                 ("cw_rebuild_bench_" + std::to_string(records()) + (withDeleted ? "" : "_nodel"));
    std::string data = (p / "data").string() + "/";
    if (!fs::exists(p / "ready")) {
      fs::remove_all(p);
      fs::create_directories(p / "prog");
      data::createDemoDataFolder(data);
      data::createProgramFolderTables((p / "prog").string() + "/");
      for (const char* ext : {".dbf", ".fpt", ".cdx"}) fs::remove(p / "data" / (std::string("zlog") + ext));
      fillLog(data + "zlog.dbf", records(), withDeleted);
      std::ofstream(p / "ready") << "ready";
    }
    folder = p.string();
  }
  return folder;
}

data::Folders freshCopy(bool withDeleted = true) {
  fs::path work = fs::temp_directory_path() / ("cw_rebuild_run_" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::copy(preparedFolder(withDeleted), work, fs::copy_options::recursive);
  return {(work / "data").string() + "/", (work / "prog").string() + "/"};
}

void BM_RebuildWholeDataFolder(benchmark::State& state) {
  QuietIo io;
  for (auto _ : state) {
    state.PauseTiming();
    data::Folders f = freshCopy(state.range(0) != 0);
    state.ResumeTiming();
    auto report = data::kbrfidx(f, io);
    state.PauseTiming();
    fs::remove_all(fs::path(f.data).parent_path().parent_path());
    state.ResumeTiming();
    if (!report.failed.empty()) state.SkipWithError(report.failed.front().c_str());
  }
  state.counters["records"] = records();
}

// The same tags built alone: every table opened exclusively, its tags dropped and packed
// (untimed), then only the bulk build timed.
void BM_TagBuildAlone(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    data::Folders f = freshCopy();
    std::vector<std::pair<std::unique_ptr<xbase::Cursor>, const data::TableDef*>> open;
    xbase::OpenOptions ex;
    ex.exclusive = true;
    for (const auto& t : data::catalogue()) {
      if (!t.indexed()) continue;
      auto c = xbase::Cursor::open(data::tablePath(f, t), t.name, ex);
      if (c->hasIndex()) c->dropAllTags();
      c->pack();  // as the rebuild leaves it before its build
      open.emplace_back(std::move(c), &t);
    }
    state.ResumeTiming();
    for (auto& [c, t] : open) c->createTags(t->tags);
    state.PauseTiming();
    open.clear();
    fs::remove_all(fs::path(f.data).parent_path().parent_path());
    state.ResumeTiming();
  }
  state.counters["records"] = records();
}

}  // namespace

// Argument: 1 = about 1% of the calls marked deleted (the pack runs), 0 = none (no pack).
BENCHMARK(BM_RebuildWholeDataFolder)->Arg(1)->Arg(0)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_TagBuildAlone)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

BENCHMARK_MAIN();
