// Reads a layout file (readable text, one statement a line) into a Layout. Every error names the
// file and the line: "filestat.layout:12: unknown element 'feild'".
//
//   layout report | labels
//   title "KBR Table Listing"
//   page size=letter|legal|a4 orientation=portrait|landscape margins=0.5in[,top,right,bottom]
//   font family="DejaVu Sans" size=9
//   labels columns=3 rows=10 width=2.625in height=1in hgap=0.125in vgap=0 fill=across|down
//   total NAME kind=sum|count|avg|min|max expr="..." reset=report|page|group:NAME
//   band reportheader|pageheader|detail|pagefooter|reportfooter height=LEN
//     ELEMENT ...
//   end
//   group NAME key="expr" [newpage=yes] [repeatheader=yes]
//     header height=LEN ... end
//     footer height=LEN ... end
//   end
//
// Elements: text "literal" | field expr="..." [format=] [heading=] [grow=yes] | line | box
// [fill=#rrggbb] | picture expr="pathfield"; each with x= y= w= h=, and align=left|center|right,
// style=bold,italic,underline, size=, family=, width= (pen). Lengths take in, mm, cm or pt (bare
// numbers are points). '#' starts a comment line.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/report/layout.h"

namespace report {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `fileName` names the source in messages. Throws LayoutError.
Layout parseLayout(std::string_view text, const std::string& fileName);
Layout loadLayoutFile(const std::filesystem::path& path);

}  // namespace report
