// The parsed tree of an xBase expression, shared by the parser, the evaluator and the index key
// builder (which turns common key shapes into direct byte copies). Not for use outside src/xbase.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "xbase/expression.h"

namespace xbase {

enum class ExprFunc {
  Str, Dtos, Upper, Left, Right, Substr, Deleted, Trim, Ltrim, Alltrim, Iif, Dtoc, Today,
  Empty, Val, Recno, Padr, Padl, Len, Transform,
};

enum class ExprOp {
  Neg, Not, And, Or, Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge,
};

struct Expression::Node {
  enum class Kind { Literal, Field, AliasField, Variable, Call, Unary, Binary };
  Kind kind = Kind::Literal;
  // Result kind known when compiled; Null when only the evaluation knows (variables, aliases).
  ValueKind type = ValueKind::Null;
  Value literal;            // Literal
  FieldDef field;           // Field
  std::string alias, name;  // AliasField, Variable (upper case)
  ExprFunc func = ExprFunc::Str;
  ExprOp op = ExprOp::Add;
  std::vector<std::shared_ptr<const Node>> args;  // Call arguments, operands
};

using ExprNodePtr = std::shared_ptr<const Expression::Node>;

// Evaluates one node (the evaluator's entry point, used by Expression::evaluate).
Value evaluateNode(const Expression::Node& n, const RecordSource& rec);

// Formats a number through a display picture such as "9,999.99" (TRANSFORM()).
std::string transformNumber(double v, std::string_view picture);

}  // namespace xbase
