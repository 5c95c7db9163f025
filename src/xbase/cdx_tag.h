// One tag's B-tree: search by (key, record number), walk the leaves through their sibling links,
// and keep the tree whole when keys come and go (leaf and interior splits, a new root, emptied
// pages unlinked and freed, each interior key the largest key under its child). Every tree is
// ascending; a descending tag is the same tree walked backwards (CdxWalker).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/cdx_store.h"
#include "xbase/index_api.h"
#include "xbase/key_encoding.h"

namespace xbase {

struct LeafDirectory;

class CdxTree {
 public:
  CdxTree(std::shared_ptr<CdxStore> store, uint32_t headerOffset, int keyLength, uint8_t pad)
      : keep_(std::move(store)), store_(*keep_), header_(headerOffset), keyLength_(keyLength), pad_(pad) {}

  uint32_t headerOffset() const { return header_; }
  int keyLength() const { return keyLength_; }
  uint8_t pad() const { return pad_; }
  CdxStore& store() { return store_; }

  struct Pos {
    std::shared_ptr<const CdxNode> leaf;
    size_t idx = 0;
    bool valid() const { return leaf && idx < leaf->count(); }
  };
  // Callers run these inside store().read() or an update.
  Pos lowerBound(std::string_view key, uint32_t recno);  // first entry >= (key, recno); invalid at end
  Pos first();
  Pos last();
  bool next(Pos& p);  // false (p invalid) past the end
  bool prev(Pos& p);

  // The leaves in order with their entry counts (cdx_ordinal.cpp); rebuilt when the file
  // changed. Inside store().read().
  const LeafDirectory& leafDirectory();

  // Inside an update.
  void insert(std::string_view key, uint32_t recno);
  bool erase(std::string_view key, uint32_t recno);  // false when the entry is not there

 private:
  struct Step {
    std::shared_ptr<const CdxNode> node;
    size_t idx;  // child taken (interior) or entry position (leaf)
  };
  std::shared_ptr<const CdxNode> load(uint32_t offset) { return store_.node(offset, keyLength_, pad_); }
  std::vector<Step> descend(std::string_view key, uint32_t recno);
  // The leaf and position descend() ends at, without the path (for reads).
  Pos findLeaf(std::string_view key, uint32_t recno);
  // The leftmost or rightmost leaf under the root; null when an interior page on the way is empty.
  std::shared_ptr<const CdxNode> edgeLeaf(bool rightmost);
  int compare(const CdxNode& n, size_t i, std::string_view key, uint32_t recno) const;
  size_t search(const CdxNode& n, std::string_view key, uint32_t recno) const;
  void stage(CdxNode& n);
  void setRoot(uint32_t offset);
  void relinkLeft(uint32_t offset, uint32_t newLeft);
  void relinkRight(uint32_t offset, uint32_t newRight);
  // The child at path[level].idx now has this largest entry, and new right siblings follow it.
  struct NewChild {
    std::string key;
    uint32_t recno, offset;
  };
  void fixParent(std::vector<Step>& path, size_t level, std::string_view maxKey, uint32_t maxRecno,
                 std::vector<NewChild> added);
  void removeFromParent(std::vector<Step>& path, size_t level);
  // Writes a changed leaf, splitting it when it no longer fits.
  void placeLeaf(std::vector<Step>& path, CdxNode& n, bool maxChanged);
  std::vector<CdxNode> splitNode(CdxNode& n);  // n keeps the first piece; returns the others
  // Splits the overfull node n at path[level] and gives the pieces to its parent, or to a new
  // root above it when n was the root.
  void splitUp(std::vector<Step>& path, size_t level, CdxNode& n);

  std::shared_ptr<CdxStore> keep_;
  std::shared_ptr<const LeafDirectory> leaves_;
  CdxStore& store_;
  uint32_t header_;
  int keyLength_;
  uint8_t pad_;
};

// A TagWalker over a tree: ascending or backwards for a descending tag. After another open
// changed the file, the next move finds its place again from the last entry it stood on.
class CdxWalker final : public TagWalker {
 public:
  CdxWalker(std::shared_ptr<CdxTree> tree, std::shared_ptr<const KeyBuilder> keys, bool descending)
      : tree_(std::move(tree)), keys_(std::move(keys)), descending_(descending) {}
  bool first() override;
  bool last() override;
  bool next() override;
  bool prev() override;
  bool seek(std::string_view key) override;
  bool seekRecord(uint32_t recno, const RecordSource& rec) override;
  bool valid() const override { return valid_; }
  uint32_t recno() const override { return valid_ ? recno_ : 0; }
  std::string key() const override { return valid_ ? std::string(pos_.leaf->key(pos_.idx)) : std::string(); }
  // Ordinal positions over the tree's leaf directory (cdx_ordinal.cpp).
  bool countsEntries() const override { return true; }
  uint64_t keyCount() override;
  uint64_t ordinal() override;
  bool seekOrdinal(uint64_t n) override;
  uint64_t keyRank(std::string_view key, bool after) override;
  uint64_t generation() override;

 private:
  bool edge(bool atStart);  // first in tree order (true) or last
  bool step(bool forward);  // in tree order
  bool settle(const CdxTree::Pos& p);
  bool settleHere();  // on pos_ as it stands

  std::shared_ptr<CdxTree> tree_;
  std::shared_ptr<const KeyBuilder> keys_;
  bool descending_;
  CdxTree::Pos pos_;
  uint64_t generation_ = 0;
  bool valid_ = false;
  uint32_t recno_ = 0;
};

// The tag directory: each tag's name, the offset of its header and the header itself, in the
// tags' own order (the order their headers lie in the file). Call inside store.read().
struct CdxTagEntry {
  std::string name;
  uint32_t headerOffset = 0;
  CdxTagHeader header;
};
std::vector<CdxTagEntry> readTagDirectory(const std::shared_ptr<CdxStore>& store);

}  // namespace xbase
