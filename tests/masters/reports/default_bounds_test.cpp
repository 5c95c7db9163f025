// Every range selection at its default bounds lists the records whose keys sort outside them: an
// accented capital above the "Z"s, a number below a From of 0. A typed bound still filters them.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/catalogue.h"
#include "formbase/core/variables.h"
#include "masters/reports/list_selections.h"
#include "masters/reports/selrdmast_selection.h"
#include "masters/reports/seltown_selection.h"
#include "masters/reports/selzname_selection.h"
#include "masters_reports_support.h"
#include "reports/forms/selworkf_selection.h"
#include "support/form_test_support.h"
#include "xbase/cursor.h"

using xbase::Value;
using Fields = std::vector<std::pair<const char*, Value>>;

namespace {

// "Éléonore" in the tables' code page, and as the PDF's text gives it.
const char* const kAccented = "\xC9L\xC9ONORE";
// É is the single byte C9 in the table and the pair C3 89 in UTF-8, so searching the PDF's text
// needs this second spelling. C9 is above 5A, the code of Z, which puts the name past any run of
// Z's.
const char* const kPrinted = "\xC3\x89L\xC3\x89ONORE";

// Creates the table for its first record and appends to it afterwards. An empty field list leaves
// a blank record. The path is joined as it stands, so dir must end in a separator.
void addRecord(const std::string& dir, const char* table, const Fields& fields) {
  const std::string path = dir + table + ".dbf";
  auto c = std::filesystem::exists(path) ? xbase::Cursor::open(path) : xbase::Cursor::create(path, data::table(table).schema());
  c->appendBlank();
  for (const auto& [name, v] : fields) c->replace(name, v);
}

using Opener = std::function<std::unique_ptr<formbase::SelectionForm>(const formbase::FormContext&)>;

// Finds the list by its launcher and not by position, so the lists may be reordered; a missing one
// throws, which fails the test.
const masters::MasterList& workCodes() {
  for (const auto& l : masters::masterLists())
    if (l.launcher == "selmoptb") return l;
  throw std::runtime_error("no work code list");
}

// Pairs a selection with one record that a literal reading of its default bounds would drop, and
// with a bound that must drop it once typed.
struct Case {
  const char* what;
  const char* table;
  Fields record;     // the record outside the default bounds
  Opener open;
  Fields narrowed;   // a typed bound that leaves it out; empty: the selection has no range
};

// In the constituent case the vendor number -5 lies under the default From of 0 and is still
// listed, while a typed From of 1 leaves it out. The lambdas give the different openers one common
// signature.
const Case kCases[] = {
    {"road master: a road name above the Z's", "rdmast",
     {{"route", Value::character("R7")}, {"roadname", Value::character(kAccented)}},
     [](const formbase::FormContext& c) { return masters::openRoadMasterReport(c); },
     {{"roadnamee2", Value::character("ZZZ")}}},
    {"township: an id and a name above the Z's", "town",
     {{"unit", Value::character("\xC9L")}, {"tname", Value::character(kAccented)}},
     [](const formbase::FormContext& c) { return masters::openTownshipReport(c); },
     {{"unite3", Value::character("T09")}}},
    {"constituent: a last name above the Z's, a vendor number below 0", "zname",
     {{"lname", Value::character(kAccented)}, {"vendorno", Value::numeric(-5)}},
     [](const formbase::FormContext& c) { return masters::openConstituentReport(c); },
     {{"bvend1", Value::numeric(1)}}},
    {"work code list: a negative code", "moptab",
     {{"opno", Value::character("PAT")}, {"opcode", Value::numeric(-1)}, {"opdesc", Value::character(kAccented)}},
     [](const formbase::FormContext& c) { return masters::openMasterList(workCodes(), c); }, {}},
    {"work-order status: a work order above the Z's", "zlog",
     {{"logno", Value::character("1")}, {"wonumber", Value::character(kAccented)}, {"lname", Value::character(kAccented)}},
     [](const formbase::FormContext& c) -> std::unique_ptr<formbase::SelectionForm> { return reports::openStatusReport(c); },
     {{"eproject", Value::character("ZZZ")}}},
};

}  // namespace

TEST(DefaultBounds, EverySelectionListsWhatSortsOutsideItsDefaultsAndATypedBoundStillFilters) {
  fbtest::MessageLog log;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's records out of another's report.
    mrtest::MasterFolder data;
    // MasterFolder writes only rdmast and town. These three get a blank record so that the tables
    // exist, except the case's own, which the next step fills.
    for (const char* t : {"zlog", "moptab", "zname"})
      if (std::string(t) != c.table) addRecord(data.dir, t, {});
    addRecord(data.dir, c.table, c.record);
    // Each call opens its own form, so the narrowed run starts again from the defaults. The check
    // inside is an EXPECT because an ASSERT returns without a value and does not compile in a
    // lambda that returns text.
    auto print = [&](const Fields& set) {
      auto form = c.open(data.context());
      EXPECT_TRUE(form);
      if (!form) return std::string();
      for (const auto& [name, v] : set) formbase::Variables::global().set(name, v);
      form->fields().loadAll();
      return mrtest::printPdf(*form, data.dir + "out.pdf");
    };
    std::string all = print({});
    EXPECT_NE(all.find(kPrinted), std::string::npos) << all;
    if (!c.narrowed.empty()) {
      std::string typed = print(c.narrowed);
      // An empty text would lack the name too, so the absence below counts only once a PDF with
      // text is there.
      EXPECT_FALSE(typed.empty());
      EXPECT_EQ(typed.find(kPrinted), std::string::npos) << typed;
    }
  }
  // No message box: the status report's passing notices only.
  for (const auto& m : log.seen) EXPECT_NE(m.kind, formbase::MessageKind::Box) << m.text.toStdString();
}
