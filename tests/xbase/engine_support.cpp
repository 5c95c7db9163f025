/*
 * Turns a table into one line of text per record in two independent ways, so that a test can
 * compare them. One way runs a Python script as a child process and captures its output; the other
 * walks the table through the engine's own cursor and spells each field itself. Both texts end in
 * the same splitter, which files a line as live or deleted by its first character, so the two
 * sides agree only while the script and the engine side spell every field type alike.
 */
#include "engine_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "xbase/file_io.h"

namespace fs = std::filesystem;

namespace enginetest {

using testsupport::run;

namespace {

// The loop variable is unsigned so that a byte such as 0xe9 gives the indexes 14 and 9, hence
// "e9"; a signed char could index before the table. Hex also keeps line breaks and bars inside a
// field from upsetting the line format.
std::string hex(std::string_view s) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

std::string stripRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

std::string fmt8(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.8f", v);
  return b;
}

std::string typesOf(const xbase::TableSchema& s) {
  std::string t;
  for (const auto& f : s.fields()) t += char(f.type);
  return t;
}

Dump parse(const std::string& text) {
  Dump d;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    (line[0] == '*' ? d.deleted : d.live).push_back(line);
  }
  return d;
}

}  // namespace

std::string normalised(xbase::Cursor& c, const xbase::FieldDef& f) {
  using xbase::FieldType;
  // The field is read straight from the record image, so a blank numeric field gives "n" and stays
  // distinct from a stored zero, "0.00000000".
  const uint8_t* rec = c.record() + f.offset;
  std::string raw(reinterpret_cast<const char*>(rec), f.length);
  auto blank = [&] { return raw.find_first_not_of(' ') == std::string::npos; };
  switch (f.type) {
    case FieldType::Character:
      return "s" + hex(stripRight(raw));
    case FieldType::Memo: case FieldType::General: case FieldType::Picture:
      return "s" + hex(stripRight(c.memoBytes(f)));
    case FieldType::Numeric: case FieldType::Float:
      return blank() ? "n" : fmt8(c.number(f.name));
    case FieldType::Integer: case FieldType::Currency: case FieldType::Double:
      return fmt8(c.number(f.name));
    case FieldType::Date: {
      auto d = c.date(f.name);
      return d.empty() ? "n" : "d" + d.dtos();
    }
    case FieldType::DateTime: {
      xbase::Value v = c.get(f.name);
      if (v.date.empty()) return "n";
      char b[16];
      // Whole seconds only: 45296789 ms becomes 45296, printed as 123456.
      int s = v.millis / 1000;
      std::snprintf(b, sizeof b, "%02d%02d%02d", s / 3600, s / 60 % 60, s % 60);
      return "t" + v.date.dtos() + b;
    }
    case FieldType::Logical:
      if (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y') return "T";
      if (raw[0] == 'F' || raw[0] == 'f' || raw[0] == 'N' || raw[0] == 'n') return "F";
      return "n";
  }
  return "?";
}

Dump pythonDump(const std::string& reader, const std::string& dbfPath) {
  auto c = xbase::Cursor::open(dbfPath, {}, readOnlyOpen());
  std::string types = typesOf(c->schema());
  // Closed before the script starts, so this open does not overlap the other process's reading.
  c.reset();
  std::string cmd = "/usr/bin/python3 " + std::string(CALLWARD_SOURCE_DIR) + "/tests/xbase/dbf_dump.py " + reader +
                    " '" + dbfPath + "' " + types;
  std::string out;
  if (run(cmd, &out) != 0) throw std::runtime_error("the " + reader + " dump of " + dbfPath + " failed");
  return parse(out);
}

Dump engineDump(const std::string& dbfPath) {
  auto c = xbase::Cursor::open(dbfPath, {}, readOnlyOpen());
  // Without this the walk would step over deleted records and the deleted list would stay empty.
  c->setShowDeleted(true);
  std::string text;
  for (bool ok = c->first(); ok; ok = c->skip()) {
    std::string line = c->deleted() ? "*" : " ";
    for (const auto& f : c->schema().fields()) line += "|" + normalised(*c, f);
    text += line + "\n";
  }
  return parse(text);
}

}  // namespace enginetest
