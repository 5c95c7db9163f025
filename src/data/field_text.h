// Text fields as the programs write them: blank means all spaces, and a text goes into a field
// blank-padded or cut to the field's width.
#pragma once
#include <string_view>

namespace xbase {
class Cursor;
}

namespace data {

bool isBlankText(std::string_view s);

// Replaces a character field of the current record with `text` fitted to its width.
void replaceFitted(xbase::Cursor& c, std::string_view field, std::string_view text);

}  // namespace data
