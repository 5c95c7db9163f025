// xBase expressions: index keys, FOR conditions, report fields. Parsed once into a tree and
// evaluated per record; never text run as code. Function and field names in any letter case.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/value.h"

namespace xbase {

// What an expression reads: the current record of one table, and optionally named values
// (variables of a report) and the current records of related aliases ("rdmast.roadname").
class RecordSource {
 public:
  virtual ~RecordSource() = default;
  virtual const TableSchema& schema() const = 0;
  virtual const uint8_t* record() const = 0;  // whole record, deletion byte first
  // A memo field's bytes, in codePage().
  virtual std::string memoBytes(const FieldDef& field) const { (void)field; return {}; }
  virtual CodePage codePage() const { return CodePage::Cp1252; }
  virtual bool deleted() const { return record()[0] == '*'; }
  virtual uint32_t recno() const { return 0; }
  virtual const RecordSource* related(std::string_view alias) const { (void)alias; return nullptr; }
  virtual std::optional<Value> variable(std::string_view name) const { (void)name; return std::nullopt; }
};

// A RecordSource over a record buffer the caller owns.
class BufferRecord final : public RecordSource {
 public:
  BufferRecord(const TableSchema& schema, const uint8_t* rec, CodePage cp = CodePage::Cp1252,
               uint32_t recno = 0)
      : schema_(schema), rec_(rec), cp_(cp), recno_(recno) {}
  const TableSchema& schema() const override { return schema_; }
  const uint8_t* record() const override { return rec_; }
  CodePage codePage() const override { return cp_; }
  uint32_t recno() const override { return recno_; }

 private:
  const TableSchema& schema_;
  const uint8_t* rec_;
  CodePage cp_;
  uint32_t recno_;
};

struct CompileOptions {
  // Names that are neither fields nor functions are looked up at evaluation through
  // RecordSource::variable (reports); otherwise they are a compile error (index keys).
  bool allowVariables = false;
  // "alias.field" / "alias->field" resolved through RecordSource::related.
  bool allowAliases = false;
};

class Expression {
 public:
  // Throws XbaseError(Invalid) naming what could not be parsed.
  static Expression compile(std::string_view text, const TableSchema& schema,
                            CompileOptions options = {});
  Expression();
  Expression(const Expression&);
  Expression& operator=(const Expression&);
  Expression(Expression&&) noexcept;
  Expression& operator=(Expression&&) noexcept;
  ~Expression();

  Value evaluate(const RecordSource& rec) const;
  // The kind of value the expression gives (known at compile time for fields and functions).
  ValueKind resultKind() const;
  const std::string& text() const;
  bool empty() const;

  struct Node;
  // The parsed tree (expression_node.h), for the index key builder; null when empty().
  const Node* tree() const { return root_.get(); }

 private:
  std::shared_ptr<const Node> root_;
  std::string text_;
  ValueKind kind_ = ValueKind::Null;
};

}  // namespace xbase
