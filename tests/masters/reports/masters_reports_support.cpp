// Helpers of the master report tests (see masters_reports_support.h).
#include "masters_reports_support.h"

#include "data/demo_data.h"

#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <sstream>

#include "data/catalogue.h"
#include "support/report_test_support.h"
#include "xbase/cursor.h"

namespace mrtest {

using xbase::Date;
using xbase::Value;

namespace {

// R1 and R2 share the first ten characters of loccode and differ in the eleventh, R2 has no
// inspection date, and R3 names a township that kTowns lacks. The snow routes do not follow the
// route order, so sorting by the wrong one shows.
struct Road {
  const char *route, *name, *loccode, *twp, *snroute;
  Date indate;
  bool deleted = false;
};

// R1..r4 are live; R5's name sorts above every "Z" bound; R6 is deleted.
const Road kRoads[] = {
    {"R1", "MAIN ST", "SEC0000001A", "T01", "S2", Date::fromYmd(2020, 5, 1)},
    {"R2", "HILL", "SEC0000001B", "T02", "S1", Date{}},
    {"R3", "HILL RD", "SEC0000002", "ZZ9", "S1", Date::fromYmd(2021, 3, 4)},
    {"r4", "oak lane", "OAK", "T01", "S3", Date::fromYmd(2019, 7, 8)},
    {"R5", "~OLD ROAD", "OLD", "T01", "S1", Date::fromYmd(2020, 1, 1)},
    {"R6", "ELM", "ELM", "T02", "S1", Date::fromYmd(2020, 1, 1), true},
};

struct Town {
  const char *unit, *name;
  bool deleted = false;
};
// Stored out of id order, so a report has to find a township by its id and not by its place.
const Town kTowns[] = {{"T02", "Beta Township"}, {"T01", "Alpha Township"}, {"", "Unassigned Roads"},
                       {"T09", "Gone Township", true}};

}  // namespace

// dir is initialised from folder, so folder must stay declared before it in the struct.
MasterFolder::MasterFolder() {
  auto roads = xbase::Cursor::create(dir + "rdmast.dbf", data::table("rdmast").schema());
  for (const Road& r : kRoads) {
    roads->appendBlank();
    roads->replace("route", Value::character(r.route));
    roads->replace("roadname", Value::character(r.name));
    roads->replace("loccode", Value::character(r.loccode));
    roads->replace("twp", Value::character(r.twp));
    roads->replace("snroute", Value::character(r.snroute));
    roads->replace("indate", Value::ofDate(r.indate));
    roads->replace("length", Value::numeric(1.25));
    // Marks the record just appended, so it has to come before the next append.
    if (r.deleted) roads->deleteRecord();
  }
  auto towns = xbase::Cursor::create(dir + "town.dbf", data::table("town").schema());
  for (const Town& t : kTowns) {
    towns->appendBlank();
    towns->replace("unit", Value::character(t.unit));
    towns->replace("tname", Value::character(t.name));
    if (t.deleted) towns->deleteRecord();
  }
}

DemoFolder::DemoFolder(const char* name) : folder{name} { data::createDemoDataFolder(folder.str()); }

formbase::FormContext DemoFolder::context() const {
  formbase::FormContext c;
  c.dataFolder = c.programFolder = folder.str();
  return c;
}

formbase::FormContext MasterFolder::context() const {
  formbase::FormContext c;
  c.dataFolder = dir;
  c.programFolder = dir;
  return c;
}

std::vector<std::string> routesIn(const std::string& text) {
  // The lookahead leaves the space after a route unread so that it can lead the next match: in "R1
  // R2" a consumed space would lose R2. Exactly one digit is allowed, so R10 would not count.
  static const std::regex route(R"((^|\s)([Rr][0-9])(?=\s|$))");
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), route); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[2]);
  return out;
}

std::string printPdf(formbase::SelectionForm& form, const std::string& pdf) {
  // A file left by an earlier call would pass for this one's result. With it removed, the file's
  // existence tells whether the click wrote it.
  std::remove(pdf.c_str());
  form.pdfFileBox()->setText(QString::fromStdString(pdf));
  // click() runs the output before it returns, so the file can be looked for at once. The form
  // must have a PDF button.
  form.outputButton("PDF")->click();
  return std::filesystem::exists(pdf) ? report::testing::pdfText(pdf) : std::string();
}

}  // namespace mrtest
