// Text as a table holds it: bytes in the table's code page, never UTF-8. A field's bytes travel
// with their code page as a TableText; only the screen's edge (and the files that want UTF-8)
// turns them into UTF-8 and back. Characters a code page cannot hold become '?'.
#pragma once
#include <string>
#include <string_view>

#include "xbase/codepage.h"

namespace xbase {

struct TableText {
  std::string bytes;
  CodePage page = CodePage::Cp1252;  // Unknown reads as 1252
};

std::string toUtf8(const TableText& text);
TableText fromUtf8(std::string_view utf8, CodePage page);
// Without its trailing blanks, as text of the same page.
TableText rtrim(const TableText& text);
// The same text in another code page (unchanged bytes when the pages agree).
TableText inPage(const TableText& text, CodePage page);

}  // namespace xbase
