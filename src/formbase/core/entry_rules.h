// Entry rules of declared boxes, without widgets: text masks ("999-999-9999"), upper case,
// number pictures ("9,999,999.99"), dates shown as MM/DD/YYYY. The boxes use these to check
// what is typed, to show a stored value and to turn the typed text back into a value.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "xbase/codepage.h"
#include "xbase/field.h"
#include "xbase/value.h"

namespace formbase {

// Mask characters of text masks: 9 a digit or a blank; # a digit, a sign or a blank; A a letter
// or a blank; N a letter, a digit or a blank; X anything; ! anything, upper-cased. Every other
// character is a literal that the mask writes itself. Text is UTF-8 here (the screen side).
bool isMaskSlot(char m);

// Fits typed text into a mask: literals typed at their place are taken as typed, others are
// inserted; each other character must suit its slot. Trailing slots may stay unfilled. nullopt
// when a character does not suit or the text is longer than the mask.
std::optional<std::string> conformToMask(std::string_view mask, std::string_view typed);

// Text fitted to a mask with the literals that directly follow it, up to the next slot
// ("999-999-9999": "555-999" -> "555-999-"); blank text stays blank.
std::string withFollowingLiterals(std::string_view mask, std::string_view fitted);

struct NumberRule {
  int intDigits = 0;  // positions before the point (a sign takes one)
  int decimals = 0;
  bool grouping = false;  // thousands separators shown
};
// "9,999,999.99" -> 7 integer positions, 2 decimals, grouping. Empty or unreadable: nullopt.
std::optional<NumberRule> numberRuleFromMask(std::string_view mask);
// The rule of an N/F field: its width and decimals.
NumberRule numberRuleForField(const xbase::FieldDef& f);

// Shown text of a number: rounded to the decimals, grouped when the rule says so.
std::string formatNumberText(double v, const NumberRule& rule);
// Numbers are shown with the point and read with the point or a comma as the decimal mark,
// whatever the process locale: "41.5" and "41,5" are the same number. In a box that groups
// thousands a comma followed by three digits groups them ("1,234" is 1234).
//
// Typed text while typing: digits, one decimal mark, a leading sign, blanks and separators; at
// most the rule's positions. False when the text cannot become a number of the rule.
bool numberTextAcceptable(std::string_view typed, const NumberRule& rule);
// Typed text to a number: blank is 0. nullopt when it is not a number of the rule.
std::optional<double> parseNumberText(std::string_view typed, const NumberRule& rule);
// The numbers a rule holds, as shown: "from -99.9999 to 999.9999".
std::string numberRangeText(const NumberRule& rule);

// Dates on screen: "MM/DD/YYYY", blank for the empty date.
std::string formatDateText(const xbase::Date& d);
inline constexpr std::string_view kDateMask = "99/99/9999";
// A full date, or blank (only blanks, slashes) for the empty date; nullopt when the text is no
// valid date.
std::optional<xbase::Date> parseDateText(std::string_view typed);

// What of UTF-8 text a field in `page` cannot store, named as the user reads it: the characters
// the code page has no byte for ("\"Ж\""), and in a one-line field control characters ("a TAB",
// "a line break", "an ESC"), with why: `a TAB - a one-line box takes no control characters`.
// A memo keeps its control characters (its lines, its tabs). Empty when all of it can be stored.
std::string unstorableText(std::string_view utf8, xbase::CodePage page, bool oneLine);

// Upper-cases the ASCII and Latin-1 letters of UTF-8 text (what Windows-1252 can hold).
std::string upperText(std::string_view utf8);

}  // namespace formbase
