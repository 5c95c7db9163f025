// A table's text is bytes in its code page: the same byte reads as a different character in
// another page, and text a page cannot hold becomes '?' rather than UTF-8 bytes in a field.
#include <gtest/gtest.h>

#include "xbase/table_text.h"

namespace {

using xbase::CodePage;

struct Case {
  CodePage page;
  std::string bytes;
  std::string utf8;
};

TEST(TableText, EachCodePageReadsItsOwnCharactersAndWritesThemBack) {
  const std::vector<Case> cases = {
      {CodePage::Cp1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},       // é, €
      {CodePage::Cp437, "M\x81nchen \xC9", "M\xC3\xBCnchen \xE2\x95\x94"},  // ü, ╔
      {CodePage::Cp850, "\xD5", "\xC4\xB1"},                                // ı
      {CodePage::Cp852, "\xA5", "\xC4\x85"},                                // ą
      {CodePage::Cp1250, "\x8A", "\xC5\xA0"},                               // Š
      {CodePage::Cp1251, "\xC0\xE1", "\xD0\x90\xD0\xB1"},                   // Аб
      {CodePage::Unknown, "\xE9", "\xC3\xA9"},                              // read as 1252
  };
  for (const Case& c : cases) {
    EXPECT_EQ(xbase::toUtf8({c.bytes, c.page}), c.utf8) << int(c.page);
    EXPECT_EQ(xbase::fromUtf8(c.utf8, c.page).bytes, c.bytes) << int(c.page);
  }
}

TEST(TableText, TextAPageCannotHoldBecomesAQuestionMark) {
  EXPECT_EQ(xbase::fromUtf8("\xE2\x82\xAC \xD0\x90", CodePage::Cp437).bytes, "? ?");  // € and А
  EXPECT_EQ(xbase::fromUtf8("\xF0\x9F\x98\x80", CodePage::Cp1252).bytes, "?");        // beyond the BMP
  EXPECT_EQ(xbase::toUtf8({"\x81", CodePage::Cp1252}), "?");                           // undefined in 1252
  EXPECT_EQ(xbase::cp1252ToUtf8("\xE9"), "\xC3\xA9");
  EXPECT_EQ(xbase::utf8ToCp1252("\xC3\xA9"), "\xE9");
}

}  // namespace
