/*
 * Duplicates a record in two passes, reading every field before the append and writing them after
 * it.
 */
#include "data/record_copy.h"

#include <utility>
#include <vector>

#include "xbase/cursor.h"
#include "xbase/field.h"

namespace data {

bool appendCopyOfCurrent(xbase::Cursor& c) {
  if (c.eof() || c.bof()) return false;
  // Must be filled before appendBlank, which makes the new record current, so later reads would no
  // longer see the source.
  std::vector<std::pair<const xbase::FieldDef*, xbase::Value>> copy;
  for (const auto& f : c.schema().fields())
    copy.emplace_back(&f, xbase::isMemoType(f.type) ? xbase::Value::character(c.memoBytes(f)) : c.get(f.name));
  c.appendBlank();
  for (const auto& [f, v] : copy) {
    if (xbase::isMemoType(f->type))
      c.replaceText(f->name, v.text);
    else
      c.replace(f->name, v);
  }
  return true;
}

}  // namespace data
