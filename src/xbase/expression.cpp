// Placeholder until the expression parser lands.
#include "xbase/expression.h"

#include "xbase/error.h"

namespace xbase {

struct Expression::Node {};

Expression::Expression() = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::compile(std::string_view text, const TableSchema&, CompileOptions) {
  throw XbaseError(ErrorCode::Unsupported, "Expressions are not available yet: " + std::string(text));
}
Value Expression::evaluate(const RecordSource&) const { return {}; }
ValueKind Expression::resultKind() const { return kind_; }
const std::string& Expression::text() const { return text_; }
bool Expression::empty() const { return !root_; }

}  // namespace xbase
