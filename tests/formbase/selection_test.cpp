// Report selections declared as ranges, orders and types: the PDF prints what the bounds select,
// in the chosen order, with the chosen type's PDF layout; the browse filters' form of a range
// leaves out the bounds still at their open value.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/form_test_support.h"
#include "formbase/selection.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"

using namespace xbase;
using formbase::range;

namespace {

std::string layout(const std::string& title) {
  return "layout report\n"
         "title \"" + title + "\"\n"
         "page size=letter orientation=portrait margins=0.5in\n"
         "band pageheader height=20pt\n"
         "  text x=0 y=0 w=4in h=15pt \"" + title + "\"\n"
         "  field x=4in y=0 w=3in h=15pt expr=\"'Routes ' + TRIM(routeb2) + '-' + TRIM(routee2)\"\n"
         "end\n"
         "band detail height=15pt\n"
         "  field x=0 y=0 w=1in h=15pt expr=\"route\"\n"
         "  field x=1in y=0 w=3in h=15pt expr=\"roadname\"\n"
         "end\n";
}

struct RoadsData {
  QTemporaryDir dir;
  std::string folder = dir.path().toStdString() + "/";
  RoadsData() {
    auto c = Cursor::create(folder + "roads.dbf",
                            TableSchema({FieldDef::character("route", 7), FieldDef::character("roadname", 32),
                                         FieldDef::date("indate"), FieldDef::numeric("length", 8, 2)},
                                        TableVariant::Legacy));
    struct Road {
      const char* route;
      const char* name;
      Date in;
      double length;
      bool deleted;
    } roads[] = {{"R1", "Main St", Date::fromYmd(2020, 5, 1), 1.5, false},
                 {"r2", "Hill Rd", Date{}, 3.0, false},
                 {"R3", "Oak", Date::fromYmd(2021, 1, 10), 12.0, false},
                 {"~R9", "Tilde", Date::fromYmd(2020, 6, 1), 2.0, false},
                 {"R2", "Birch", Date::fromYmd(2019, 3, 3), 0.5, false},
                 {"R4", "Elm", Date::fromYmd(2022, 2, 2), 7.25, true},
                 {"R5", "Pine", Date::fromYmd(2020, 12, 31), 100.0, false}};
    for (const Road& r : roads) {
      c->appendBlank();
      c->replace("route", Value::character(r.route));
      c->replace("roadname", Value::character(r.name));
      c->replace("indate", Value::ofDate(r.in));
      c->replace("length", Value::numeric(r.length));
      if (r.deleted) c->deleteRecord();
    }
    for (const char* name : {"detail", "detailpdf", "oneline"})
      std::ofstream(folder + "sel_" + name + ".layout") << layout(std::string("TYPE ") + name);
  }
};

formbase::SelectionSpec roadSelection(const std::string& folder) {
  formbase::SelectionSpec s;
  s.source = "roads";
  s.ranges = {range("Route", "route", "routeb2", "routee2").text(7).picker("Press F10 or RIGHT MOUSE CLICK to select"),
              range("Date Of Inspection", "indate", "dateb2", "datee2").date(),
              range("Length", "length", "lenb2", "lene2").number(0, 9999.99, "9999.99")};
  s.orderVar = "rpt_srt2";
  s.orders = {{"Road Name", {"roadname"}}, {"Length, Longest First", {formbase::descending("length"), "roadname"}}};
  s.typeVar = "rpt_type2";
  s.types = {{"Detail", folder + "sel_detail.layout", folder + "sel_detailpdf.layout"},
             {"One Line", folder + "sel_oneline.layout", ""}};
  return s;
}

std::string pdfText(const std::string& pdf) {
  std::string out;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// The road names in the text, in the order printed.
std::vector<std::string> namesIn(const std::string& text) {
  std::vector<std::pair<size_t, std::string>> at;
  for (const char* n : {"Main St", "Hill Rd", "Oak", "Tilde", "Birch", "Elm", "Pine"})
    if (size_t p = text.find(n); p != std::string::npos) at.emplace_back(p, n);
  std::sort(at.begin(), at.end());
  std::vector<std::string> out;
  for (auto& [p, n] : at) out.push_back(n);
  return out;
}

}  // namespace

TEST(Selection, ADeclaredSelectionPrintsWhatItsBoundsSelectInTheChosenOrderAndType) {
  RoadsData data;
  fbtest::MessageLog log;
  formbase::DialogSpec d;
  d.name = "selroads";
  d.caption = "Road Master File Report Selection";
  d.heading = "Print Where?";
  d.outputs.createFile = true;
  d.outputs.pdfBox = true;
  formbase::FormContext ctx;
  ctx.dataFolder = data.folder;
  ctx.programFolder = data.folder;
  formbase::SelectionForm form(d, roadSelection(data.folder), ctx);
  ASSERT_TRUE(form.load());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  formbase::Variables& vars = formbase::Variables::global();
  for (const char* v : {"routeb2", "routee2", "dateb2", "datee2", "lenb2", "lene2", "rpt_srt2", "rpt_type2"})
    EXPECT_TRUE(vars.has(v)) << v;
  ASSERT_NE(form.findChild<QLineEdit*>("ROUTEB21"), nullptr);
  ASSERT_NE(form.findChild<QLineEdit*>("LENE21"), nullptr);
  const std::string pdf = data.folder + "out.pdf";
  form.pdfFileBox()->setText(QString::fromStdString(pdf));

  auto print = [&] {
    std::remove(pdf.c_str());
    form.outputButton("PDF")->click();
    EXPECT_TRUE(log.seen.empty()) << (log.last() ? log.last()->text.toStdString() : "");
    return pdfText(pdf);
  };

  // Every bound open: all live roads, the one above the Z's too, by road name, the PDF layout.
  std::string all = print();
  EXPECT_NE(all.find("TYPE detailpdf"), std::string::npos) << all;
  EXPECT_EQ(namesIn(all), (std::vector<std::string>{"Birch", "Hill Rd", "Main St", "Oak", "Pine", "Tilde"})) << all;

  // Narrowed: a mixed-case From typed into its box, an inspection date that leaves out the road
  // without one, a length range; the longest first, the other type.
  vars.set("routee2", Value::character("r3"));  // as a picker writes it
  vars.set("dateb2", Value::ofDate(Date::fromYmd(2020, 1, 1)));
  vars.set("lenb2", Value::numeric(1));
  vars.set("lene2", Value::numeric(20));
  vars.set("rpt_srt2", Value::character("Length, Longest First"));
  vars.set("rpt_type2", Value::character("One Line"));
  form.fields().loadAll();
  QLineEdit* from = form.findChild<QLineEdit*>("ROUTEB21");
  from->setFocus();
  from->selectAll();
  QTest::keyClicks(from, "r1");
  std::string some = print();
  EXPECT_NE(some.find("TYPE oneline"), std::string::npos) << some;  // no PDF layout of its own
  EXPECT_NE(some.find("Routes R1-R3"), std::string::npos) << some;
  EXPECT_EQ(namesIn(some), (std::vector<std::string>{"Oak", "Main St"})) << some;
  EXPECT_EQ(form.lastResultSize(), 2u);

  // A From above its To selects nothing; the layout still runs without a message.
  vars.set("lenb2", Value::numeric(50));
  form.fields().loadAll();
  std::string none = print();
  EXPECT_NE(none.find("TYPE oneline"), std::string::npos);
  EXPECT_TRUE(namesIn(none).empty()) << none;
}

TEST(Selection, TheBrowseFiltersFormLeavesOutBoundsAtTheirOpenValue) {
  RoadsData data;
  formbase::Variables vars;
  std::vector<formbase::Range> ranges = roadSelection(data.folder).ranges;
  for (const auto& r : ranges)
    for (const auto& [n, v] : r.variables()) vars.declare(n, v);
  auto c = Cursor::open(data.folder + "roads.dbf");
  auto passing = [&](const Predicate& p) {
    std::vector<std::string> out;
    for (bool ok = c->first(); ok; ok = c->skip(1))
      if (p.test(*c)) out.push_back(rtrim(c->text("roadname").bytes));
    return out;
  };
  auto filter = [&] {
    std::vector<Predicate> parts;
    for (const auto& r : ranges) parts.push_back(r.filterCondition(vars));
    return Predicate::allOf(parts);
  };
  // Open bounds: the selection and the filter both let through what sorts above the Z's.
  EXPECT_EQ(passing(formbase::allRanges(ranges, vars)).size(), 6u);
  EXPECT_EQ(passing(filter()).size(), 6u);
  // A To erased to blanks lets only blank routes through; a From date hides the road without one.
  vars.set("routee2", Value::character(""));
  EXPECT_TRUE(passing(filter()).empty());
  vars.set("routee2", Value::character("ZZZZZZZ"));
  vars.set("dateb2", Value::ofDate(Date::fromYmd(2019, 1, 1)));
  std::vector<std::string> dated = passing(filter());
  EXPECT_EQ(std::count(dated.begin(), dated.end(), "Hill Rd"), 0);
  EXPECT_EQ(dated.size(), 5u);
  // A bound with a quotation mark is a value like any other.
  vars.set("routeb2", Value::character("R3' OR 1"));
  EXPECT_EQ(passing(filter()), (std::vector<std::string>{"Tilde", "Pine"}));
}

TEST(Selection, TheRangeBoxesStandInTwoColumnsUnderFromAndTo) {
  RoadsData data;
  fbtest::MessageLog log;
  formbase::FormContext ctx;
  ctx.dataFolder = data.folder;
  ctx.programFolder = data.folder;
  formbase::SelectionForm form(formbase::reportDialog("selroads", "Road Master File Report Selection", true),
                               roadSelection(data.folder), ctx);
  ASSERT_TRUE(form.load());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  auto x = [&](const char* name) {
    QWidget* w = form.findChild<QWidget*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w ? w->mapTo(&form, QPoint(0, 0)) : QPoint();
  };
  // The boxes of different widths: each column starts at one place, under its heading.
  for (const char* from : {"DATEB21", "LENB21"}) EXPECT_EQ(x(from).x(), x("ROUTEB21").x()) << from;
  for (const char* to : {"DATEE21", "LENE21"}) EXPECT_EQ(x(to).x(), x("ROUTEE21").x()) << to;
  EXPECT_EQ(x("HEADINGROUTEB21").x(), x("ROUTEB21").x());
  EXPECT_EQ(x("HEADINGROUTEE21").x(), x("ROUTEE21").x());
  EXPECT_LT(x("HEADINGROUTEE21").y(), x("ROUTEE21").y());
  EXPECT_EQ(form.findChild<QLabel*>("HEADINGROUTEB21")->text(), "From");
  EXPECT_EQ(form.findChild<QLabel*>("HEADINGROUTEE21")->text(), "To");
  // The wide PDF box below spans both columns instead of pushing the To column aside.
  EXPECT_LT(x("ROUTEE21").x(), x("PDFFILENAME1").x() + form.pdfFileBox()->width());
  EXPECT_GT(form.pdfFileBox()->width(), x("ROUTEE21").x() - x("ROUTEB21").x());
}
