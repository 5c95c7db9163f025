/*
 * Keeps laid-out pages as packed bytes in a scratch file. append() encodes a page into a buffer,
 * which goes to the file when it grows large. finish() writes out the rest and must come before
 * the first read(), which looks only in the file. The list of page offsets tells where each page
 * starts and ends, and append() and read() must handle the fields in the same order.
 */
#include "platform/report/page_store.h"

#include <cstring>

#include "xbase/file_io.h"

namespace report {
namespace {

template <class T>
void put(std::string& out, const T& v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The fields are packed without padding, so a value may be unaligned; copying its bytes avoids
// reading it in place.
template <class T>
T take(const char*& p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
  return v;
}

constexpr uint8_t kPageCount = 1, kWrappedLine = 2, kCut = 4;

}  // namespace

// Counts capacity rather than size, since that is the memory held.
size_t pageBytes(const Page& page) {
  size_t n = sizeof(Page) + page.items.capacity() * sizeof(PageItem);
  for (const PageItem& it : page.items) n += size_t(it.text.capacity()) * sizeof(QChar);
  return n;
}

PageStore::PageStore() : file_(xbase::openScratchFile("callward-pages")) {}

PageStore::~PageStore() = default;

void PageStore::append(const Page& page) {
  // With 1000 bytes written and 200 waiting in the buffer, the page starts at 1200.
  offsets_.push_back(written_ + buffer_.size());
  put(buffer_, uint32_t(page.items.size()));
  for (const PageItem& it : page.items) {
    put(buffer_, uint8_t(it.kind));
    put(buffer_, uint8_t(it.align));
    put(buffer_, uint16_t(it.font));
    put(buffer_, uint8_t((it.pageCount ? kPageCount : 0) | (it.wrappedLine ? kWrappedLine : 0) | (it.cut ? kCut : 0)));
    put(buffer_, it.pen);
    put(buffer_, it.rect.x());
    put(buffer_, it.rect.y());
    put(buffer_, it.rect.width());
    put(buffer_, it.rect.height());
    put(buffer_, uint32_t(it.text.size()));
    buffer_.append(reinterpret_cast<const char*>(it.text.constData()), size_t(it.text.size()) * sizeof(QChar));
  }
  // Flushing from 1 MiB on saves a write for each page.
  if (buffer_.size() >= (size_t(1) << 20)) flush();
}

void PageStore::flush() {
  if (buffer_.empty()) return;
  file_->writeAt(written_, buffer_.data(), buffer_.size());
  written_ += buffer_.size();
  buffer_.clear();
}

void PageStore::finish(const QString& pageCount) {
  flush();
  pageCount_ = pageCount;
}

void PageStore::read(int i, Page& out) const {
  const uint64_t from = offsets_.at(size_t(i));
  // The last page has no successor, so it ends where the written data ends.
  const uint64_t to = size_t(i) + 1 < offsets_.size() ? offsets_[size_t(i) + 1] : written_;
  std::string bytes(size_t(to - from), '\0');
  xbase::readExact(*file_, from, bytes.data(), bytes.size(), "A stored page of the report");
  const char* p = bytes.data();
  out.items.resize(take<uint32_t>(p));
  // `out` may hold an earlier page's items, so each field is assigned here.
  for (PageItem& it : out.items) {
    it.kind = ItemKind(take<uint8_t>(p));
    it.align = HAlign(take<uint8_t>(p));
    it.font = take<uint16_t>(p);
    const uint8_t flags = take<uint8_t>(p);
    it.pageCount = flags & kPageCount;
    it.wrappedLine = flags & kWrappedLine;
    it.cut = flags & kCut;
    it.pen = take<float>(p);
    const double x = take<double>(p), y = take<double>(p), w = take<double>(p), h = take<double>(p);
    it.rect = QRectF(x, y, w, h);
    const uint32_t n = take<uint32_t>(p);
    it.text = QString(reinterpret_cast<const QChar*>(p), qsizetype(n));
    p += size_t(n) * sizeof(QChar);
    if (it.pageCount) it.text.replace(QStringLiteral("{pages}"), pageCount_);
  }
}

}  // namespace report
