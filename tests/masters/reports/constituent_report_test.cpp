// The constituent report and label selection over a constituent file of its own: the eight
// ranges, the two-part numbers, labels three across in the order asked, and the defaults each
// opening starts from.
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/catalogue.h"
#include "support/form_test_support.h"
#include "formbase/core/variables.h"
#include "masters/reports/selzname_selection.h"
#include "masters_reports_support.h"
#include "xbase/cursor.h"

using xbase::Value;
using Names = std::vector<std::string>;

namespace {

formbase::Variables& vars() { return formbase::Variables::global(); }

// The rows are chosen for the edges: SMITH is the beginning of SMITHSON, jones is in lower case,
// one company is blank, and vendor numbers come with and without a text part.
struct Person {
  const char *first, *last, *company, *vend14c, *mcode;
  double vendorno;
};
// ZED's last name sorts above every "Z" bound.
const Person kPeople[] = {{"JOHN", "SMITH", "ACME PAVING", "", "A", 0},
                          {"ANNA", "SMITHSON", "BETA GRAVEL", "B", "B", 120},
                          {"BOB", "jones", "", "X", "C", 150},
                          {"ZED", "~ZED", "ZETA", "", "A", 10}};

// The path is joined without a separator, so dir has to end in one. All rows share one address,
// whose city line the label test looks for.
void writeConstituents(const std::string& dir) {
  auto c = xbase::Cursor::create(dir + "zname.dbf", data::table("zname").schema());
  for (const Person& p : kPeople) {
    c->appendBlank();
    c->replace("fname", Value::character(p.first));
    c->replace("lname", Value::character(p.last));
    c->replace("supnam", Value::character(p.company));
    c->replace("vend14c", Value::character(p.vend14c));
    c->replace("mcode", Value::character(p.mcode));
    c->replace("vendorno", Value::numeric(p.vendorno));
    c->replace("ad1", Value::character("1 MAIN ST"));
    c->replace("city", Value::character("NORTHFIELD"));
    c->replace("state", Value::character("OH"));
    c->replace("zip", Value::character("44001"));
  }
}

// The first names printed, in order (ZED's twice: "ZED ~ZED").
Names firstNames(const std::string& text) {
  // The trailing space is part of the match, so a name counts only when a space follows it. The
  // tilde is not a word character, which is why \b also accepts the ZED inside ~ZED.
  static const std::regex name(R"(\b(JOHN|ANNA|BOB|ZED) )");
  Names out;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator(); ++it)
    out.push_back((*it)[1]);
  return out;
}

}  // namespace

TEST(ConstituentReport, TheRangesSelectOverTheFieldsWidthAndEachNumberPartByItself) {
  mrtest::MasterFolder data;
  writeConstituents(data.dir);
  auto& log = data.messages.fromNow();
  // The names are compared in printed order. Sorting goes by character code, which puts jones
  // after SMITHSON, though the bounds ignore case. In the vendor case 100 to 200 admits ANNA's 120
  // and BOB's 150, then A to C admits B but not X, which leaves ANNA.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, Value>> set;
    Names printed;
  } cases[] = {
      {"the defaults, vendor number 0 and the name above the Z's included", {}, {"JOHN", "ANNA", "BOB", "ZED", "ZED"}},
      {"a typed To name ends below the name above the Z's", {{"elname", Value::character("ZZZ")}}, {"JOHN", "ANNA", "BOB"}},
      {"From equal to To leaves out the longer names", {{"blname", Value::character("SMITH")}, {"elname", Value::character("SMITH")}}, {"JOHN"}},
      {"lower-case data meet upper-case bounds", {{"blname", Value::character("JONES")}, {"elname", Value::character("JONES")}}, {"BOB"}},
      {"inside the vendor number range but outside its text range",
       {{"bvend1", Value::numeric(100)}, {"evend1", Value::numeric(200)}, {"bven14", Value::character("A")}, {"even14", Value::character("C")}},
       {"ANNA"}},
      {"a From above its To", {{"beg", Value::character("C")}, {"end", Value::character("B")}}, {}},
      {"by company name, the blank first", {{"rpt_srt4", Value::character("Company Name")}}, {"BOB", "JOHN", "ANNA", "ZED", "ZED"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new form for each case starts from the defaults, so a bound set for one case cannot narrow
    // the next.
    auto form = masters::openConstituentReport(data.context());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->outputButton("XLS"), nullptr);
    for (const auto& [name, v] : c.set) vars().set(name, v);
    // Copies the variables just set into the boxes, so that both agree when the output is clicked.
    form->fields().loadAll();
    std::string text = mrtest::printPdf(*form, data.dir + "names.pdf");
    EXPECT_EQ(form->ReportFileName, "zname1l");
    EXPECT_EQ(firstNames(text), c.printed) << text;
  }
  // The streamed text is evaluated only when the check fails, which is when the log has a last
  // message to read.
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
}

TEST(ConstituentReport, LabelsPrintThreeAcrossInTheOrderAsked) {
  mrtest::MasterFolder data;
  writeConstituents(data.dir);
  auto& log = data.messages.fromNow();
  auto form = masters::openConstituentReport(data.context());
  ASSERT_TRUE(form);
  vars().set("rpt_type4", Value::character("Three Labels Across"));
  vars().set("rpt_srt4", Value::character("Company Name"));
  std::string text = mrtest::printPdf(*form, data.dir + "labels.pdf");
  EXPECT_EQ(form->ReportFileName, "zlab3b");
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  // One row of labels: the three names side by side, then company, address and city lines.
  std::istringstream lines(text);
  // The row is found by its three names, not by a line number. ZED falls into the next row, where
  // the pattern can match twice at most, so that row cannot replace the one found.
  std::string line, nameRow;
  while (std::getline(lines, line))
    if (firstNames(line).size() == 3) nameRow = line;
  // Sorted by company, BOB's blank comes first, then ACME PAVING and BETA GRAVEL; by last name
  // JOHN would lead.
  EXPECT_EQ(firstNames(nameRow), (Names{"BOB", "JOHN", "ANNA"})) << text;
  EXPECT_NE(text.find("NORTHFIELD, OH 44001"), std::string::npos) << text;
  EXPECT_NE(text.find("ACME PAVING"), std::string::npos);
}

TEST(ConstituentReport, ReopeningRestoresEveryDefault) {
  mrtest::MasterFolder data;
  data.messages.fromNow();
  writeConstituents(data.dir);
  const Names names = {"beg", "end", "bzip", "ezip", "blname", "elname", "bsupnam", "esupnam", "bvend1", "evend1",
                       "bven14", "even14", "bemp1", "eemp1", "bemp14", "eemp14", "rpt_srt4", "rpt_type4"};
  {
    auto form = masters::openConstituentReport(data.context());
    ASSERT_TRUE(form);
    for (const std::string& n : names) {
      EXPECT_TRUE(vars().has(n)) << n;
      // The character Q goes into the numeric bounds as well, so the checks after reopening show
      // that both type and value are set again.
      vars().set(n, Value::character("Q"));
    }
  }
  // The form died with the block above and must take its variables with it; otherwise the second
  // opening might show what the first one left.
  for (const std::string& n : names) EXPECT_FALSE(vars().has(n)) << n;
  auto form = masters::openConstituentReport(data.context());
  ASSERT_TRUE(form);
  EXPECT_EQ(vars().get("end")->text, "Z");
  EXPECT_EQ(vars().get("esupnam")->text, std::string(40, 'Z'));
  EXPECT_EQ(vars().get("evend1")->number, 9999999);
  EXPECT_EQ(vars().get("eemp1")->number, 99999);
  EXPECT_EQ(vars().get("bvend1")->number, 0);
  EXPECT_EQ(vars().get("rpt_srt4")->text, "Last Name");
  EXPECT_EQ(vars().get("rpt_type4")->text, "One Line Format");
  EXPECT_EQ(form->pdfFileBox()->text().toStdString(), data.dir + "pdffiles/LOGNAME.pdf");
}
