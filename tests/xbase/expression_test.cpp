// Key expressions, FOR conditions and report expressions: parsing in any case and spacing,
// the key rules (numbers, dates, whole-string text) and plain errors.
#include "xbase/expression.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "xbase/error.h"

using namespace xbase;

namespace {

TableSchema testSchema() {
  return TableSchema({FieldDef::character("roadname", 10), FieldDef::numeric("opcode", 8, 3), FieldDef::date("date"),
                      FieldDef::logical("flag"), FieldDef::integer("count"), FieldDef::memo("notes"),
                      FieldDef::numeric("sec", 3), FieldDef::character("twp", 3)},
                     TableVariant::Current);
}

// One record with a memo and variables, for the evaluator.
class TestRecord : public RecordSource {
 public:
  // The schema is kept by reference and must outlive the record; the bytes are the record's own,
  // starting as a blank record that set() then fills in place.
  explicit TestRecord(const TableSchema& s) : schema_(s), rec_(s.blankRecord()) {}
  void set(const char* field, const Value& v) {
    // The field must exist in the schema, since the result of find is dereferenced unchecked. A
    // failed assertion leaves only this method, so the test calling it runs on.
    ASSERT_TRUE(encodeField(*schema_.find(field), v, bytes(), schema_.variant())) << field;
  }
  uint8_t* bytes() { return reinterpret_cast<uint8_t*>(rec_.data()); }
  const TableSchema& schema() const override { return schema_; }
  const uint8_t* record() const override { return reinterpret_cast<const uint8_t*>(rec_.data()); }
  // Compared in upper case although the schema spells the field in lower case; the same holds
  // below for the alias RDMAST and for the keys of vars, which expressions may write in any case.
  std::string memoBytes(const FieldDef& f) const override { return f.name == "NOTES" ? memoText : std::string(); }
  uint32_t recno() const override { return 42; }
  const RecordSource* related(std::string_view alias) const override {
    return alias == "RDMAST" ? other : nullptr;
  }
  // An empty optional means that no such variable exists, which differs from a variable holding a
  // null value.
  std::optional<Value> variable(std::string_view name) const override {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  }
  std::string memoText;
  std::map<std::string, Value> vars;
  // Not owned: the test that sets it keeps the related record alive while expressions are
  // evaluated.
  const RecordSource* other = nullptr;

 private:
  const TableSchema& schema_;
  std::string rec_;
};

// The prefix makes the kind part of the comparison, so the number 42 shows as "N:42.0000" and
// cannot pass for the text "42". A DateTime shows its date alone, without the time.
std::string show(const Value& v) {
  switch (v.kind) {
    case ValueKind::Character: return "C:" + v.text;
    case ValueKind::Numeric: {
      char buf[64];
      std::snprintf(buf, sizeof buf, "N:%.4f", v.number);
      return buf;
    }
    case ValueKind::Date: return "D:" + v.date.dtos();
    case ValueKind::DateTime: return "T:" + v.date.dtos();
    case ValueKind::Logical: return v.logical ? "L:T" : "L:F";
    case ValueKind::Null: break;
  }
  return "null";
}

}  // namespace

TEST(Expression, EvaluatesKeysConditionsAndReportFunctions) {
  TableSchema s = testSchema();
  TestRecord r(s);
  r.set("roadname", Value::character("Main st"));
  r.set("opcode", Value::numeric(12.5));
  r.set("date", Value::ofDate(Date::fromYmd(2024, 3, 4)));
  r.set("flag", Value::boolean(true));
  r.set("count", Value::numeric(-7));
  r.set("sec", Value::numeric(5));
  r.set("twp", Value::character("ABC"));
  r.memoText = "memo text";
  r.vars["CUTOFF"] = Value::numeric(100);

  // The wanted text includes every blank, as widths are part of the result. In roadname - twp the
  // three trailing blanks of the left side move to the end: "Main st", "ABC", three blanks, 13 in
  // all. LEN + VAL + VAL is 10 + 12.5 + 0 = 22.5, for VAL stops at the first character that is no
  // number. The date less 4 days crosses a leap day, from 4 March to 29 February 2024. -1,234.50
  // needs nine places where the picture has eight, hence stars.
  struct Case { const char* expr; std::string want; } cases[] = {
      {"roadname", "C:Main st   "},
      {"Upper( ROADNAME )", "C:MAIN ST   "},
      {"DToS( DATE )", "C:20240304"},
      {"STR( OPCODE, 8, 3 )", "C:  12.500"},
      {"str(opcode)", "C:        13"},
      {"STR(sec, 3) + roadname", "C:  5Main st   "},
      {"STR(123456, 3)", "C:***"},
      {"STR(-1.5, 5, 1)", "C: -1.5"},
      {"roadname - twp", "C:Main stABC   "},
      {"LEFT(roadname, 4) + SUBSTR(roadname, 6) + '|'", "C:Mainst   |"},
      {"SUBSTR(roadname, 6, 2)", "C:st"},
      {"SUBSTR(roadname, 20)", "C:"},
      {"RIGHT(TRIM(roadname), 2)", "C:st"},
      {"'[' + LTRIM('  a ') + ']' + ALLTRIM('  b  ') + [x] + \"y\"", "C:[a ]bxy"},
      {"PADR('ab', 4) + PADL('7', 3, '0') + PADR('abcdef', 3)", "C:ab  007abc"},
      {"LEN(roadname) + VAL(' 12.5x') + VAL('abc')", "N:22.5000"},
      {"DTOC(date) + '|' + DTOC(date - 4)", "C:03/04/2024|02/29/2024"},
      {"date + 1 > date .AND. date - date = 0", "L:T"},
      {"TRANSFORM(1234.5, '9,999.99')", "C:1,234.50"},
      {"TRANSFORM(12.5, '9,999.99')", "C:   12.50"},
      {"TRANSFORM(-12.5, '9,999.99')", "C:  -12.50"},
      {"TRANSFORM(-1234.5, '9,999.99')", "C:********"},
      {"TRANSFORM(0.5, '999.99')", "C:  0.50"},
      {"TWP == \"ABC\"", "L:T"},
      {"twp = 'AB'", "L:F"},          // whole-string: a prefix is not equal
      {"twp = 'ABC   '", "L:T"},      // trailing blanks never count
      {"twp <> 'ABD' .and. twp # 'AB' .AND. twp != 'X'", "L:T"},
      {"twp < 'ABCA' .AND. twp >= 'ABC' .AND. twp > 'AB' .AND. twp <= 'ABC'", "L:T"},
      {"opcode > 12 .AND. !(opcode > 13) .OR. .F.", "L:T"},
      {".NOT. flag .OR. count < 0 .AND. .T.", "L:T"},   // .AND. binds tighter than .OR.
      {"2 + 3 * 4 - -1", "N:15.0000"},
      {"(2 + 3) * 4 / 8", "N:2.5000"},
      {"count", "N:-7.0000"},
      {"IIF(flag, 'yes', 'no')", "C:yes"},
      {"EMPTY(roadname) .OR. EMPTY(0) .AND. EMPTY('  ')", "L:T"},
      {"DELETED()", "L:F"},
      {"RECNO()", "N:42.0000"},
      {"notes + '!'", "C:memo text!"},
      {"opcode < cutoff", "L:T"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expr);
    try {
      // Variables are allowed for the sake of the cutoff row. An error thrown by one row is caught
      // and reported under its own trace, so the remaining rows still run.
      Expression e = Expression::compile(c.expr, s, {.allowVariables = true});
      EXPECT_EQ(show(e.evaluate(r)), c.want);
    } catch (const XbaseError& err) {
      ADD_FAILURE() << err.what();
    }
  }
  // Byte 0 of the record is its deleted mark. It is set only after the table above, whose
  // DELETED() row expects a live record.
  r.bytes()[0] = '*';
  EXPECT_TRUE(Expression::compile("deleted()", s).evaluate(r).logical);
  // More decimals than a number can carry: stars, as for any value the picture cannot show.
  for (const std::string& pic : {"999." + std::string(320, '9'), "9999999999." + std::string(300, '9')}) {
    // The quotient 333333333.33 has nine whole digits. The first picture has room for three, while
    // the second has room for ten, so there the decimals alone bring the stars. The stars must be
    // as many as the picture is long.
    Expression e = Expression::compile("TRANSFORM(1000000000 / 3, '" + pic + "')", s);
    EXPECT_EQ(e.evaluate(r).text, std::string(pic.size(), '*')) << pic.size();
  }
}

// A key has one width for all records, so evaluating it on a blank record measures it: roadname +
// STR(sec,3) gives ten blanks and "  0", 13 characters.
TEST(Expression, KeyWidthsComeFromTheBlankRecord) {
  TableSchema s = testSchema();
  std::string blank = s.blankRecord();
  // The record is given a pointer into blank, which is therefore a named local that lasts through
  // the loop and not a temporary.
  BufferRecord r(s, reinterpret_cast<const uint8_t*>(blank.data()));
  struct Case { const char* expr; std::string want; } cases[] = {
      {"DTOS(date)", "        "},                 // empty date: 8 blanks
      {"STR(opcode,8,3)", "   0.000"},
      {"roadname + STR(sec,3)", "            0"},
      {"UPPER(twp)", "   "},
  };
  for (const Case& c : cases) {
    Expression e = Expression::compile(c.expr, s);
    // The kind is known from compiling alone, before any record is supplied.
    EXPECT_EQ(e.resultKind(), ValueKind::Character) << c.expr;
    EXPECT_EQ(e.evaluate(r).text, c.want) << c.expr;
  }
  EXPECT_EQ(Expression::compile("date", s).resultKind(), ValueKind::Date);
  EXPECT_EQ(Expression::compile("count", s).resultKind(), ValueKind::Numeric);
  EXPECT_EQ(Expression::compile("flag", s).resultKind(), ValueKind::Logical);
}

TEST(Expression, UpperUsesTheTableCodePage) {
  TableSchema s = testSchema();
  TestRecord r(s);
  // The letter after each hex escape is no hex digit, so the escape ends where it should; an A to
  // F there would be taken into it. The field pads the three bytes to ten, hence the seven blanks
  // wanted below.
  r.set("roadname", Value::character("\xe9t\xe9"));  // été in Windows-1252
  EXPECT_EQ(Expression::compile("UPPER(roadname)", s).evaluate(r).text, std::string("\xc9T\xc9       "));
}

TEST(Expression, AliasesAndVariablesResolveAtEvaluation) {
  TableSchema s = testSchema();
  TableSchema other({FieldDef::character("roadname", 5)}, TableVariant::Current);
  std::string orec = other.blankRecord();
  // Skips the deleted mark at byte 0 and fills the five-character field exactly, with no
  // terminator.
  std::memcpy(orec.data() + 1, "ELM  ", 5);
  BufferRecord rel(other, reinterpret_cast<const uint8_t*>(orec.data()));
  // This record's own fields stay blank, so "ELM" in a result can only have come from the related
  // record.
  TestRecord r(s);
  r.other = &rel;
  r.vars["TITLE"] = Value::character("T");
  // Both are switched on explicitly: with the default options the same alias text is refused, as
  // the list of bad texts in the next test shows.
  CompileOptions both{.allowVariables = true, .allowAliases = true};
  EXPECT_EQ(Expression::compile("rdmast.roadname + rdmast->ROADNAME + title", s, both).evaluate(r).text,
            "ELM  ELM  T");
  // An alias next to a dot operator is still the operator.
  EXPECT_TRUE(Expression::compile("flag.OR.rdmast.roadname = 'ELM'", s, both).evaluate(r).logical);
  // Compiling and evaluating stand in one checked statement, so an error from either satisfies it.
  // The test record answers an unknown alias with a null pointer and an unknown variable with an
  // empty optional.
  EXPECT_THROW(Expression::compile("nosuch.roadname", s, both).evaluate(r), XbaseError);
  EXPECT_THROW(Expression::compile("missingvar", s, both).evaluate(r), XbaseError);
}

TEST(Expression, BadTextIsAPlainError) {
  TableSchema s = testSchema();
  TestRecord r(s);
  // Compiled with default options, so rdmast.roadname is bad here though it is well formed. The
  // rest mix broken syntax, unknown names, missing arguments and operands of the wrong kind, such
  // as UPPER of a number.
  const char* bad[] = {
      "",                 "nosuch",          "roadname +",      "STR(roadname)",  "UPPER(opcode)",
      "roadname + 1",     "'open",           "(opcode",         "FOO(1)",         "STR()",
      "twp = 1",          "flag < flag",     "rdmast.roadname", "opcode ** 2",    "DTOS(roadname)",
      "roadname )",       ".AND. flag",      "LEFT(roadname)",
  };
  for (const char* b : bad) {
    try {
      // The result is dropped because only the throw matters; reaching the next line is the
      // failure, and the loop still goes on to the other texts.
      Expression::compile(b, s);
      ADD_FAILURE() << "compiled: " << b;
    } catch (const XbaseError& e) {
      // The exception type alone is not enough: the code must be Invalid and the message must
      // contain the word "expression".
      EXPECT_EQ(e.code(), ErrorCode::Invalid) << b;
      EXPECT_NE(std::string(e.what()).find("expression"), std::string::npos) << e.what();
    }
  }
  // A divisor of sec * 0 is zero whatever the record holds, so blank fields suffice, but the fault
  // lies in a value and not in the grammar; hence the evaluation with a record, which the loop
  // above does without.
  EXPECT_THROW(Expression::compile("opcode / (sec * 0)", s).evaluate(r), XbaseError);
  EXPECT_THROW(Expression::compile("STR(opcode, 0)", s).evaluate(r), XbaseError);
}
