// The FPT memo file: a 512-byte header (next free block and block size, big-endian) and memo
// blocks of type + length + data. The format keeps no free list: a memo that still fits the
// blocks it had is rewritten in place, one that grows goes to the next free block at the end.
// Allocation reads and advances the header's next free block, so callers hold the table's header
// lock around write().
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "xbase/file_io.h"

namespace xbase {

class FptFile {
 public:
  static constexpr uint32_t kHeaderSize = 512;
  static constexpr uint32_t kTypePicture = 0, kTypeText = 1;

  // Checks the header; throws Corrupt when it cannot be a memo file.
  static std::unique_ptr<FptFile> open(std::unique_ptr<FileHandle> file, const std::string& name);
  // Writes an empty memo file (header only) into `file`.
  static std::unique_ptr<FptFile> create(std::unique_ptr<FileHandle> file, const std::string& name,
                                         uint16_t blockSize);

  uint16_t blockSize() const { return blockSize_; }
  uint32_t firstBlock() const { return (kHeaderSize + blockSize_ - 1) / blockSize_; }
  uint32_t nextFree();  // re-read from the header
  // The memo at `block`; throws Corrupt when the block or its length lies past the end.
  std::string read(uint32_t block, uint32_t* type = nullptr);
  // Empty string when the memo is sound, else what is wrong with it, in plain words.
  std::string check(uint32_t block);
  // Writes `data` as a memo and returns its block (0 for empty data). `oldBlock` is the memo the
  // field held before (0: none); it is reused when the new data fits its blocks. Memo data goes
  // down before the header's next free block moves, so a writer killed in between leaves only
  // unused blocks behind.
  uint32_t write(std::string_view data, uint32_t oldBlock, uint32_t type = kTypeText);
  // Empties the memo file (zap).
  void reset();
  // An exclusive open keeps the next free block and the file size in memory and writes the
  // header's pointer at flush(); allocation never trusts a pointer below the file's end, so a
  // kill before the flush loses nothing. It also holds appended blocks back and writes them in
  // one run: at flushBlocks(), flush(), before any read or rewrite, and when the run is large.
  void setExclusive(bool on);
  void flushBlocks();  // the held-back blocks, not the pointer
  void flush();        // the held-back blocks, then the pointer
  FileHandle& file() { return *file_; }

 private:
  FptFile(std::unique_ptr<FileHandle> f, std::string name, uint16_t bs)
      : file_(std::move(f)), name_(std::move(name)), blockSize_(bs) {}
  uint32_t blocksFor(uint64_t length) const { return uint32_t((8 + length + blockSize_ - 1) / blockSize_); }
  void writeNextFree(uint32_t next);

  uint64_t fileSize();

  std::unique_ptr<FileHandle> file_;
  std::string name_;
  uint16_t blockSize_;
  bool exclusive_ = false;
  uint32_t next_ = 0;        // exclusive: the next free block
  uint64_t size_ = 0;        // exclusive: the file size
  bool headerDirty_ = false;
  std::string run_;          // exclusive: appended blocks not yet written, from block runStart_
  uint32_t runStart_ = 0;
};

}  // namespace xbase
