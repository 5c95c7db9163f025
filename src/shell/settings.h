// The settings file `control`: every saved setting with its name, type and value, in a text
// format of ours, one setting a line:
//     cfi C "data/"
//     cfsysdate D "20240208"
// Names are kept in lower case and compared without regard to case. Types: C text, N number,
// D date ("YYYYMMDD", blanks when empty), L logical ("T"/"F"). Values are the settings' bytes
// (code page 1252, as the tables hold them) between double quotes, with \" \\ and \xHH for
// control and non-ASCII bytes, so trailing blanks survive editors and the file stays ASCII.
// Settings this program does not know are carried through unchanged, and so are lines it cannot
// read. The file is replaced whole on every write, through a temporary file and a rename, so a
// reader never sees half of it.
//
// Standard library and POSIX only: the start-up, the System Variables form and the tests use it.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

struct Setting {
  std::string name;  // lower case
  char type = 'C';   // C, N, D or L
  std::string value;
};

class Settings {
 public:
  struct LoadResult;
  // Reads `path`. A missing file gives found=false and no settings; lines that cannot be read
  // are kept as they are (and named in `problems`).
  static LoadResult load(const std::string& path);
  // Writes every setting and kept line to `path` atomically. Throws std::runtime_error naming
  // the file and the reason when it cannot; the old file is then left as it was.
  void save(const std::string& path) const;

  bool has(std::string_view name) const;
  const Setting* find(std::string_view name) const;
  // The value of a setting, or `fallback` when there is none.
  std::string text(std::string_view name, std::string_view fallback = {}) const;
  // Sets (or adds, at the end) a setting; an existing setting keeps its place in the file.
  void set(std::string_view name, char type, std::string value);
  void setText(std::string_view name, std::string value) { set(name, 'C', std::move(value)); }
  void remove(std::string_view name);

  const std::vector<Setting>& entries() const { return entries_; }
  const std::vector<std::string>& keptLines() const { return kept_; }

  // The file's text (what save() writes) and the reverse; parse() appends to `problems`.
  std::string serialize() const;
  static Settings parse(std::string_view text, std::vector<std::string>* problems = nullptr);

 private:
  std::vector<Setting> entries_;
  std::vector<std::string> kept_;  // lines that could not be read, written back as they were
};

struct Settings::LoadResult {
  bool found = false;
  Settings settings;
  std::vector<std::string> problems;
};

// --- values as the settings hold them ---
std::string trimRight(std::string_view s);
std::string trimBoth(std::string_view s);
std::string padTo(std::string_view s, size_t width);  // blank-padded or cut to width

}  // namespace shell
