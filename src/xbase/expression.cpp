// The expression parser: text to a typed tree, once. Operators by xBase precedence (unary minus,
// * /, + -, comparisons, .NOT., .AND., .OR.); names in any letter case. Type errors that the
// field types already show are reported here rather than on the first record.
#include <cctype>
#include <cstdlib>

#include "xbase/error.h"
#include "xbase/expression_node.h"
#include "xbase/number_text.h"

namespace xbase {
namespace {

using Node = Expression::Node;
using Kind = Node::Kind;

std::string upperAscii(std::string_view s) {
  std::string r(s);
  // toupper() is undefined for negative values, so a char above 127 has to pass through unsigned
  // char first.
  for (char& c : r) c = char(std::toupper(static_cast<unsigned char>(c)));
  return r;
}

// A digit may continue a name but not begin one; advance() relies on this to tell names from
// numbers.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

enum class Tok { End, Number, String, Ident, Op, LParen, RParen, Comma };

// One lexer result. The alias is empty unless the name was qualified, and pos is where the token
// begins, which lets messages quote the rest of the text from there.
struct Token {
  Tok kind = Tok::End;
  std::string text;  // identifier (upper case), operator spelling, string contents
  std::string alias;  // Ident written as alias.field or alias->field
  double number = 0;
  size_t pos = 0;
};

// Both argument limits are inclusive. parseCall() enforces them before it looks at any argument.
struct FuncSpec {
  const char* name;
  ExprFunc func;
  int minArgs, maxArgs;
};

// Names are in upper case because the lexer raises identifiers before the lookup. Two spellings
// may share one function, as TRIM and RTRIM do.
const FuncSpec kFuncs[] = {
    {"STR", ExprFunc::Str, 1, 3},         {"DTOS", ExprFunc::Dtos, 1, 1},
    {"UPPER", ExprFunc::Upper, 1, 1},     {"LEFT", ExprFunc::Left, 2, 2},
    {"RIGHT", ExprFunc::Right, 2, 2},     {"SUBSTR", ExprFunc::Substr, 2, 3},
    {"DELETED", ExprFunc::Deleted, 0, 0}, {"TRIM", ExprFunc::Trim, 1, 1},
    {"RTRIM", ExprFunc::Trim, 1, 1},      {"LTRIM", ExprFunc::Ltrim, 1, 1},
    {"ALLTRIM", ExprFunc::Alltrim, 1, 1}, {"IIF", ExprFunc::Iif, 3, 3},
    {"DTOC", ExprFunc::Dtoc, 1, 1},       {"DATE", ExprFunc::Today, 0, 0},
    {"EMPTY", ExprFunc::Empty, 1, 1},     {"VAL", ExprFunc::Val, 1, 1},
    {"RECNO", ExprFunc::Recno, 0, 0},     {"PADR", ExprFunc::Padr, 2, 3},
    {"PADL", ExprFunc::Padl, 2, 3},       {"LEN", ExprFunc::Len, 1, 1},
    {"TRANSFORM", ExprFunc::Transform, 1, 2},
};

const char* kindName(ValueKind k) {
  switch (k) {
    case ValueKind::Character: return "text";
    case ValueKind::Numeric: return "a number";
    case ValueKind::Date: case ValueKind::DateTime: return "a date";
    case ValueKind::Logical: return "a logical value";
    case ValueKind::Null: break;
  }
  return "a value";
}

// Memo, general and picture fields count as text. Types not listed fall to the default and count
// as numbers, so a new non-numeric field type needs its own case here.
ValueKind fieldKind(const FieldDef& f) {
  switch (f.type) {
    case FieldType::Character: case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      return ValueKind::Character;
    case FieldType::Date: return ValueKind::Date;
    case FieldType::DateTime: return ValueKind::DateTime;
    case FieldType::Logical: return ValueKind::Logical;
    default: return ValueKind::Numeric;
  }
}

bool isDateKind(ValueKind k) { return k == ValueKind::Date || k == ValueKind::DateTime; }

// Recursive descent with one token of lookahead in cur_. Each grammar method expects cur_ at the
// start of its part and leaves it on the first token it did not use. Precedence comes from the
// call chain: parseOr() calls parseAnd() and so on down to parsePrimary(), so what is called
// deeper binds tighter. ValueKind::Null as a node's type means not known yet, and the checks let
// it pass.
class Parser {
 public:
  Parser(std::string_view text, const TableSchema& schema, CompileOptions opt)
      : s_(text), schema_(schema), opt_(opt) {
    // Loads the first token, since the grammar methods read cur_ before they advance. The parser
    // keeps a view of the text and a reference to the schema, so both have to outlive it.
    advance();
  }

  ExprNodePtr parseAll() {
    if (cur_.kind == Tok::End) fail("The expression is empty");
    ExprNodePtr n = parseOr();
    // Anything left after a complete expression is an error: "A B" stops at B and quotes it.
    if (cur_.kind != Tok::End) fail("Unexpected \"" + std::string(s_.substr(cur_.pos)) + "\"");
    return n;
  }

 private:
  [[noreturn]] void fail(const std::string& why) const {
    throw XbaseError(ErrorCode::Invalid, why + " in the expression \"" + std::string(s_) + "\".");
  }

  // --- lexer ---
  // Dot operators: .AND. .OR. .NOT. .T. .F. at position p (which holds '.').
  size_t dotWord(size_t p, std::string& word) const {
    static const char* words[] = {"AND", "OR", "NOT", "T", "F"};
    for (const char* w : words) {
      size_t n = std::char_traits<char>::length(w);
      // The closing dot has to lie inside the text. For .AND. the word has 3 letters, so the dot
      // is looked for 4 places after p, and the length returned is 5.
      if (p + n + 1 >= s_.size() || s_[p + n + 1] != '.') continue;
      if (upperAscii(s_.substr(p + 1, n)) != w) continue;
      word = w;
      return n + 2;
    }
    return 0;
  }

  void advance() {
    while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    // Clears the old alias and text. The kind goes back to End, so running out of text needs no
    // further work.
    cur_ = Token{};
    cur_.pos = pos_;
    if (pos_ >= s_.size()) return;
    char c = s_[pos_];
    if (isIdentStart(c)) {
      size_t b = pos_;
      while (pos_ < s_.size() && isIdentChar(s_[pos_])) ++pos_;
      cur_.kind = Tok::Ident;
      cur_.text = upperAscii(s_.substr(b, pos_ - b));
      // alias->field or alias.field
      std::string w;
      size_t sep = 0;
      // A dot after a name is ambiguous. In X.AND.Y dotWord() recognises the operator, so X stays
      // a plain name and the dot is left for the next token; in CUST.NAME it returns 0 and the dot
      // separates alias and field.
      if (pos_ + 1 < s_.size() && s_[pos_] == '-' && s_[pos_ + 1] == '>') sep = 2;
      else if (pos_ < s_.size() && s_[pos_] == '.' && dotWord(pos_, w) == 0 && pos_ + 1 < s_.size() &&
               isIdentStart(s_[pos_ + 1]))
        sep = 1;
      if (sep) {
        // Refused while the token is read, so the grammar never meets a qualified name when
        // aliases are off.
        if (!opt_.allowAliases) fail("Fields of other tables (\"" + cur_.text + "\") cannot be used here");
        size_t f = pos_ + sep;
        while (f < s_.size() && std::isspace(static_cast<unsigned char>(s_[f]))) ++f;
        size_t fb = f;
        while (f < s_.size() && isIdentChar(s_[f])) ++f;
        if (f == fb || !isIdentStart(s_[fb])) fail("A field name is missing after \"" + cur_.text + "\"");
        cur_.alias = cur_.text;
        cur_.text = upperAscii(s_.substr(fb, f - fb));
        pos_ = f;
      }
      return;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && pos_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_ + 1])))) {
      size_t b = pos_;
      while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      std::string w;
      // The same ambiguity after digits: 5.25 takes the dot as a decimal point, while 5.AND.
      // leaves it to the operator. For .5 the digit loop above reads nothing and the dot is taken
      // here.
      if (pos_ < s_.size() && s_[pos_] == '.' && dotWord(pos_, w) == 0) {
        ++pos_;
        while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      }
      std::string num(s_.substr(b, pos_ - b));
      cur_.kind = Tok::Number;
      cur_.number = readNumber(num);
      cur_.text = num;
      return;
    }
    if (c == '\'' || c == '"' || c == '[') {
      char close = c == '[' ? ']' : c;
      // The text ends at the first matching closer; there is no escape. A text that holds one kind
      // of quote has to be written in another, as in "it's".
      size_t e = s_.find(close, pos_ + 1);
      if (e == std::string_view::npos) fail("A text is not closed");
      cur_.kind = Tok::String;
      cur_.text = std::string(s_.substr(pos_ + 1, e - pos_ - 1));
      pos_ = e + 1;
      return;
    }
    if (c == '.') {
      std::string w;
      size_t n = dotWord(pos_, w);
      if (n == 0) fail("Unexpected \".\"");
      pos_ += n;
      cur_.kind = Tok::Op;
      cur_.text = "." + w + ".";
      return;
    }
    // The first match wins, so longer spellings come before their own beginnings. With "<" ahead
    // of "<=", the latter would split into two tokens.
    static const char* ops[] = {"==", "<>", "!=", "<=", ">=", "=", "#", "<", ">", "+", "-", "*", "/", "!"};
    for (const char* op : ops) {
      size_t n = std::char_traits<char>::length(op);
      if (s_.substr(pos_, n) == op) {
        cur_.kind = Tok::Op;
        cur_.text = op;
        pos_ += n;
        return;
      }
    }
    if (c == '(') cur_.kind = Tok::LParen;
    else if (c == ')') cur_.kind = Tok::RParen;
    else if (c == ',') cur_.kind = Tok::Comma;
    else fail("Unexpected \"" + std::string(1, c) + "\"");
    ++pos_;
  }

  bool isOp(const char* op) const { return cur_.kind == Tok::Op && cur_.text == op; }

  // --- tree building with type checks ---
  static ExprNodePtr make(Node n) { return std::make_shared<const Node>(std::move(n)); }

  // An unknown type passes, since only evaluation can settle it. Where a date is wanted, a date
  // with time will do as well.
  void expectKind(const ExprNodePtr& n, ValueKind want, const std::string& what) const {
    if (n->type == ValueKind::Null || n->type == want) return;
    if (want == ValueKind::Date && isDateKind(n->type)) return;
    fail(what + " needs " + kindName(want) + ", not " + kindName(n->type));
  }

  // Builds a two-operand node and works out its result type. Operands of known type that do not
  // fit are refused here; if either is unknown, + and - leave the node's type at its default,
  // while comparisons and logic are logical regardless.
  ExprNodePtr binary(ExprOp op, ExprNodePtr a, ExprNodePtr b, const std::string& spelling) {
    Node n;
    n.kind = Kind::Binary;
    n.op = op;
    ValueKind ta = a->type, tb = b->type;
    bool known = ta != ValueKind::Null && tb != ValueKind::Null;
    switch (op) {
      case ExprOp::And: case ExprOp::Or:
        expectKind(a, ValueKind::Logical, spelling);
        expectKind(b, ValueKind::Logical, spelling);
        n.type = ValueKind::Logical;
        break;
      case ExprOp::Eq: case ExprOp::Ne: case ExprOp::Lt: case ExprOp::Le: case ExprOp::Gt: case ExprOp::Ge:
        // Dates with and without time may be compared with each other; other kinds have to match
        // exactly.
        if (known && ta != tb && !(isDateKind(ta) && isDateKind(tb)))
          fail("\"" + spelling + "\" compares " + kindName(ta) + " with " + kindName(tb));
        if (known && ta == ValueKind::Logical && op != ExprOp::Eq && op != ExprOp::Ne)
          fail("Logical values cannot be ordered with \"" + spelling + "\"");
        n.type = ValueKind::Logical;
        break;
      case ExprOp::Add:
        // A number may stand on either side of a date and the result keeps the date's kind. Two
        // dates cannot be added.
        if (known) {
          if (ta == ValueKind::Character && tb == ValueKind::Character) n.type = ValueKind::Character;
          else if (ta == ValueKind::Numeric && tb == ValueKind::Numeric) n.type = ValueKind::Numeric;
          else if (isDateKind(ta) && tb == ValueKind::Numeric) n.type = ta;
          else if (ta == ValueKind::Numeric && isDateKind(tb)) n.type = tb;
          else fail("\"+\" cannot join " + std::string(kindName(ta)) + " and " + kindName(tb));
        }
        break;
      case ExprOp::Sub:
        // Unlike addition, order counts: date minus number is a date, date minus date is a number,
        // and number minus date is refused.
        if (known) {
          if (ta == ValueKind::Character && tb == ValueKind::Character) n.type = ValueKind::Character;
          else if (ta == ValueKind::Numeric && tb == ValueKind::Numeric) n.type = ValueKind::Numeric;
          else if (isDateKind(ta) && tb == ValueKind::Numeric) n.type = ta;
          else if (isDateKind(ta) && isDateKind(tb)) n.type = ValueKind::Numeric;
          else fail("\"-\" cannot subtract " + std::string(kindName(tb)) + " from " + kindName(ta));
        }
        break;
      case ExprOp::Mul: case ExprOp::Div:
        expectKind(a, ValueKind::Numeric, spelling);
        expectKind(b, ValueKind::Numeric, spelling);
        n.type = ValueKind::Numeric;
        break;
      default:
        break;
    }
    n.args = {std::move(a), std::move(b)};
    return make(std::move(n));
  }

  // --- grammar ---
  ExprNodePtr parseOr() {
    // The loop folds to the left, as in the other binary levels: A .OR. B .OR. C becomes (A .OR.
    // B) .OR. C.
    ExprNodePtr l = parseAnd();
    while (isOp(".OR.")) {
      advance();
      l = binary(ExprOp::Or, l, parseAnd(), ".OR.");
    }
    return l;
  }

  ExprNodePtr parseAnd() {
    ExprNodePtr l = parseNot();
    while (isOp(".AND.")) {
      advance();
      l = binary(ExprOp::And, l, parseNot(), ".AND.");
    }
    return l;
  }

  ExprNodePtr parseNot() {
    if (isOp(".NOT.") || isOp("!")) {
      std::string spelling = cur_.text;
      advance();
      // Calls itself, so .NOT. .NOT. A works. Going on to parseCompare() from there makes .NOT. A
      // = B negate the whole comparison.
      ExprNodePtr a = parseNot();
      expectKind(a, ValueKind::Logical, spelling);
      Node n;
      n.kind = Kind::Unary;
      n.op = ExprOp::Not;
      n.type = ValueKind::Logical;
      n.args = {a};
      return make(std::move(n));
    }
    return parseCompare();
  }

  ExprNodePtr parseCompare() {
    ExprNodePtr l = parseAdd();
    // Chained comparisons parse but rarely pass the type check: 1 < 2 < 3 compares the logical
    // result of 1 < 2 with a number and is refused.
    while (cur_.kind == Tok::Op) {
      ExprOp op;
      const std::string& t = cur_.text;
      if (t == "=" || t == "==") op = ExprOp::Eq;
      else if (t == "<>" || t == "#" || t == "!=") op = ExprOp::Ne;
      else if (t == "<") op = ExprOp::Lt;
      else if (t == "<=") op = ExprOp::Le;
      else if (t == ">") op = ExprOp::Gt;
      else if (t == ">=") op = ExprOp::Ge;
      else break;
      // A copy is needed because t refers to cur_.text, which advance() overwrites.
      std::string spelling = t;
      advance();
      l = binary(op, l, parseAdd(), spelling);
    }
    return l;
  }

  ExprNodePtr parseAdd() {
    ExprNodePtr l = parseMul();
    // Folding to the left matters for subtraction: 10 - 4 - 3 is (10 - 4) - 3, which is 3, not 9.
    while (isOp("+") || isOp("-")) {
      ExprOp op = cur_.text == "+" ? ExprOp::Add : ExprOp::Sub;
      std::string spelling = cur_.text;
      advance();
      l = binary(op, l, parseMul(), spelling);
    }
    return l;
  }

  ExprNodePtr parseMul() {
    ExprNodePtr l = parseUnary();
    while (isOp("*") || isOp("/")) {
      ExprOp op = cur_.text == "*" ? ExprOp::Mul : ExprOp::Div;
      std::string spelling = cur_.text;
      advance();
      l = binary(op, l, parseUnary(), spelling);
    }
    return l;
  }

  // Binds tighter than * and /, so -2 * 3 is (-2) * 3. The sign needs a number or an unknown type,
  // and a plus sign adds no node.
  ExprNodePtr parseUnary() {
    if (isOp("-") || isOp("+")) {
      bool neg = cur_.text == "-";
      advance();
      ExprNodePtr a = parseUnary();
      expectKind(a, ValueKind::Numeric, neg ? "\"-\"" : "\"+\"");
      if (!neg) return a;
      Node n;
      n.kind = Kind::Unary;
      n.op = ExprOp::Neg;
      n.type = ValueKind::Numeric;
      n.args = {a};
      return make(std::move(n));
    }
    return parsePrimary();
  }

  ExprNodePtr parsePrimary() {
    Node n;
    switch (cur_.kind) {
      case Tok::Number:
        n.literal = Value::numeric(cur_.number);
        n.type = ValueKind::Numeric;
        advance();
        return make(std::move(n));
      case Tok::String:
        n.literal = Value::character(cur_.text);
        n.type = ValueKind::Character;
        advance();
        return make(std::move(n));
      case Tok::Op:
        // The lexer delivers .T. and .F. as operators because dotWord() finds them with the
        // others; here they become logical literals.
        if (cur_.text == ".T." || cur_.text == ".F.") {
          n.literal = Value::boolean(cur_.text == ".T.");
          n.type = ValueKind::Logical;
          advance();
          return make(std::move(n));
        }
        fail("\"" + cur_.text + "\" is misplaced");
      case Tok::LParen: {
        advance();
        ExprNodePtr inner = parseOr();
        if (cur_.kind != Tok::RParen) fail("A closing parenthesis is missing");
        advance();
        // Parentheses leave no node of their own; the shape of the tree already holds the
        // grouping.
        return inner;
      }
      case Tok::Ident:
        return parseName();
      // fail() does not return, so this case does not run on into the next.
      case Tok::End:
        fail("The expression ends too early");
      default:
        fail("Unexpected \"" + std::string(s_.substr(cur_.pos, 1)) + "\"");
    }
  }

  ExprNodePtr parseName() {
    // The name is copied before advance() replaces cur_, because the token after it decides what
    // the name means. The tests run in order: qualified field, function call, field of this table,
    // variable. A field that shares a function's name is therefore still reachable when no
    // parenthesis follows.
    Token t = cur_;
    advance();
    if (!t.alias.empty()) {
      // The other table's schema is not at hand here, so no type is set and the kind checks cannot
      // judge this node.
      Node n;
      n.kind = Kind::AliasField;
      n.alias = t.alias;
      n.name = t.text;
      return make(std::move(n));
    }
    if (cur_.kind == Tok::LParen) return parseCall(t);
    if (const FieldDef* f = schema_.find(t.text)) {
      Node n;
      n.kind = Kind::Field;
      n.field = *f;
      n.type = fieldKind(*f);
      return make(std::move(n));
    }
    // Without variables a misspelled field is reported here; with them it becomes a Variable node.
    if (!opt_.allowVariables) fail("There is no field \"" + t.text + "\"");
    Node n;
    n.kind = Kind::Variable;
    n.name = t.text;
    return make(std::move(n));
  }

  ExprNodePtr parseCall(const Token& t) {
    // Entered with the name already consumed and cur_ on the opening parenthesis.
    const FuncSpec* spec = nullptr;
    for (const FuncSpec& f : kFuncs)
      if (t.text == f.name) spec = &f;
    if (!spec) fail("There is no function " + t.text + "()");
    advance();  // (
    std::vector<ExprNodePtr> args;
    if (cur_.kind != Tok::RParen) {
      // After a comma another argument is required: in LEN(A,) parseOr() meets the closing
      // parenthesis and fails.
      for (;;) {
        args.push_back(parseOr());
        if (cur_.kind == Tok::Comma) {
          advance();
          continue;
        }
        break;
      }
    }
    if (cur_.kind != Tok::RParen) fail("A closing parenthesis is missing after " + t.text + "(");
    advance();
    std::string fname = t.text + "()";
    // Has to come before the type checks, which index args without testing its size. Arguments
    // beyond the minimum are guarded there by loops or size tests.
    if (int(args.size()) < spec->minArgs || int(args.size()) > spec->maxArgs)
      fail(fname + " takes " +
           (spec->minArgs == spec->maxArgs ? std::to_string(spec->minArgs)
                                           : std::to_string(spec->minArgs) + " to " + std::to_string(spec->maxArgs)) +
           " arguments");
    Node n;
    n.kind = Kind::Call;
    n.func = spec->func;
    auto num = [&](size_t i) { expectKind(args[i], ValueKind::Numeric, fname); };
    auto chr = [&](size_t i) { expectKind(args[i], ValueKind::Character, fname); };
    switch (spec->func) {
      case ExprFunc::Str:
        for (size_t i = 0; i < args.size(); ++i) num(i);
        n.type = ValueKind::Character;
        break;
      case ExprFunc::Dtos: case ExprFunc::Dtoc:
        expectKind(args[0], ValueKind::Date, fname);
        n.type = ValueKind::Character;
        break;
      case ExprFunc::Upper: case ExprFunc::Trim: case ExprFunc::Ltrim: case ExprFunc::Alltrim:
        chr(0);
        n.type = ValueKind::Character;
        break;
      case ExprFunc::Left: case ExprFunc::Right:
        chr(0);
        num(1);
        n.type = ValueKind::Character;
        break;
      case ExprFunc::Substr:
        chr(0);
        for (size_t i = 1; i < args.size(); ++i) num(i);
        n.type = ValueKind::Character;
        break;
      // The first argument may be of any kind, so only the width and the optional fill text are
      // checked.
      case ExprFunc::Padr: case ExprFunc::Padl:
        num(1);
        if (args.size() > 2) chr(2);
        n.type = ValueKind::Character;
        break;
      case ExprFunc::Len:
        chr(0);
        n.type = ValueKind::Numeric;
        break;
      case ExprFunc::Val:
        chr(0);
        n.type = ValueKind::Numeric;
        break;
      case ExprFunc::Deleted: case ExprFunc::Empty:
        n.type = ValueKind::Logical;
        break;
      case ExprFunc::Today:
        n.type = ValueKind::Date;
        break;
      case ExprFunc::Recno:
        n.type = ValueKind::Numeric;
        break;
      case ExprFunc::Iif:
        expectKind(args[0], ValueKind::Logical, fname);
        // The type is known only when both branches agree. IIF(x, 1, "a") is left unknown, and
        // later checks let it pass.
        n.type = args[1]->type == args[2]->type ? args[1]->type : ValueKind::Null;
        break;
      case ExprFunc::Transform:
        if (args.size() > 1) chr(1);
        n.type = ValueKind::Character;
        break;
    }
    n.args = std::move(args);
    return make(std::move(n));
  }

  std::string_view s_;
  const TableSchema& schema_;
  CompileOptions opt_;
  size_t pos_ = 0;
  Token cur_;
};

}  // namespace

Expression::Expression() = default;
Expression::Expression(const Expression&) = default;
Expression& Expression::operator=(const Expression&) = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;
Expression::~Expression() = default;

Expression Expression::compile(std::string_view text, const TableSchema& schema, CompileOptions options) {
  Parser p(text, schema, options);
  Expression e;
  // A parse error throws out of here, so no half-built expression reaches the caller. The text is
  // then copied, as the view may not outlive the call.
  e.root_ = p.parseAll();
  e.text_ = std::string(text);
  e.kind_ = e.root_->type;
  return e;
}

Value Expression::evaluate(const RecordSource& rec) const {
  // An expression that was never compiled gives a default Value instead of an error.
  if (!root_) return {};
  try {
    return evaluateNode(*root_, rec);
  } catch (const XbaseError& e) {
    // Only Invalid errors gain the expression's text; the others go on unchanged with their own
    // code.
    if (e.code() != ErrorCode::Invalid) throw;
    std::string msg = e.what();
    // Drops the message's own full stop so that the sentence can go on: "Bad width." becomes "Bad
    // width in the expression ...".
    if (!msg.empty() && msg.back() == '.') msg.pop_back();
    throw XbaseError(ErrorCode::Invalid, msg + " in the expression \"" + text_ + "\".");
  }
}

ValueKind Expression::resultKind() const { return kind_; }
const std::string& Expression::text() const { return text_; }
bool Expression::empty() const { return !root_; }

}  // namespace xbase
