// Every layout of the master reports over the demo data folder, through its selection, to PDF
// without error; one page of each kind as a picture for a person to look at.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/demo_data.h"
#include "support/form_test_support.h"
#include "formbase/core/variables.h"
#include "masters/reports/selzname_selection.h"
#include "masters/reports/list_selections.h"
#include "masters/reports/selrdmast_selection.h"
#include "masters/reports/seltown_selection.h"
#include "masters_reports_support.h"
#include "platform/report/layout_parser.h"
#include "platform/report/report_runner.h"
#include "support/files.h"

using xbase::Value;

namespace {

// The tool adds the page number and extension itself, so the six characters of "-1.png" are cut
// from the path: master-Rdmast-1.png is asked for as master-Rdmast. The quotes allow spaces in the
// paths.
void picture(const std::string& pdf, const std::string& name) {
  const std::string png = testsupport::picturePath(name + "-1.png");
  testsupport::outputOf("pdftoppm -r 60 -f 1 -l 1 -png '" + pdf + "' '" + png.substr(0, png.size() - 6) + "'");
}

}  // namespace

TEST(MasterLayouts, EveryLayoutRendersOverTheDemoData) {
  const mrtest::DemoFolder demo{"mrdemo"};
  const testsupport::TempFolder& folder = demo.folder;
  const formbase::FormContext ctx = demo.context();
  fbtest::MessageLog log;
  const std::string pdf = folder.file("out.pdf");
  int rendered = 0;
  // `shot`: a picture of the first page, named by the layout that ran.
  auto run = [&](formbase::SelectionForm& form, bool shot) {
    // One PDF name serves every run; printPdf deletes the old file first, so the text cannot come
    // from the layout before.
    std::string text = mrtest::printPdf(form, pdf);
    EXPECT_FALSE(text.empty()) << form.ReportFileName;
    EXPECT_TRUE(log.seen.empty()) << form.ReportFileName << ": " << log.last()->text.toStdString();
    // Emptied so that one layout's message is not counted against the next.
    log.seen.clear();
    if (shot) picture(pdf, "master-" + form.ReportFileName);
    ++rendered;
  };

  auto roads = masters::openRoadMasterReport(ctx);
  ASSERT_TRUE(roads);
  // Some types have one layout by township and another for other orders, so two orders are needed
  // to reach both: Road Inspection Report gives Rdmastit and Rdmasti.
  for (const auto& type : roads->selection().types)
    for (const char* order : {"Township", "Road Name"}) {
      // Set after the form is open, because opening writes the defaults into these variables.
      formbase::Variables::global().set("rpt_type2", Value::character(type.caption));
      formbase::Variables::global().set("rpt_srt2", Value::character(order));
      run(*roads, true);
    }
  auto towns = masters::openTownshipReport(ctx);
  ASSERT_TRUE(towns);
  for (const char* type : {"Detail", "One Line Format"}) {
    formbase::Variables::global().set("rpt_type3", Value::character(type));
    run(*towns, true);
  }
  auto names = masters::openConstituentReport(ctx);
  ASSERT_TRUE(names);
  for (const auto& type : names->selection().types) {
    formbase::Variables::global().set("rpt_type4", Value::character(type.caption));
    run(*names, true);
  }
  for (const auto& l : masters::masterLists()) {
    auto form = masters::openMasterList(l, ctx);
    ASSERT_TRUE(form);
    run(*form, true);
  }
  // Nine road types in two orders, two township types, eight constituent types and seven lists
  // make 35. A new type or list has to change this sum, which also catches a list that came back
  // empty and skipped its loop.
  EXPECT_EQ(rendered, 9 * 2 + 2 + 8 + 7);
}

// A layout naming a field its data lacks fails when it loads, with the file and line.
TEST(MasterLayouts, AFieldTheDataLacksIsReportedWithItsLine) {
  testsupport::TempFolder folder{"mrbad"};
  data::createDemoDataFolder(folder.str());
  formbase::FormContext ctx;
  ctx.dataFolder = ctx.programFolder = folder.str();
  // The field stands on the third line of the file, hence Bad.layout:3 below, and roadnme is a
  // misspelt roadname. The stream is a temporary, so the file is closed at the end of the
  // statement, before the form needs it.
  std::ofstream(folder.file("Bad.layout")) << "layout report\nband detail height=12pt\n"
                                              "  field x=0 y=0 w=2in h=12pt expr=\"roadnme\"\nend\n";
  formbase::SelectionSpec s = masters::roadMasterSelection();
  // Replaces the whole list of types, so the bad layout is the only one the dialog has.
  s.types = {{"Bad", folder.file("Bad.layout")}};
  fbtest::MessageLog log;
  auto form = std::make_unique<formbase::SelectionForm>(masters::roadMasterDialog(), s, ctx);
  // Opening has to succeed even so; the message is looked for after the output is clicked.
  ASSERT_TRUE(form->load());
  mrtest::printPdf(*form, folder.file("bad.pdf"));
  ASSERT_TRUE(log.last());
  EXPECT_TRUE(log.last()->text.contains("Bad.layout:3")) << log.last()->text.toStdString();
}
