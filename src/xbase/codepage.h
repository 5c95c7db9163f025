// Code pages of table text. Text stays bytes inside the engine; the screen's edge converts it.
// A table without a code-page mark is read as Windows-1252.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace xbase {

enum class CodePage { Cp437, Cp850, Cp1252, Cp852, Cp1250, Cp1251, Unknown };

CodePage codePageFromMark(uint8_t mark);  // 0 (no mark) reads as 1252
uint8_t markFromCodePage(CodePage cp);

// Upper-cases bytes by the code page (1252: accented letters too). Others: ASCII letters only.
std::string upperBytes(std::string_view bytes, CodePage cp = CodePage::Cp1252);
unsigned char upperByte(unsigned char c, CodePage cp = CodePage::Cp1252);
// upperByte of every byte, as a table of 256.
const unsigned char* upperTable(CodePage cp);

// Conversions at the screen's edge: 1252 bytes <-> UTF-8 (table_text.h for any code page).
// Characters 1252 cannot hold become '?'.
std::string cp1252ToUtf8(std::string_view bytes);
std::string utf8ToCp1252(std::string_view utf8);

}  // namespace xbase
