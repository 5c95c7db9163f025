// Helpers of the table engine's tests: a scratch folder per test, copies of the peer fixtures,
// and the independent Python readers (dbfread, dbf) dumping a table in a normalised form.
#pragma once
#include <string>
#include <vector>

#include "xbase/cursor.h"

namespace enginetest {

inline xbase::OpenOptions readOnlyOpen() {
  xbase::OpenOptions o;
  o.readOnly = true;
  return o;
}
inline xbase::OpenOptions exclusiveOpen() {
  xbase::OpenOptions o;
  o.exclusive = true;
  return o;
}
inline xbase::OpenOptions buffered(xbase::Buffering b) {
  xbase::OpenOptions o;
  o.buffering = b;
  return o;
}
inline xbase::CreateOptions createAs(xbase::TableVariant v, xbase::CodePage cp = xbase::CodePage::Cp1252) {
  xbase::CreateOptions o;
  o.variant = v;
  o.codePage = cp;
  return o;
}

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string fixturePath(const std::string& name);  // in the peer fixture folder
// Copies NAME.dbf and its .fpt/.cdx from the fixtures into dir; returns the .dbf path.
std::string copyFixture(const std::string& table, const ScratchDir& dir);

std::string readAll(const std::string& path);
void writeAll(const std::string& path, const std::string& bytes);

// One line per record, "*" or " " then "|" and each field normalised (see dbf_dump.py); the
// live records first under "live", then the deleted ones under "deleted".
struct Dump {
  std::vector<std::string> live, deleted;
};
// reader: "dbfread" or "dbf" (the python3-dbf module).
Dump pythonDump(const std::string& reader, const std::string& dbfPath);
// The same normalised form read through our engine.
Dump engineDump(const std::string& dbfPath);
std::string normalised(xbase::Cursor& c, const xbase::FieldDef& f);

// Runs a command; returns its exit status and fills out with its standard output.
int run(const std::string& command, std::string* out = nullptr);

}  // namespace enginetest
