/*
 * Stores memos as whole blocks over a FileHandle and places new ones at the end of the file. A
 * shared open goes to the file for the next free block and the size; an exclusive one keeps both
 * in next_ and size_ and gathers appended memos in run_, so until flushBlocks() the file may lack
 * bytes those fields already count. That is why check(), read() and a write() given an old block
 * flush before they read from the file. flush() puts the blocks down before the pointer that
 * covers them.
 */
#include "xbase/fpt_file.h"

#include <cstring>

#include "xbase/error.h"

namespace xbase {
namespace {

// The first byte is widened before its shift because, as an int, a value of 0x80 or more shifted
// by 24 would reach the sign bit.
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
void putBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}

// Compared after a memo has joined the run, so a run can pass this size by up to the length of its
// last memo.
constexpr size_t kRunBytes = size_t(1) << 20;

// A memo's block header (type, length) and data at p.
void putBlock(uint8_t* p, uint32_t type, std::string_view data) {
  putBe32(p, type);
  putBe32(p + 4, uint32_t(data.size()));
  std::memcpy(p + 8, data.data(), data.size());
}

}  // namespace

std::unique_ptr<FptFile> FptFile::open(std::unique_ptr<FileHandle> file, const std::string& name) {
  uint8_t h[8];
  if (file->readAt(0, h, 8) != 8 || file->size() < kHeaderSize)
    throw XbaseError(ErrorCode::Corrupt, name + " is damaged: the memo header is cut short");
  uint16_t bs = uint16_t(h[6] << 8 | h[7]);
  // A block size of zero would make firstBlock() and blocksFor() divide by zero.
  if (bs == 0) throw XbaseError(ErrorCode::Corrupt, name + " is damaged: the memo block size is zero");
  return std::unique_ptr<FptFile>(new FptFile(std::move(file), name, bs));
}

std::unique_ptr<FptFile> FptFile::create(std::unique_ptr<FileHandle> file, const std::string& name,
                                         uint16_t blockSize) {
  if (blockSize == 0) blockSize = 64;
  std::unique_ptr<FptFile> f(new FptFile(std::move(file), name, blockSize));
  f->reset();
  return f;
}

void FptFile::reset() {
  uint8_t h[kHeaderSize] = {};
  uint32_t first = firstBlock();
  putBe32(h, first);
  h[6] = uint8_t(blockSize_ >> 8);
  h[7] = uint8_t(blockSize_);
  // Blocks still held back belong to the old contents; a later flush would write them into the
  // emptied file.
  run_.clear();
  file_->truncate(0);
  file_->writeAt(0, h, sizeof h);
  // With 64-byte blocks the first block is 8, at byte 512, where the header ends. With 1024-byte
  // blocks it is 1, so the file is extended to 1024 bytes.
  if (uint64_t(first) * blockSize_ > kHeaderSize) file_->truncate(uint64_t(first) * blockSize_);
  next_ = first;
  size_ = file_->size();
  headerDirty_ = false;
}

void FptFile::setExclusive(bool on) {
  if (on && !exclusive_) {
    // exclusive_ is still false here, so nextFree() reads the header; once it is set, the same
    // call just returns next_.
    next_ = nextFree();
    size_ = file_->size();
  }
  // Must come before exclusive_ is cleared: from then on the pointer and the size are taken from
  // the file, which has to hold everything appended so far.
  if (!on) flush();
  exclusive_ = on;
}

void FptFile::flushBlocks() {
  if (run_.empty()) return;
  file_->writeAt(uint64_t(runStart_) * blockSize_, run_.data(), run_.size());
  // Cleared only once the write has returned, so the blocks stay held if writeAt throws.
  run_.clear();
}

void FptFile::flush() {
  flushBlocks();
  if (!headerDirty_) return;
  writeNextFree(next_);
  headerDirty_ = false;
}

uint64_t FptFile::fileSize() { return exclusive_ ? size_ : file_->size(); }

uint32_t FptFile::nextFree() {
  if (exclusive_) return next_;
  uint8_t h[4];
  if (file_->readAt(0, h, 4) != 4)
    throw XbaseError(ErrorCode::Corrupt, name_ + " is damaged: the memo header is cut short");
  return be32(h);
}

void FptFile::writeNextFree(uint32_t next) {
  uint8_t h[4];
  putBe32(h, next);
  file_->writeAt(0, h, 4);
}

std::string FptFile::check(uint32_t block) {
  flushBlocks();
  if (block < firstBlock()) return "the memo points into the memo file's header";
  uint64_t size = fileSize();
  uint64_t at = uint64_t(block) * blockSize_;
  if (at + 8 > size) return "the memo points past the end of the memo file";
  uint8_t h[8];
  if (file_->readAt(at, h, 8) != 8) return "the memo points past the end of the memo file";
  // The subtraction cannot wrap, because at + 8 was just found to lie within size.
  if (uint64_t(be32(h + 4)) > size - at - 8) return "the memo runs past the end of the memo file";
  return {};
}

std::string FptFile::read(uint32_t block, uint32_t* type) {
  auto damaged = [&](const std::string& why) {
    return XbaseError(ErrorCode::Corrupt, name_ + " is damaged: " + why + " (block " + std::to_string(block) + ")");
  };
  if (block < firstBlock()) throw damaged("the memo points into the memo file's header");
  flushBlocks();
  // One read takes the block header and, for most memos, all of the data.
  uint64_t at = uint64_t(block) * blockSize_;
  char first[1024];
  size_t got = file_->readAt(at, first, sizeof first);
  if (got < 8) throw damaged("the memo points past the end of the memo file");
  const auto* h = reinterpret_cast<const uint8_t*>(first);
  if (type) *type = be32(h);
  uint32_t length = be32(h + 4);
  if (length <= got - 8) return std::string(first + 8, length);
  // Bounds a damaged length before that much memory is allocated. A length that passes but still
  // runs past the end from this block is caught by the short second read.
  if (uint64_t(length) > fileSize()) throw damaged("the memo runs past the end of the memo file");
  std::string data(length, '\0');
  std::memcpy(data.data(), first + 8, got - 8);
  // For a 3000-byte memo the first read brought 1016 data bytes behind the 8-byte header; this one
  // fetches the other 1984 from at + 1024.
  if (file_->readAt(at + got, data.data() + (got - 8), length - (got - 8)) != length - (got - 8))
    throw damaged("the memo runs past the end of the memo file");
  return data;
}

uint32_t FptFile::write(std::string_view data, uint32_t oldBlock, uint32_t type) {
  if (data.empty()) return 0;
  if (oldBlock != 0) flushBlocks();  // the old memo is read and may be rewritten in place
  if (data.size() > 0xFFFFFFF0u) throw XbaseError(ErrorCode::Invalid, "A memo is too long for " + name_);
  // The 8-byte block header counts too: 100 bytes of data in 64-byte blocks need 108 bytes, hence
  // 2 blocks.
  uint32_t need = blocksFor(data.size());
  uint32_t block = 0;
  bool append = true;
  // An old memo that fails the check is not reused; the new data is appended instead.
  if (oldBlock != 0 && check(oldBlock).empty()) {
    uint8_t h[8];
    readExact(*file_, uint64_t(oldBlock) * blockSize_, h, 8, "A memo block");
    // Room is judged by the length stored now, so a memo that shrank earlier counts just the
    // blocks its present data needs.
    if (blocksFor(be32(h + 4)) >= need) {
      block = oldBlock;
      append = false;
    }
  }
  uint32_t next = 0;
  if (append) {
    next = nextFree();
    // Rounded up to a whole block: a 1000-byte file with 64-byte blocks gives 16, so a header
    // pointer of 10 is raised to 16.
    uint64_t end = (fileSize() + blockSize_ - 1) / blockSize_;
    // A next-free pointer below the file's end would hand out blocks a memo may still use.
    if (next < firstBlock() || next < end) next = uint32_t(std::max<uint64_t>(end, firstBlock()));
    block = next;
  }
  if (append && exclusive_) {
    // Held back in the run when it continues it; the size and pointer move as if written.
    if (!run_.empty() && uint64_t(runStart_) * blockSize_ + run_.size() != uint64_t(block) * blockSize_) flushBlocks();
    if (run_.empty()) runStart_ = block;
    size_t at = run_.size();
    // The zero fill pads the memo to whole blocks, so the next one appended starts on a block
    // boundary.
    run_.resize(at + size_t(need) * blockSize_, '\0');
    putBlock(reinterpret_cast<uint8_t*>(run_.data() + at), type, data);
    next_ = next + need;
    size_ = std::max<uint64_t>(size_, uint64_t(block) * blockSize_ + uint64_t(need) * blockSize_);
    headerDirty_ = true;
    if (run_.size() >= kRunBytes) flushBlocks();
    return block;
  }
  // One write: the block header and the data, padded to whole blocks when appended.
  std::string buf(append ? size_t(need) * blockSize_ : 8 + data.size(), '\0');
  putBlock(reinterpret_cast<uint8_t*>(buf.data()), type, data);
  // In place, just the header and the new data are written; older bytes behind them stay, outside
  // the stored length.
  file_->writeAt(uint64_t(block) * blockSize_, buf.data(), buf.size());
  if (append) writeNextFree(next + need);
  return block;
}

}  // namespace xbase
