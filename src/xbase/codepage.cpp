#include "xbase/codepage.h"

namespace xbase {
namespace {

// Unicode code points of 0x80..0x9F in Windows-1252; 0 where the byte is undefined.
const uint16_t kHigh1252[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
                                0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

void putUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

}  // namespace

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
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0x9A: return 0x8A;  // š
    case 0x9C: return 0x8C;  // œ
    case 0x9E: return 0x8E;  // ž
    case 0xFF: return 0x9F;  // ÿ
    default: return c;
  }
}

std::string upperBytes(std::string_view bytes, CodePage cp) {
  std::string r(bytes);
  for (auto& ch : r) ch = char(upperByte(static_cast<unsigned char>(ch), cp));
  return r;
}

std::string cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (unsigned char c : bytes) {
    if (c < 0x80) out += char(c);
    else if (c < 0xA0) putUtf8(out, kHigh1252[c - 0x80] ? kHigh1252[c - 0x80] : '?');
    else putUtf8(out, c);
  }
  return out;
}

std::string utf8ToCp1252(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c >> 5) == 6 && i + 1 < s.size()) { cp = (c & 0x1F) << 6 | (s[i + 1] & 0x3F); len = 2; }
    else if ((c >> 4) == 14 && i + 2 < s.size()) {
      cp = (c & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F);
      len = 3;
    } else if ((c >> 3) == 30 && i + 3 < s.size()) { cp = 0x110000; len = 4; }
    else { cp = '?'; len = 1; }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) { out += char(cp); continue; }
    char mapped = '?';
    for (int k = 0; k < 32; ++k)
      if (kHigh1252[k] == cp) mapped = char(0x80 + k);
    out += mapped;
  }
  return out;
}

}  // namespace xbase
