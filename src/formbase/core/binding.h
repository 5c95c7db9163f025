// Binding names ("zlog.rdname", "mrdname5") and the reads and writes through them: a field of
// the current record of a work area in the form's data session, or a memory variable.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
class DataSession;
}  // namespace xbase

namespace formbase {

class Variables;

struct Binding {
  std::string alias;  // empty for a variable
  std::string name;   // the field or the variable

  static Binding parse(std::string_view binding);
  bool isField() const { return !alias.empty(); }
};

struct DataSource {
  xbase::DataSession* session = nullptr;
  Variables* variables = nullptr;

  xbase::Cursor* cursor(const Binding& b) const;  // null when the alias is not open
  const xbase::FieldDef* field(const Binding& b) const;  // null for a variable or an unknown field
  // The code page of the bound text: the table's; 1252 for a variable.
  xbase::CodePage codePage(const Binding& b) const;
  // The value shown: nullopt when there is nothing to show (no record at the end of the table,
  // an unknown alias, field or variable). Memo fields come as Character values.
  std::optional<xbase::Value> read(const Binding& b) const;
  // What is wrong with the bound field's bytes in the current record ("holds ..., which is no
  // date"): a value the field cannot hold, which read() would give as a blank or a zero.
  // Empty for a readable value, a variable, no record.
  std::string unreadable(const Binding& b) const;
  // Writes into the buffered record or the variable; memo text goes in whole. Throws
  // xbase::XbaseError when the engine refuses (a value too wide, no current record).
  void write(const Binding& b, const xbase::Value& v) const;
};

}  // namespace formbase
