// Speed of the report engine: a list report over 100,000 records to a PDF file, in pages per
// second (pagination and PDF writing together), and the pagination alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <QApplication>

#include "platform/report/layout_parser.h"
#include "platform/report/memory_data.h"
#include "platform/report/paginator.h"
#include "platform/report/report_runner.h"

namespace {

using xbase::FieldDef;
using xbase::Value;

// Sets both the rows built in calls() and the factor behind records_per_s, so the rate follows
// when it is changed.
constexpr int kRecords = 100000;

// Serves both benchmarks: folder() writes it to disk for the named report, and BM_PaginateOnly
// parses it from memory.
const char* kLayout = R"(layout report
title "Call List"
total calls kind=count
total opsum kind=sum expr="opcode"
band pageheader height=0.6in
  text x=0 y=0 w=3in h=14pt style=bold size=12 "Call List"
  text x=4.5in y=0 w=3in h=14pt align=right "Page {page} of {pages}"
  text x=0 y=20pt w=1in h=12pt style=bold "Log No."
  text x=1in y=20pt w=1in h=12pt style=bold "Date"
  text x=2in y=20pt w=1.2in h=12pt style=bold "Phone"
  text x=3.2in y=20pt w=2.6in h=12pt style=bold "Work"
  text x=5.8in y=20pt w=0.8in h=12pt style=bold align=right "Code"
  line x=0 y=34pt w=7.5in
end
band detail height=12pt
  field x=0 y=0 w=1in h=12pt expr="logno"
  field x=1in y=0 w=1in h=12pt expr="date"
  field x=2in y=0 w=1.2in h=12pt expr="phone"
  field x=3.2in y=0 w=2.6in h=12pt expr="opdesc"
  field x=5.8in y=0 w=0.8in h=12pt expr="opcode" format="9,999.999" align=right
end
band reportfooter height=14pt
  text x=0 y=0 w=2in h=12pt style=bold "Calls"
  field x=2in y=0 w=1in h=12pt expr="calls" format="999,999"
end
)";

// The table is built on the first call and then kept, so both benchmarks page through the same
// rows by reference.
report::MemoryData& calls() {
  static report::MemoryData d = [] {
    // The values appended below are matched to these columns by position, so the two lists must
    // change together.
    report::MemoryData m(xbase::TableSchema({FieldDef::character("LOGNO", 10), FieldDef::date("DATE"),
                                             FieldDef::character("PHONE", 12), FieldDef::character("OPDESC", 30),
                                             FieldDef::numeric("OPCODE", 8, 3)},
                                            xbase::TableVariant::Current));
    const char* work[] = {"POTHOLE PATCHING", "DITCH CLEANING", "SIGN REPLACEMENT", "BRUSH CUTTING", "SNOW PLOWING"};
    // Remainders make rows vary but repeat exactly from run to run. Row 13 gets log number
    // 1000013, 14 February 2024, phone 555-113-1013, BRUSH CUTTING and code 14.625. Days stop at
    // 28, so every month accepts them.
    for (int i = 0; i < kRecords; ++i)
      m.append({Value::character(std::to_string(1000000 + i)), Value::ofDate(xbase::Date::fromYmd(2024, 1 + i % 12, 1 + i % 28)),
                Value::character("555-" + std::to_string(100 + i % 900) + "-" + std::to_string(1000 + i % 9000)),
                Value::character(work[i % 5]), Value::numeric((i % 97) * 1.125)});
    return m;
  }();
  return d;
}

// The first call prepares the disk and points the report engine at the folder; later calls only
// return the path.
std::filesystem::path folder() {
  static std::filesystem::path p = [] {
    auto dir = std::filesystem::temp_directory_path() / "callward-report-bench";
    std::filesystem::create_directories(dir);
    // The unnamed stream closes at the end of this statement, so the layout is fully written
    // before a report reads it.
    std::ofstream(dir / "calllist.layout") << kLayout;
    report::setLayoutFolderOverride(dir);
    return dir;
  }();
  return p;
}

void BM_ListReportToPdf(benchmark::State& state) {
  report::ReportRequest req;
  req.layout = "calllist";
  req.output = report::ReportOutput::Pdf;
  req.filePath = (folder() / "calllist.pdf").string();
  req.creator = "Bench";
  req.openAfter = false;
  req.showProgress = false;
  int pages = 0;
  for (auto _ : state) {
    report::ReportResult r = report::runReport(req, calls());
    if (!r.ok) state.SkipWithError(r.message.toStdString().c_str());
    pages += r.pages;
  }
  state.counters["pages"] = pages / static_cast<double>(state.iterations());
  // A rate counter is divided by the measured time, so it takes the pages of all iterations
  // together, not the average above.
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
  state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(kRecords) * static_cast<double>(state.iterations()),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ListReportToPdf)->Unit(benchmark::kSecond)->Iterations(2);

void BM_PaginateOnly(benchmark::State& state) {
  // Called for its side effects, which are then in place even when a filter leaves the PDF
  // benchmark out.
  folder();
  // Parsed ahead of the loop, so the timing covers pagination alone.
  const report::Layout layout = report::parseLayout(kLayout, "calllist.layout");
  int pages = 0;
  for (auto _ : state) {
    report::Document doc = report::paginate(layout, calls());
    pages += doc.pageCount();
  }
  state.counters["pages_per_s"] = benchmark::Counter(pages, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PaginateOnly)->Unit(benchmark::kSecond)->Iterations(2);

}  // namespace

int main(int argc, char** argv) {
  // Must come before QApplication, which picks its platform when constructed. The final 0 keeps a
  // value already set in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
