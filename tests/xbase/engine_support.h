// Helpers of the table engine's tests: open and create options, and the independent Python
// readers (dbfread, dbf) dumping a table in a normalised form.
#pragma once
#include <string>
#include <vector>

#include "support/files.h"
#include "support/fixtures.h"
#include "support/temp_folder.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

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

// A file handle that passes every call to the one it wraps: a test's fault overrides the call
// it breaks.
class WrappedFile : public xbase::FileHandle {
 public:
  explicit WrappedFile(std::unique_ptr<xbase::FileHandle> f) : f_(std::move(f)) {}
  size_t readAt(uint64_t o, void* b, size_t n) override { return f_->readAt(o, b, n); }
  void writeAt(uint64_t o, const void* b, size_t n) override { f_->writeAt(o, b, n); }
  uint64_t size() override { return f_->size(); }
  void truncate(uint64_t s) override { f_->truncate(s); }
  void sync() override { f_->sync(); }
  bool tryLock(uint64_t o, uint64_t l, xbase::LockKind k) override { return f_->tryLock(o, l, k); }
  void unlock(uint64_t o, uint64_t l) override { f_->unlock(o, l); }
  const std::string& path() const override { return f_->path(); }

 protected:
  std::unique_ptr<xbase::FileHandle> f_;
};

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

}  // namespace enginetest
