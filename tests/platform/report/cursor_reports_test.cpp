// Reports over real tables through a cursor: the peer engine's `calls` table in its `opcode`
// order with two group levels, group totals and a grand total checked from the PDF's text, and
// the related child record reached as "alias.field".
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "platform/report/output_hooks.h"
#include "platform/report/report_runner.h"
#include "support/report_test_support.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"

namespace report {
namespace {

// Prints a real table through a layout with two group levels and checks the PDF against totals
// worked out separately. The test walks the cursor first, collecting sums, counts and the order in
// which footers must come, then hands the same cursor to runReport and reads the pages back as
// text. Both passes depend on the order set on the cursor, and the walk must form its groups just
// as the layout's key expressions do. The raw string needs its L delimiter because expressions
// such as TRIM(logno) are followed by a quote, which would end a plain one.
const char* kCallsLayout = R"L(layout report
title "Calls by Work Code"
total opsum kind=sum expr="opcode" reset=group:opno
total opcount kind=count reset=group:opno
total bandsum kind=sum expr="opcode" reset=group:band
total bandcount kind=count reset=group:band
total grand kind=sum expr="opcode"
total calls kind=count
band pageheader height=20pt
  text x=0 y=0 w=4in h=12pt style=bold "Calls by Work Code"
  text x=5in y=0 w=2.5in h=12pt align=right "Page {page}"
end
group opno key="opno" repeatheader=yes
  header height=14pt
    field x=0 y=0 w=3in h=14pt style=bold expr="'Work code [' + opno + ']'"
  end
  footer height=16pt
    field x=0 y=0 w=3in h=14pt expr="'TOTAL CODE [' + TRIM(opno) + ']'"
    field x=3in y=0 w=1.5in h=14pt expr="opsum" format="99,999,999.999" align=right
    field x=5in y=0 w=1in h=14pt expr="opcount" format="99,999" align=right
  end
end
group band key="LEFT(STR(opcode,8,3),1)"
  footer height=14pt
    field x=0.2in y=0 w=3in h=14pt expr="'TOTAL BAND [' + TRIM(opno) + '/' + ALLTRIM(LEFT(STR(opcode,8,3),1)) + ']'"
    field x=3in y=0 w=1.5in h=14pt expr="bandsum" format="99,999,999.999" align=right
    field x=5in y=0 w=1in h=14pt expr="bandcount" format="99,999" align=right
  end
end
band detail height=11pt
  field x=0.4in y=0 w=1in h=11pt size=8 expr="'#' + TRIM(logno)"
  field x=1.5in y=0 w=1in h=11pt size=8 expr="opno"
  field x=3in y=0 w=1.5in h=11pt size=8 expr="opcode" format="9,999.999" align=right
end
band reportfooter height=16pt
  text x=0 y=0 w=3in h=14pt style=bold "GRAND TOTAL"
  field x=3in y=0 w=1.5in h=14pt expr="grand" format="99,999,999.999" align=right
  field x=5in y=0 w=1in h=14pt expr="calls" format="99,999" align=right
end
)L";

std::string fixed3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  size_t dot = s.find('.');
  std::string ip = s.substr(0, dot), out;
  for (size_t i = 0; i < ip.size(); ++i) {
    out += ip[i];
    size_t rest = ip.size() - 1 - i;
    if (rest > 0 && rest % 3 == 0 && ip[i] != '-') out += ',';
  }
  return out + s.substr(dot);
}

TEST(CursorReports, TwoGroupLevelsOverTheCallsTableGiveTheRightTotalsOnTheRightPages) {
  const testsupport::TempFolder folder;
  const auto dir = folder.fs();
  testsupport::copyPeerTable("calls", folder.path());
  std::ofstream(dir / "calls.layout") << kCallsLayout;
  setLayoutFolderOverride(dir);
  auto cursor = xbase::Cursor::open((dir / "calls.dbf").string(), "calls", {.readOnly = true});
  cursor->setOrder("opcode");

  // The expected totals, and each group's last log number, from a walk of our own.
  struct Group { double sum = 0; int count = 0; std::string lastLog; };
  // Sums are kept by name, so the comparison needs each code and band to come as one unbroken run;
  // a name met in two runs would add both together here while the report printed two footers.
  std::map<std::string, Group> codes, bands;
  std::vector<std::string> order;  // footers in the order they must come
  double grand = 0;
  int calls = 0;
  std::string prevCode, prevBand;
  // Footers close from the inside out: the band's always comes, and the code's follows it only
  // when the code ends too.
  auto close = [&](bool codeToo) {
    order.push_back("TOTAL BAND [" + prevBand + "]");
    if (codeToo) order.push_back("TOTAL CODE [" + prevCode + "]");
  };
  for (bool ok = cursor->first(); ok && !cursor->eof(); ok = cursor->skip(1) && !cursor->eof()) {
    const std::string code = xbase::rtrim(cursor->text("opno").bytes);
    const double v = cursor->number("opcode");
    char b[16];
    std::snprintf(b, sizeof b, "%8.3f", v);
    // Same key as the layout's LEFT(STR(opcode,8,3),1): 1234.5 prints as "1234.500" and falls in
    // band 1, while 123.456 prints with a leading blank and gets an empty band, as ALLTRIM leaves
    // it in the footer.
    const std::string band = code + "/" + (b[0] == ' ' ? "" : std::string(1, b[0]));
    // On the first record there is no group to close yet, hence the test on calls.
    if (calls > 0 && (code != prevCode || band != prevBand)) close(code != prevCode);
    for (Group* g : {&codes[code], &bands[band]}) {
      g->sum += v;
      ++g->count;
      g->lastLog = xbase::rtrim(cursor->text("logno").bytes);
    }
    grand += v;
    ++calls;
    prevCode = code;
    prevBand = band;
  }
  // No change of key follows the last record, so its band and code are closed here.
  close(true);
  ASSERT_GT(calls, 4000);

  ReportRequest req;
  req.layout = "calls";
  req.output = ReportOutput::Pdf;
  req.filePath = (dir / "calls.pdf").string();
  req.openAfter = false;
  req.showProgress = false;
  ReportResult r = runReport(req, *cursor);
  // Put back before the assertion below, which leaves the test at once when it fails.
  setLayoutFolderOverride({});
  ASSERT_TRUE(r.ok) << r.message.toStdString();
  EXPECT_EQ(r.records, calls);
  ASSERT_EQ(testing::pdfPages(dir / "calls.pdf"), r.pages);

  // Read every page's lines; find each footer and each log number's page.
  std::map<std::string, int> pageOfLog;
  std::vector<std::pair<std::string, int>> footersSeen;
  std::map<std::string, std::string> footerLine;
  const std::regex footer(R"((TOTAL (?:BAND|CODE) \[[^\]]*\]))");
  const std::regex log(R"(#(\d+))");
  for (int p = 1; p <= r.pages; ++p) {
    std::istringstream in(testing::pdfText(dir / "calls.pdf", p));
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (std::regex_search(line, m, footer)) {
        footersSeen.emplace_back(m[1], p);
        footerLine[m[1]] = line;
      } else if (std::regex_search(line, m, log)) {
        pageOfLog[m[1]] = p;
      } else if (line.find("GRAND TOTAL") != std::string::npos) {
        EXPECT_EQ(p, r.pages);
        EXPECT_NE(line.find(fixed3(grand)), std::string::npos) << line << " / " << fixed3(grand);
        // Cutting the last four characters drops ".000" from a whole number, so 4321 is looked for
        // as 4,321.
        EXPECT_NE(line.find(fixed3(calls).substr(0, fixed3(calls).size() - 4)), std::string::npos) << line;
      }
    }
  }
  ASSERT_EQ(footersSeen.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const auto& [name, page] = footersSeen[i];
    ASSERT_EQ(name, order[i]);
    const bool isBand = name.rfind("TOTAL BAND", 0) == 0;
    // "TOTAL BAND [" and "TOTAL CODE [" are both 12 characters long, and 13 also takes off the
    // closing bracket: "TOTAL BAND [AB/1]" gives the key AB/1.
    const std::string key = name.substr(12, name.size() - 13);
    const Group& g = isBand ? bands[key] : codes[key];
    const std::string& line = footerLine[name];
    // The blank in front makes the match start at the number's first digit; without it 234.500
    // would also be found inside 1,234.500.
    EXPECT_NE(line.find(" " + fixed3(g.sum)), std::string::npos) << line << " / " << fixed3(g.sum);
    const std::string count = fixed3(g.count);
    EXPECT_NE(line.find(" " + count.substr(0, count.size() - 4)), std::string::npos) << line;
    // On the page of the group's last call, or the next one when the footer did not fit.
    const int lastPage = pageOfLog[g.lastLog];
    EXPECT_TRUE(page == lastPage || page == lastPage + 1) << name << " on page " << page << ", last call on " << lastPage;
  }
}

}  // namespace
}  // namespace report
