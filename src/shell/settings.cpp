// Reading and writing the settings file.
#include "shell/settings.h"

#include "shell/atomic_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace shell {
namespace {

// Folds A to Z only, whatever the locale, so code page 1252 bytes such as 0xC9 pass unchanged.
std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// A letter or underscore, then letters, underscores or digits: "cfaddr1" passes, "1addr" and "" do
// not.
bool validName(std::string_view n) {
  if (n.empty()) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; };
  if (!alpha(n[0])) return false;
  return std::all_of(n.begin(), n.end(), [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); });
}

bool validType(char t) { return t == 'C' || t == 'N' || t == 'D' || t == 'L'; }

const char kHex[] = "0123456789ABCDEF";

// The loop variable is unsigned so that byte 0xE9 counts as 233, not as a negative number: 233 >>
// 4 is 14 (E) and 233 & 15 is 9, which gives \xE9. parseLine() undoes exactly these escapes.
std::string quote(std::string_view v) {
  std::string out = "\"";
  for (unsigned char c : v) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += char(c);
    }
  }
  return out + "\"";
}

// Returns -1 for a character that is no hex digit; both cases of letter are read, though quote()
// writes capitals.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// name type "value", blanks between; nullopt when the line is not of that form.
std::optional<Setting> parseLine(std::string_view line) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skipBlanks();
  size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  std::string_view name = line.substr(start, i - start);
  if (!validName(name)) return std::nullopt;
  skipBlanks();
  // The type is one letter with a blank after it, so `cfi CC "x"` and `cfi C"x"` are both refused.
  // Testing i + 1 first keeps the look at the next character inside the line.
  if (i + 1 >= line.size() || !validType(line[i]) || (line[i + 1] != ' ' && line[i + 1] != '\t'))
    return std::nullopt;
  Setting s{lower(name), line[i], {}};
  i += 1;
  skipBlanks();
  if (i >= line.size() || line[i] != '"') return std::nullopt;
  ++i;
  bool closed = false;
  while (i < line.size()) {
    char c = line[i++];
    if (c == '"') {
      closed = true;
      break;
    }
    if (c != '\\') {
      s.value += c;
      continue;
    }
    // A backslash as the last character has nothing to escape.
    if (i >= line.size()) return std::nullopt;
    char e = line[i++];
    if (e == '"' || e == '\\') {
      s.value += e;
    } else if (e == 'x' && i + 1 < line.size() && hexDigit(line[i]) >= 0 && hexDigit(line[i + 1]) >= 0) {
      // With "E9" this is 14 * 16 + 9 = 233, the byte 0xE9.
      s.value += char(hexDigit(line[i]) * 16 + hexDigit(line[i + 1]));
      i += 2;
    } else {
      return std::nullopt;
    }
  }
  // The loop also ends when the line runs out, so a value without its closing quote is told apart
  // here.
  if (!closed) return std::nullopt;
  skipBlanks();
  // Text after the closing quote refuses the whole line. parse() then keeps the line as it is,
  // where accepting it would lose the extra text at the next save.
  if (i != line.size()) return std::nullopt;
  return s;
}

// Reads errno, so it has to be called before another library call can change it.
std::string sysError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

std::string trimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

std::string trimBoth(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return trimRight(s);
}

// padTo("OH", 4) gives "OH" and two blanks; padTo("OHIO", 2) gives "OH".
std::string padTo(std::string_view s, size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

// A name that occurs twice goes through set() twice: the later type and value win, in the place of
// the first. `problems` may be null, and the unread lines are kept all the same.
Settings Settings::parse(std::string_view text, std::vector<std::string>* problems) {
  Settings out;
  size_t lineNo = 0;
  while (!text.empty()) {
    size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // The last line may lack its newline; the rest is then empty and the loop ends.
    text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A look past leading blanks, only to recognise empty and # lines. Those are dropped, while
    // parseLine() and kept_ get the line with its blanks.
    std::string_view probe = line;
    while (!probe.empty() && (probe.front() == ' ' || probe.front() == '\t')) probe.remove_prefix(1);
    if (probe.empty() || probe.front() == '#') continue;
    if (auto s = parseLine(line)) {
      out.set(s->name, s->type, std::move(s->value));
    } else {
      out.kept_.emplace_back(line);
      if (problems) problems->push_back("line " + std::to_string(lineNo) + " is not a setting: " + std::string(line));
    }
  }
  return out;
}

// Kept lines follow the settings, wherever they stood before. The heading starts with #, so
// parse() skips it and it does not pile up from save to save.
std::string Settings::serialize() const {
  std::string out = "# Callward settings: name, type (C text, N number, D date, L logical), value\n";
  for (const Setting& s : entries_) out += s.name + " " + s.type + " " + quote(s.value) + "\n";
  for (const std::string& line : kept_) out += line + "\n";
  return out;
}

// The caller tells three cases apart: found with settings, not found without problems (no file),
// and not found with a problem (a file is there but cannot be read).
Settings::LoadResult Settings::load(const std::string& path) {
  LoadResult r;
  struct stat info {};
  // Tested first because opening a directory for reading can succeed on POSIX and fail only at the
  // read.
  if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    r.problems.push_back("Cannot read " + path + ": " + std::strerror(EISDIR));
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a path that stat() can see is reported; otherwise the file counts as missing.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) r.problems.push_back(sysError("Cannot read", path));
    return r;
  }
  std::stringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    r.problems.push_back(sysError("Cannot read", path));
    return r;
  }
  r.found = true;
  r.settings = parse(buf.str(), &r.problems);
  return r;
}

void Settings::save(const std::string& path) const { replaceFile(path, serialize()); }

bool Settings::has(std::string_view name) const { return find(name) != nullptr; }

// The pointer leads into entries_, so it must not be kept across a set() that adds or a remove().
const Setting* Settings::find(std::string_view name) const {
  const std::string key = lower(name);
  for (const Setting& s : entries_)
    if (s.name == key) return &s;
  return nullptr;
}

// A setting that exists with an empty value returns that empty value, not the fallback.
std::string Settings::text(std::string_view name, std::string_view fallback) const {
  const Setting* s = find(name);
  return s ? s->value : std::string(fallback);
}

void Settings::set(std::string_view name, char type, std::string value) {
  const std::string key = lower(name);
  for (Setting& s : entries_)
    if (s.name == key) {
      s.type = type;
      s.value = std::move(value);
      return;
    }
  entries_.push_back({key, type, std::move(value)});
}

void Settings::remove(std::string_view name) {
  const std::string key = lower(name);
  // A name that is not there is no error.
  std::erase_if(entries_, [&](const Setting& s) { return s.name == key; });
}

}  // namespace shell
