/*
 * Translates between table marks and code pages and upper-cases single bytes, with the string and
 * table forms both built on upperByte.
 */
#include "xbase/codepage.h"

namespace xbase {

CodePage codePageFromMark(uint8_t mark) {
  switch (mark) {
    case 0x00: case 0x03: return CodePage::Cp1252;
    case 0x01: return CodePage::Cp437;
    case 0x02: return CodePage::Cp850;
    case 0x64: return CodePage::Cp852;
    case 0xC8: return CodePage::Cp1250;
    case 0xC9: return CodePage::Cp1251;
    default: return CodePage::Unknown;
  }
}

// Not an exact inverse: mark 0x00 comes back as 0x03, and so does Unknown.
uint8_t markFromCodePage(CodePage cp) {
  switch (cp) {
    case CodePage::Cp437: return 0x01;
    case CodePage::Cp850: return 0x02;
    case CodePage::Cp852: return 0x64;
    case CodePage::Cp1250: return 0xC8;
    case CodePage::Cp1251: return 0xC9;
    default: return 0x03;
  }
}

unsigned char upperByte(unsigned char c, CodePage cp) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (cp != CodePage::Cp1252) return c;
  // In 1252 these lower-case letters lie 32 above their capitals, so 0xE9 becomes 0xC9. 0xF7 is
  // the division sign and must stay.
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

const unsigned char* upperTable(CodePage cp) {
  struct Table {
    unsigned char bytes[256];
    explicit Table(CodePage cp) {
      for (int c = 0; c < 256; ++c) bytes[c] = upperByte(static_cast<unsigned char>(c), cp);
    }
  };
  // One table serves all pages but 1252, since upperByte treats them alike. Both are static, so
  // the returned pointer stays valid.
  static const Table cp1252(CodePage::Cp1252), other(CodePage::Cp437);
  return cp == CodePage::Cp1252 ? cp1252.bytes : other.bytes;
}

std::string upperBytes(std::string_view bytes, CodePage cp) {
  std::string r(bytes);
  for (auto& ch : r) ch = char(upperByte(static_cast<unsigned char>(ch), cp));
  return r;
}

}  // namespace xbase
