// Text fields as the programs write them: blank means all spaces, and a text goes into a field
// blank-padded or cut to the field's width.
#pragma once
#include <string_view>

#include "xbase/table_text.h"

namespace xbase {
class Cursor;
}

namespace data {

bool isBlankText(std::string_view s);
inline bool isBlankText(const xbase::TableText& t) { return isBlankText(t.bytes); }

// Replaces a character field of the current record with `text` fitted to its width.
void replaceFitted(xbase::Cursor& c, std::string_view field, std::string_view text);
// The same for another table's text, re-encoded into this table's code page.
void replaceFitted(xbase::Cursor& c, std::string_view field, const xbase::TableText& text);

}  // namespace data
