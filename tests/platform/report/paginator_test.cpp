// Pagination: group breaks with headers, footers and totals on the right pages, page totals,
// memos that continue on the next page, label grids filled across or down.
#include <gtest/gtest.h>

#include <map>

#include "platform/report/layout_parser.h"
#include "platform/report/memory_data.h"
#include "platform/report/paginator.h"
#include "support/report_test_support.h"

namespace report {
namespace {

using xbase::FieldDef;
using xbase::Value;

// Township / road / amount rows: A-R1 x10, A-R2 x25, B-R1 x40, B-R3 x5; amounts 1..80.
MemoryData roadsData() {
  // The rows appended below give three values for the four fields, so NOTES is left unset.
  MemoryData d(xbase::TableSchema({FieldDef::character("TWP", 1), FieldDef::character("ROAD", 2),
                                   FieldDef::numeric("AMOUNT", 8, 2), FieldDef::memo("NOTES")},
                                  xbase::TableVariant::Current));
  // Where A-R2 meets B-R1 both keys change at once, so both groups must close there; R1 occurs
  // under both townships.
  struct Run { const char* twp; const char* road; int n; } runs[] = {{"A", "R1", 10}, {"A", "R2", 25}, {"B", "R1", 40}, {"B", "R3", 5}};
  // The amount rises by one over the whole table, not per group, so it also shows the order of the
  // rows. The roads come to 55, 575, 2220 and 390, the townships to 630 and 2610, and the table to
  // 3240.
  int amount = 0;
  for (const Run& r : runs)
    for (int i = 0; i < r.n; ++i) d.append({Value::character(r.twp), Value::character(r.road), Value::numeric(++amount)});
  return d;
}

// Roads are nested in townships, and the totals cover each scope: road, township, page and whole
// report. The tests that walk the pages rely on the number and order of texts in each band, so a
// field added here shifts the positions they read.
const char* kGroupLayout = R"(layout report
total roadsum kind=sum expr="amount" reset=group:road
total twpsum kind=sum expr="amount" reset=group:twp
total grand kind=sum expr="amount"
total pagesum kind=sum expr="amount" reset=page
total roads kind=count reset=group:road
band pageheader height=24pt
  text x=0 y=0 w=3in h=12pt "Header {page} of {pages}"
end
group twp key="twp" repeatheader=no
  header height=12pt
    field x=0 y=0 w=3in h=12pt expr="'Township ' + twp"
  end
  footer height=12pt
    field x=0 y=0 w=3in h=12pt expr="'Township total ' + twp"
    field x=3in y=0 w=1in h=12pt expr="twpsum" format="9,999.99"
  end
end
group road key="road" repeatheader=yes
  header height=12pt
    field x=0 y=0 w=3in h=12pt expr="'Road ' + twp + road"
  end
  footer height=12pt
    field x=0 y=0 w=3in h=12pt expr="'Road total ' + twp + road"
    field x=3in y=0 w=1in h=12pt expr="roadsum" format="9,999.99"
    field x=4in y=0 w=1in h=12pt expr="roads" format="999"
  end
end
band detail height=12pt
  field x=0 y=0 w=3in h=12pt expr="'D ' + twp + road"
  field x=3in y=0 w=1in h=12pt expr="amount" format="9,999.99"
end
band reportfooter height=12pt
  text x=0 y=0 w=3in h=12pt "Grand total"
  field x=3in y=0 w=1in h=12pt expr="grand" format="9,999.99"
end
band pagefooter height=24pt
  text x=0 y=0 w=3in h=12pt "Page total"
  field x=3in y=0 w=1in h=12pt expr="pagesum" format="9,999.99"
end
)";

// Works on a copy because remove() changes the string in place. Text that is no number gives 0.
double num(const QString& s) { return QString(s).remove(',').toDouble(); }

// Past its bound of pages in memory the document keeps the pages done in a work file, and they
// read back as laid out, the page count filled in.
TEST(Paginator, PagesStoredAwayReadBackAsTheyWereLaidOut) {
  Layout layout = parseLayout(kGroupLayout, "groups.layout");
  MemoryData data = roadsData();
  Document held = paginate(layout, data);
  // With a bound of one byte, finished pages go to the work file instead of staying in memory. The
  // setting reaches beyond this call, so it is put back right after the run: other tests read
  // doc.pages directly and need the pages held.
  setHeldPageBytesForTests(1);
  Document stored = paginate(layout, data);
  setHeldPageBytesForTests(0);
  EXPECT_EQ(held.stored, nullptr);
  ASSERT_NE(stored.stored, nullptr);
  // At most one page may still be in memory; the rest must come from the work file.
  EXPECT_LE(stored.pages.size(), 1u);
  ASSERT_EQ(stored.pageCount(), held.pageCount());
  ASSERT_GE(held.pageCount(), 2);
  for (int p = 0; p < held.pageCount(); ++p) {
    EXPECT_EQ(stored.pageTexts(p), held.pageTexts(p)) << "page " << p + 1;
    // The two calls get separate Page objects to work with, so that reading one page cannot
    // overwrite the other while they are compared.
    Page a, b;
    const Page& want = held.pageAt(p, a);
    const Page& got = stored.pageAt(p, b);
    ASSERT_EQ(got.items.size(), want.items.size());
    for (size_t i = 0; i < want.items.size(); ++i) {
      EXPECT_EQ(got.items[i].rect, want.items[i].rect);
      EXPECT_EQ(got.items[i].kind, want.items[i].kind);
      EXPECT_EQ(got.items[i].font, want.items[i].font);
    }
  }
  // Page 1 was laid out before the page count was known, so this shows that the count is also
  // filled in for a page already stored.
  EXPECT_EQ(stored.pageTexts(0).front(), QString("Header 1 of %1").arg(held.pageCount()));
}

TEST(Paginator, TwoGroupLevelsGiveTheirTotalsAfterTheirLastRecord) {
  MemoryData data = roadsData();
  Layout layout = parseLayout(kGroupLayout, "groups.layout");
  Document doc = paginate(layout, data);
  ASSERT_GE(doc.pages.size(), 2u);
  EXPECT_EQ(doc.records, 80);

  // Walk the body of every page in reading order, remembering the group each detail row is in.
  std::map<std::string, double> roadSum, twpSum;
  std::string lastDetailGroup;
  int amount = 0;
  double grand = 0;
  bool sawGrand = false;
  std::vector<std::string> footers;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    std::vector<QString> t = doc.pageTexts(static_cast<int>(p));
    // A page has at least its header text and the two texts of its page footer, which makes the
    // fixed positions used below valid.
    ASSERT_GE(t.size(), 3u);
    EXPECT_EQ(t[0], QString("Header %1 of %2").arg(p + 1).arg(doc.pages.size()));
    // A page that continues a road group repeats its header first.
    if (p > 0 && t[1].startsWith("D ")) ADD_FAILURE() << "page " << p + 1 << " continues without the road header";
    double pageSum = 0;
    // Skips the page header at the start and the page footer's two texts at the end. Group headers
    // such as "Road AR1" match no branch and are passed over.
    for (size_t i = 1; i + 2 < t.size(); ++i) {
      const std::string s = t[i].toStdString();
      if (s.rfind("D ", 0) == 0) {
        const double a = num(t[i + 1]);
        EXPECT_EQ(a, ++amount) << "rows out of order";
        // "D AR1" gives the road key "AR1" here and the township key "A" on the next line.
        roadSum[s.substr(2)] += a;
        twpSum[s.substr(2, 1)] += a;
        pageSum += a;
        lastDetailGroup = s.substr(2);
        // A detail row is two texts, label and amount; this steps over the amount just read.
        ++i;
      } else if (s.rfind("Road total ", 0) == 0) {
        const std::string g = s.substr(11);
        // The last detail row seen must belong to the group being closed, so a footer printed
        // late, after rows of the next road, fails here.
        EXPECT_EQ(g, lastDetailGroup) << "a road footer away from its last row";
        EXPECT_DOUBLE_EQ(num(t[i + 1]), roadSum[g]) << g;
        footers.push_back(s);
        // A road footer has three texts, so both the sum and the record count are stepped over.
        i += 2;
      } else if (s.rfind("Township total ", 0) == 0) {
        const std::string g = s.substr(15);
        EXPECT_EQ(g, lastDetailGroup.substr(0, 1));
        EXPECT_DOUBLE_EQ(num(t[i + 1]), twpSum[g]) << g;
        footers.push_back(s);
        ++i;
      } else if (s == "Grand total") {
        grand = num(t[i + 1]);
        sawGrand = true;
        ++i;
      }
    }
    ASSERT_EQ(t[t.size() - 2], "Page total");
    // pageSum starts again at 0 on each page, so a page total that carried over from the page
    // before would differ.
    EXPECT_DOUBLE_EQ(num(t.back()), pageSum) << "page " << p + 1;
  }
  EXPECT_EQ(amount, 80);
  EXPECT_TRUE(sawGrand);
  EXPECT_DOUBLE_EQ(grand, 80 * 81 / 2);
  const std::vector<std::string> expected = {"Road total AR1", "Road total AR2", "Township total A", "Road total BR1",
                                             "Road total BR3", "Township total B"};
  // When a road and its township end together, the inner footer comes first.
  EXPECT_EQ(footers, expected);
}

TEST(Paginator, GroupOnNewPageAndCountOfRecords) {
  MemoryData data = roadsData();
  std::string text = kGroupLayout;
  // The first match is in the township group, and 15 is the length of the text replaced. The road
  // group's repeatheader=yes is left alone.
  text.replace(text.find("repeatheader=no"), 15, "newpage=yes");
  Document doc = paginate(parseLayout(text, "g.layout"), data);
  // Township B starts a page of its own: its header comes right after the page header.
  int pageOfB = -1;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    auto t = doc.pageTexts(static_cast<int>(p));
    for (size_t i = 0; i < t.size(); ++i)
      if (t[i] == "Township B") {
        // Index 0 is the page header, so index 1 means nothing else stands above the township.
        EXPECT_EQ(i, 1u);
        pageOfB = static_cast<int>(p);
      }
  }
  // Fails both when the header was not found (-1) and when it is on the first page, so pageOfB - 1
  // below is a valid page.
  ASSERT_GT(pageOfB, 0);
  auto before = doc.pageTexts(pageOfB - 1);
  // The footer of A must stay on the page where A ends and not move over with the break.
  EXPECT_NE(std::find(before.begin(), before.end(), "Township total A"), before.end());
}

TEST(Paginator, EmptyDataPrintsHeadersAndZeroTotals) {
  MemoryData data(xbase::TableSchema({FieldDef::character("TWP", 1), FieldDef::character("ROAD", 2),
                                      FieldDef::numeric("AMOUNT", 8, 2)},
                                     xbase::TableVariant::Current));
  Document doc = paginate(parseLayout(kGroupLayout, "g.layout"), data);
  ASSERT_EQ(doc.pages.size(), 1u);
  auto t = doc.pageTexts(0);
  // With no records no group opens, so there are no group headers or footers, but one page still
  // comes out, with totals of 0.00 rather than blanks.
  std::vector<QString> expected = {"Header 1 of 1", "Grand total", "0.00", "Page total", "0.00"};
  EXPECT_EQ(t, expected);
}

TEST(Paginator, MemoLongerThanAPageContinuesOnTheNextPages) {
  MemoryData data(xbase::TableSchema({FieldDef::character("NAME", 10), FieldDef::memo("NOTES")}, xbase::TableVariant::Current));
  std::string memo;
  // The lines are numbered so that a line lost, repeated or out of order at a page break can be
  // told.
  for (int i = 1; i <= 150; ++i) memo += "Line " + std::to_string(i) + " of the notes\r\n";
  data.append({Value::character("FIRST"), Value::character("short note")});
  data.append({Value::character("LONG"), Value::character(memo)});
  data.append({Value::character("AFTER"), Value::character("after note")});
  Layout layout = parseLayout(R"(layout report
band pageheader height=20pt
  text x=0 y=0 w=2in h=12pt "Head"
end
band detail height=14pt
  field x=0 y=0 w=1in h=12pt expr="name"
  field x=1.5in y=0 w=4in h=12pt expr="notes" grow=yes
end
band pagefooter height=20pt
  text x=0 y=4pt w=2in h=12pt "Foot {page}"
end
)",
                              "memo.layout");
  Document doc = paginate(layout, data);
  ASSERT_GE(doc.pages.size(), 3u);
  // In points: a margin of 36 and a band of 20 at both ends of a 792pt page leave the body from 56
  // to 736.
  const double bodyTop = 36 + 20, bodyBottom = 792 - 36 - 20;
  int next = 1;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    for (const PageItem& it : doc.pages[p].items) {
      if (it.kind != ItemKind::Text || !it.text.startsWith("Line ")) continue;
      // next is not reset between pages, so the numbering has to run on unbroken over the page
      // breaks.
      EXPECT_EQ(it.text.toStdString(), "Line " + std::to_string(next) + " of the notes");
      ++next;
      EXPECT_GE(it.rect.top(), bodyTop - 0.01);
      EXPECT_LE(it.rect.bottom(), bodyBottom + 0.01) << "a memo line runs into the page footer";
    }
    auto t = doc.pageTexts(static_cast<int>(p));
    EXPECT_EQ(t.front(), "Head");
    EXPECT_EQ(t.back(), QString("Foot %1").arg(p + 1));
  }
  EXPECT_EQ(next, 151) << "memo lines lost or repeated";
  // The record's name prints once, on the first page of its memo; the next record follows it.
  int names = 0;
  // Adds 1 for each text equal to "LONG"; a name repeated on the continuation pages would make it
  // more.
  for (const Page& pg : doc.pages)
    for (const PageItem& it : pg.items) names += it.text == "LONG";
  EXPECT_EQ(names, 1);
  auto last = doc.pageTexts(static_cast<int>(doc.pages.size()) - 1);
  EXPECT_NE(std::find(last.begin(), last.end(), "AFTER"), last.end());
}

TEST(Paginator, LabelsFillThePageAcrossOrDown) {
  // Three columns by two rows hold six labels, so eight records fill one page and put two labels
  // on a second.
  MemoryData data(xbase::TableSchema({FieldDef::character("NAME", 10)}, xbase::TableVariant::Current));
  for (int i = 1; i <= 8; ++i) data.append({Value::character("N" + std::to_string(i))});
  for (const char* fill : {"across", "down"}) {
    SCOPED_TRACE(fill);
    Layout layout = parseLayout(std::string("layout labels\npage margins=0.5in\n"
                                            "labels columns=3 rows=2 width=2.5in height=1in hgap=0 vgap=0.5in fill=") +
                                    fill + "\nband detail height=1in\n  field x=0.1in y=0.1in w=2in h=12pt expr=\"name\"\nend\n",
                                "lab.layout");
    Document doc = paginate(layout, data);
    ASSERT_EQ(doc.pages.size(), 2u);
    // Positions are kept by name, with 1000 added to x per page, more than the width of a page, so
    // one point tells both page and cell.
    std::map<QString, QPointF> at;
    for (size_t p = 0; p < 2; ++p)
      for (const PageItem& it : doc.pages[p].items) at[it.text] = QPointF(it.rect.left() + 1000 * p, it.rect.top());
    auto cell = [](int page, int col, int row) {
      // 36 is the margin and 7.2 the field's own 0.1in. Columns are 180pt apart (2.5in, no gap)
      // and rows 108pt (1in plus the 0.5in gap).
      return QPointF(36 + 7.2 + col * 180 + 1000 * page, 36 + 7.2 + row * 108);
    };
    const bool across = std::string(fill) == "across";
    // N1..N6 on page 1, N7 and N8 on page 2.
    for (int i = 0; i < 8; ++i) {
      const int page = i / 6, k = i % 6;
      // N4 has k = 3: across puts it in column 0, row 1; down puts it in column 1, row 1.
      const int col = across ? k % 3 : k / 2, row = across ? k / 3 : k % 2;
      // A label that was not printed reads as (0, 0) from the map, which is no cell's position, so
      // it fails too.
      const QPointF want = cell(page, col, row), got = at[QString("N%1").arg(i + 1)];
      EXPECT_NEAR(got.x(), want.x(), 0.01) << "N" << i + 1;
      EXPECT_NEAR(got.y(), want.y(), 0.01) << "N" << i + 1;
    }
  }
}

TEST(Paginator, FootersAndRelatedRecordsSeeTheRecordBeforeTheBreak) {
  MemoryData towns(xbase::TableSchema({FieldDef::character("UNIT", 1), FieldDef::character("TNAME", 12)}, xbase::TableVariant::Current));
  towns.append({Value::character("A"), Value::character("Ashford")});
  towns.append({Value::character("B"), Value::character("Brookfield")});
  MemoryData data = roadsData();
  data.append({Value::character("C"), Value::character("R9"), Value::numeric(1)});  // no such township
  // Gives the index of the matching row in towns, or -1 for no match. TWP is the first field, and
  // byte 0 of a dBase record is its deletion mark, so the letter is at index 1.
  data.relate("town", &towns, [](const MemoryData& d) {
    const char twp = static_cast<char>(d.current().record()[1]);
    return twp == 'A' ? 0 : twp == 'B' ? 1 : -1;
  });
  // The detail band is empty and has no height, so the footers are the whole output.
  Layout layout = parseLayout(R"(layout report
group twp key="twp"
  footer height=12pt
    field x=0 y=0 w=3in h=12pt expr="'End of ' + town.tname + ' ' + road"
  end
end
band detail height=0
end
)",
                              "rel.layout");
  Document doc = paginate(layout, data);
  std::vector<QString> t;
  for (size_t p = 0; p < doc.pages.size(); ++p)
    for (const QString& s : doc.pageTexts(static_cast<int>(p))) t.push_back(s.simplified());
  // A footer is printed once the next record has shown the break, yet must use the one before it:
  // read from the next record, the first line would say Brookfield R1. Township C has no town, so
  // the name is blank, and simplified() closes up the blanks.
  std::vector<QString> expected = {"End of Ashford R2", "End of Brookfield R3", "End of R9"};
  EXPECT_EQ(t, expected);
}

TEST(Paginator, ExpressionFaultsNameTheLayoutLine) {
  MemoryData data = roadsData();
  // This has to parse without an error, since it stands outside the try: the unknown name is
  // reported when the pages are made, and still with its layout line.
  Layout layout = parseLayout("layout report\nband detail height=12pt\n  field x=0 y=0 w=1in h=1in expr=\"nosuch + 1\"\nend\n",
                              "faulty.layout");
  try {
    paginate(layout, data);
    FAIL() << "no error";
  } catch (const LayoutError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("faulty.layout:3: ", 0), 0u) << e.what();
  }
}

TEST(Paginator, ProgressSeesEveryPageAndCanCancel) {
  MemoryData data = roadsData();
  Layout layout = parseLayout(kGroupLayout, "g.layout");
  std::vector<int> seen;
  PaginateOptions opt;
  opt.progress = [&](int page, int) {
    seen.push_back(page);
    return true;
  };
  Document doc = paginate(layout, data, opt);
  // One call per page, numbered from 1 in order, with no extra call at the end.
  ASSERT_EQ(seen.size(), doc.pages.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i) + 1);
  // Refuses page 2, which this data does reach; the cancel comes back as an exception and not as a
  // shortened document.
  opt.progress = [](int page, int) { return page < 2; };
  EXPECT_THROW(paginate(layout, data, opt), ReportCancelled);
}

}  // namespace
}  // namespace report
