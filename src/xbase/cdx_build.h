// The bulk build of a compound index: the tags are taken in groups of bounded key width, and a
// pass over the records gathers one group's keys (by ranges on every core when the table gives
// its records that way, else a batch at a time keyed on all cores while the next is read); then
// each tag's keys are sorted once and its tree written bottom up, tags in parallel. The file is
// written beside the target and renamed over it, so a failed build leaves the old index as it was.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "xbase/cdx_page.h"
#include "xbase/index_api.h"

namespace xbase {

struct CdxBuildOptions {
  unsigned threads = 0;  // 0: the machine's cores
  // Called with the tag's number on the thread that sorted it, once its tree is laid out and
  // before it is written: a test holds one back to choose which sort ends first.
  std::function<void(size_t tag)> treeSorted;
};

// Writes a complete index (header, tag directory, tags in the given order) to cdxPath.
// Throws Invalid for a bad tag (name or expression) before anything is written.
void buildIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                    const std::vector<TagDef>& tags, const RecordScan& scan, CdxBuildOptions opt = {});

// Checks a tag name: 1 to 10 letters, digits or underscores, not starting with a digit.
// Returns it upper case; throws Invalid otherwise.
std::string normalTagName(std::string_view name);

// A sorted run of entries laid out as a tree: pages numbered from 0, pointers relative to the
// first page until relocate() adds the file offset where they go.
struct CdxTreeImage {
  // The pages in chunks of a fixed size: growing never copies the pages made, and the chunks one
  // tree gives back are taken again by the next instead of fresh memory.
  class Pages {
   public:
    using Page = std::array<uint8_t, kCdxPage>;
    static constexpr size_t kChunk = 128;  // pages, 64 KB
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Page& operator[](size_t i) { return chunks_[i / kChunk][i % kChunk]; }
    Page& back() { return (*this)[size_ - 1]; }
    Page& emplace_back() {
      if (size_ / kChunk >= chunks_.size()) chunks_.emplace_back(new Page[kChunk]);
      Page& p = (*this)[size_++];
      p.fill(0);
      return p;
    }
    // Moves the pages of `other` after these, a chunk at a time, leaving it empty.
    void appendFrom(Pages& other) {
      if (size_ == 0) {
        std::swap(chunks_, other.chunks_);
        std::swap(size_, other.size_);
        return;
      }
      for (size_t c = 0; c * kChunk < other.size_; ++c) {
        for (size_t i = 0, k = std::min(kChunk, other.size_ - c * kChunk); i < k; ++i)
          emplace_back() = other.chunks_[c][i];
        other.chunks_[c].reset();
      }
      other.chunks_.clear();
      other.size_ = 0;
    }
    // f(first page's bytes, how many pages) for each run of pages lying together.
    template <class F>
    void forEachRun(F f) const {
      for (size_t c = 0; c * kChunk < size_; ++c) f(chunks_[c][0].data(), std::min(kChunk, size_ - c * kChunk));
    }

   private:
    std::vector<std::unique_ptr<Page[]>> chunks_;
    size_t size_ = 0;
  };
  Pages pages;
  uint32_t root = 0;  // relative
};
void relocate(CdxTreeImage& img, uint32_t base, int keyLength);

}  // namespace xbase
