// The layout file format: what a full file reads as, and that every fault names file and line.
#include <gtest/gtest.h>

#include "platform/report/layout_parser.h"
#include "platform/report/report_runner.h"
#include "support/report_test_support.h"

namespace report {
namespace {

// Feeds layout texts to parseLayout and checks the Layout it builds, or the LayoutError it throws
// when a text is at fault. One large text exercises most statements together, a short one covers
// labels, and a table of broken texts pins each message to its line. The last test goes through
// findLayout and loadLayoutFile instead, so that the layouts the program ships are read by the
// same rules. Lengths may be written in inches, millimetres or bare points, and are held in
// points, 72 to the inch.
TEST(LayoutParser, ReadsPageBandsGroupsTotalsAndElements) {
  Layout l = parseLayout(R"(# a comment
layout report
title "Calls by \"Operation\""
page size=legal orientation=landscape margins=1in,0.5in,10mm,36
font family="DejaVu Serif" size=10
total opsum kind=sum expr="opcode" reset=group:op
total pages kind=count reset=page
band pageheader height=0.5in
  text x=0 y=0 w=3in h=12pt align=center style=bold,italic size=14 "Calls {page} of {pages}"
end
group op key="opno" newpage=yes repeatheader=yes
  header height=14pt
    field x=0 y=0 w=1in h=14pt expr="opno"
  end
  footer height=14pt
    field x=1in y=0 w=1in h=14pt expr="opsum" format="9,999.99" align=right
  end
end
band detail height=12pt
  field x=0 y=0 w=4in h=12pt expr="notes" grow=yes heading="Notes"
  line x=0 y=11pt w=4in width=0.25pt
  box x=4in y=0 w=1in h=12pt fill=#e0e0e0
  picture x=5in y=0 w=1in h=1in expr="gpspic"
end
)",
                         "calls.layout");
  EXPECT_EQ(l.name, "calls");
  EXPECT_EQ(l.kind, LayoutKind::Report);
  EXPECT_EQ(l.title, "Calls by \"Operation\"");
  EXPECT_EQ(l.page.size, "legal");
  EXPECT_EQ(l.page.orientation, Orientation::Landscape);
  // Landscape swaps the sides of legal paper: 14in x 72 = 1008 points across and 8.5in x 72 = 612
  // down.
  EXPECT_DOUBLE_EQ(l.page.width(), 1008);
  EXPECT_DOUBLE_EQ(l.page.height(), 612);
  // Four margins are read in the order left, top, right, bottom. 10mm is 10 / 25.4 x 72 = 28.35
  // points, and the bare 36 is taken as points already.
  EXPECT_DOUBLE_EQ(l.page.marginLeft, 72);
  EXPECT_DOUBLE_EQ(l.page.marginTop, 36);
  EXPECT_NEAR(l.page.marginRight, 28.35, 0.01);
  EXPECT_DOUBLE_EQ(l.page.marginBottom, 36);
  ASSERT_EQ(l.totals.size(), 2u);
  EXPECT_EQ(l.totals[0].kind, TotalKind::Sum);
  EXPECT_EQ(l.totals[0].reset, ResetScope::Group);
  EXPECT_EQ(l.totals[0].group, "op");
  EXPECT_EQ(l.totals[1].reset, ResetScope::Page);
  ASSERT_EQ(l.pageHeader.elements.size(), 1u);
  const Element& t = l.pageHeader.elements[0];
  EXPECT_EQ(t.text, "Calls {page} of {pages}");
  EXPECT_EQ(t.align, HAlign::Center);
  EXPECT_TRUE(t.font.bold && t.font.italic && !t.font.underline);
  EXPECT_EQ(t.font.family, "DejaVu Serif");  // the layout's font, its size overridden
  EXPECT_DOUBLE_EQ(t.font.size, 14);
  ASSERT_EQ(l.groups.size(), 1u);
  EXPECT_TRUE(l.groups[0].newPage && l.groups[0].repeatHeader);
  EXPECT_EQ(l.groups[0].footer.elements[0].format, "9,999.99");
  ASSERT_EQ(l.detail.elements.size(), 4u);
  EXPECT_TRUE(l.detail.elements[0].grow);
  EXPECT_EQ(l.detail.elements[0].heading, "Notes");
  EXPECT_EQ(l.detail.elements[0].line, 20);
  EXPECT_EQ(l.detail.elements[2].fill, "#e0e0e0");
  EXPECT_EQ(l.detail.elements[3].kind, ElementKind::Picture);
  // A band the text never mentions stays in the Layout, marked as not present.
  EXPECT_FALSE(l.reportHeader.present);
}

TEST(LayoutParser, ReadsLabels) {
  // The sizes fill 8.5 by 11 inches exactly: across, 3 x 2.625 + 2 x 0.125 + 2 x 0.1875 = 8.5, and
  // down, 10 x 1 + 2 x 0.5 = 11. A wider label or gap would no longer fit that sheet.
  Layout l = parseLayout("layout labels\npage margins=0.1875in,0.5in,0.1875in,0.5in\nlabels columns=3 rows=10 width=2.625in height=1in hgap=0.125in fill=down\n"
                         "band detail height=1in\n text x=0 y=0 w=1in h=12pt \"x\"\nend\n",
                         "lab.layout");
  EXPECT_EQ(l.kind, LayoutKind::Labels);
  EXPECT_EQ(l.labels.columns, 3);
  EXPECT_EQ(l.labels.rows, 10);
  // 2.625in x 72 = 189 points.
  EXPECT_DOUBLE_EQ(l.labels.width, 189);
  EXPECT_EQ(l.labels.fill, FillOrder::Down);
}

TEST(LayoutParser, FaultsNameFileAndLine) {
  const std::string head = "layout report\n";
  const std::string detail = "band detail height=12pt\nend\n";
  struct Case {
    std::string text;
    std::string message;  // what the error must hold, after "bad.layout:"
  } cases[] = {
      {head + "band detail height=12pt\n  feild x=0 y=0 w=1in h=1in\nend\n", "3: unknown element 'feild'"},
      {head + "band detail height=12pt\n  text x=0 y=0 w=1in h=1in \"open\nend\n", "3: a quoted text is not closed"},
      {head + "band detail height=12pt\n  field x=0 y=0 w=1in h=1in\nend\n", "3: field needs expr="},
      {head + "band detail height=12pt\n  text x=0 y=0 w=1 h=1 \"a\"\n", "3: band is not closed"},
      {head + "page size=tabloid\n" + detail, "2: page size must be letter"},
      {head + "page margins=1in,2in\n" + detail, "2: margins take one length or four"},
      {head + "band detail height=wide\nend\n", "2: band height 'wide' is not a length"},
      {head + detail + "band detail height=1in\nend\n", "4: band detail is given twice"},
      {head + "total t kind=median expr=\"x\"\n" + detail, "2: total kind must be"},
      {head + "total t kind=sum expr=\"x\" reset=group:road\n" + detail, "2: total t resets by group 'road'"},
      {head + "group g\nend\n" + detail, "2: group g needs key="},
      {head + "group g key=\"x\"\n" + detail, "3: a group holds 'header' and 'footer' bands"},
      {head + "end\n", "2: 'end' without a band or group"},
      {"band detail height=1in\nend\n", "1: the file must say 'layout report'"},
      {head, "1: the layout has no detail band"},
      {head + "page margins=5in\n" + detail, "the margins leave no room"},
      {"layout labels\nlabels columns=4 width=3in height=1in\n" + detail, "2: the labels do not fit"},
      {"layout labels\n" + detail, "a label layout needs a 'labels' statement"},
      {head + "labels columns=2 width=1in height=1in\n" + detail, "2: 'labels' belongs in a label layout"},
      {head + "band detail height=12pt\n  text x=0 y=0 w=1in h=1in \"a\" align=middle\nend\n", "3: align must be"},
      {head + "band detail height=12pt\n  box x=0 y=0 w=1in h=1in fill=grey\nend\n", "3: fill must be a colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      parseLayout(c.text, "bad.layout");
      // Reached only when the parser accepts the faulty text; the loop then goes on to the next
      // case.
      ADD_FAILURE() << "no error";
    } catch (const LayoutError& e) {
      std::string what = e.what();
      // rfind from position 0 finds the name only at the very start of the message.
      EXPECT_EQ(what.rfind("bad.layout:", 0), 0u) << what;
      // The text may stand anywhere in the message, so the cases without a number, such as the
      // margins that leave no room, do not fix which line is named.
      EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
  }
}

TEST(LayoutParser, ShippedLayoutsReadAndAreFoundByName) {
  // Clears any folder set by an earlier test in the same process, which would otherwise be
  // searched for these names.
  setLayoutFolderOverride({});
  // The capitals check that a name is found whatever its case.
  for (const char* name : {"filestat", "filest1", "FILESTAT"}) {
    std::filesystem::path p = findLayout(name);
    ASSERT_FALSE(p.empty()) << name;
    EXPECT_NO_THROW(loadLayoutFile(p)) << name;
  }
  EXPECT_TRUE(findLayout("nosuch").empty());
  // An empty name finds nothing, just like an unknown one.
  EXPECT_TRUE(findLayout("").empty());
}

}  // namespace
}  // namespace report
