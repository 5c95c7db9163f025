// The pages of a long document kept in a work file of the temporary folder as they are laid
// out, and read back one at a time, so the document holds only the pages in hand in memory.
// "{pages}" in a stored page is filled in as the page is read, once the count is known.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "platform/report/page_model.h"

namespace xbase {
class FileHandle;
}

namespace report {

class PageStore {
 public:
  PageStore();
  ~PageStore();
  PageStore(const PageStore&) = delete;
  PageStore& operator=(const PageStore&) = delete;

  void append(const Page& page);
  // After the last append: the document's page count, for "{pages}".
  void finish(const QString& pageCount);
  int count() const { return static_cast<int>(offsets_.size()); }
  // Page i as it was appended; may run on several threads at once (after finish()).
  void read(int i, Page& out) const;

 private:
  void flush();
  std::unique_ptr<xbase::FileHandle> file_;
  std::vector<uint64_t> offsets_;  // of each page; the end follows the last
  uint64_t written_ = 0;
  std::string buffer_;             // appended, not yet written
  QString pageCount_;
};

// The bytes of a page as the paginator holds it, to tell when to store pages away.
size_t pageBytes(const Page& page);

}  // namespace report
