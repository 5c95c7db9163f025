/*
 * Tests text for blankness and writes text into a field padded to the field's length.
 */
#include "data/field_text.h"

#include "xbase/cursor.h"
#include "xbase/error.h"

namespace data {

bool isBlankText(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

void replaceFitted(xbase::Cursor& c, std::string_view field, std::string_view text) {
  const auto* f = c.schema().find(field);
  if (!f) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Field " + std::string(field) + " not found");
  c.replace(field, xbase::Value::character(xbase::padRight(text, f->length)));
}

// Converts to the table's code page before padding, because the field length counts stored bytes,
// not characters.
void replaceFitted(xbase::Cursor& c, std::string_view field, const xbase::TableText& text) {
  replaceFitted(c, field, xbase::inPage(text, c.codePage()).bytes);
}

}  // namespace data
