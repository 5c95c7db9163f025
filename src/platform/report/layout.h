// The parsed form of a report or label layout file: page, bands, groups, totals and the label
// grid. Lengths are in points (1/72 inch), relative to the band's top-left corner inside the
// page margins. Written by layout_parser, read by the paginator and the spreadsheet output.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace report {

enum class LayoutKind { Report, Labels };
enum class Orientation { Portrait, Landscape };
enum class HAlign { Left, Center, Right };

struct FontSpec {
  std::string family = "DejaVu Sans";
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const FontSpec&) const = default;
};

struct PageSpec {
  std::string size = "letter";  // letter, legal, a4
  Orientation orientation = Orientation::Portrait;
  double marginLeft = 36, marginTop = 36, marginRight = 36, marginBottom = 36;
  double width() const;   // paper width in points, orientation applied
  double height() const;  // paper height in points, orientation applied
};

enum class ElementKind { Text, Field, Line, Box, Picture };

struct Element {
  ElementKind kind = ElementKind::Text;
  double x = 0, y = 0, w = 0, h = 0;
  std::string text;        // Text: the literal, with {page} {pages} {date} {time}
  std::string expr;        // Field, Picture: the expression
  std::string format;      // Field: display format ("9,999,999.99", "MM/DD/YYYY", "@!")
  std::string heading;     // Field in the detail band: the spreadsheet column heading
  HAlign align = HAlign::Left;
  FontSpec font;
  bool grow = false;       // Field: wraps and grows the band downwards (memos)
  double penWidth = 0.5;   // Line, Box
  std::string fill;        // Box: "#rrggbb" or empty
  int line = 0;            // line in the layout file, for messages
};

enum class BandKind { ReportHeader, PageHeader, Detail, PageFooter, ReportFooter, GroupHeader, GroupFooter };

struct Band {
  BandKind kind = BandKind::Detail;
  double height = 0;
  std::vector<Element> elements;
  bool present = false;  // declared in the file
};

struct Group {
  std::string name;
  std::string key;  // expression whose change starts a new group
  bool newPage = false;       // each group starts on a new page
  bool repeatHeader = false;  // the header is repeated on a page the group continues on
  Band header, footer;
  int line = 0;
};

enum class TotalKind { Sum, Count, Avg, Min, Max };
enum class ResetScope { Report, Page, Group };

struct Total {
  std::string name;  // the name expressions read it by
  TotalKind kind = TotalKind::Sum;
  std::string expr;
  ResetScope reset = ResetScope::Report;
  std::string group;  // ResetScope::Group: the group's name
  int line = 0;
};

enum class FillOrder { Across, Down };

struct LabelSpec {
  int columns = 1, rows = 1;
  double width = 0, height = 0;  // one label
  double hgap = 0, vgap = 0;     // between labels
  FillOrder fill = FillOrder::Across;
};

struct Layout {
  std::string name;   // the file's base name
  std::string file;   // where it was read from
  LayoutKind kind = LayoutKind::Report;
  std::string title;  // document title (PDF title, preview caption)
  PageSpec page;
  FontSpec font;      // default font of elements
  Band reportHeader, pageHeader, detail, pageFooter, reportFooter;
  std::vector<Group> groups;  // outermost first
  std::vector<Total> totals;
  LabelSpec labels;
};

}  // namespace report
