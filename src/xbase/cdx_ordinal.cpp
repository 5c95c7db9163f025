// Ordinal positions in a tag: the leaf directory and the CdxWalker's counting moves.
#include "xbase/cdx_ordinal.h"

#include <algorithm>

#include "xbase/cdx_tag.h"
#include "xbase/error.h"

namespace xbase {
namespace {

// A tree deeper than this is taken for a loop, which keeps the descent finite on a damaged file.
constexpr int kMaxDepth = 32;
constexpr uint32_t kRunGap = 64 * 1024;  // leaves closer than this are read in one run
// Bounds the buffer of one run to 4 MiB.
constexpr uint64_t kRunMax = 4u << 20;

// Read straight from the file, so that two calls can show whether a writer came between them.
uint32_t counterOf(FileHandle& f) {
  uint8_t b[4];
  readExact(f, 8, b, 4, "the index header");
  return getBe32(b);
}

// The entry count of each leaf, read from the page heads in long runs.
std::vector<uint16_t> leafCounts(FileHandle& f, const std::vector<uint32_t>& leaves) {
  // Indices are sorted by file offset so that nearby pages share a read, while the counts still
  // come out in the order of `leaves`.
  std::vector<uint32_t> order(leaves.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return leaves[a] < leaves[b]; });
  std::vector<uint16_t> counts(leaves.size());
  std::vector<uint8_t> buf;
  for (size_t i = 0; i < order.size();) {
    size_t j = i + 1;
    uint32_t start = leaves[order[i]];
    // Leaves at 1024 and 3072 share a run; one at 200000 lies 196928 bytes further on, beyond the
    // gap limit, and starts the next.
    while (j < order.size() && leaves[order[j]] - leaves[order[j - 1]] <= kRunGap &&
           leaves[order[j]] + uint64_t(kCdxPage) - start <= kRunMax)
      ++j;
    uint64_t len = uint64_t(leaves[order[j - 1]]) + kCdxPage - start;
    buf.resize(len);
    if (f.readAt(start, buf.data(), len) != len)
      throw XbaseError(ErrorCode::Corrupt, "The index " + f.path() + " points past its end.");
    for (size_t k = i; k < j; ++k) {
      const uint8_t* p = buf.data() + (leaves[order[k]] - start);
      if (!(getLe16(p) & kAttrLeaf))
        throw XbaseError(ErrorCode::Corrupt, "The index " + f.path() + " has a tree of uneven depth.");
      counts[order[k]] = getLe16(p + 2);
    }
    i = j;
  }
  return counts;
}

}  // namespace

// Gives the last leaf that starts at or before n, which passes over empty leaves: with `before`
// {0, 3, 3, 8}, entry 3 is in leaf 2, not in the empty leaf 1. Leaving out the closing total keeps
// the result a real leaf. There must be at least one leaf.
size_t LeafDirectory::leafOf(uint64_t n) const {
  auto it = std::upper_bound(before.begin(), before.end() - 1, n);
  return size_t(it - before.begin()) - 1;
}

// Reuses the directory while the store's generation stands, and otherwise builds it anew. Call it
// inside the store's read(), since it throws CdxRestart when the file changes underneath. The
// returned reference lasts only until a later call rebuilds the directory.
const LeafDirectory& CdxTree::leafDirectory() {
  if (leaves_ && leaves_->generation == store_.generation()) return *leaves_;
  // Taken before the root is looked up, so a change at any point of the walk shows in the
  // comparison at the end.
  uint32_t counter = counterOf(store_.file());
  auto dir = std::make_shared<LeafDirectory>();
  dir->generation = store_.generation();
  // Down the interior levels; the children of the last interior level are the leaves.
  std::vector<uint32_t> level{store_.tagHeader(header_).root};
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a loop in a tag's tree.");
    auto top = load(level.front());
    // A root that is itself a leaf ends the descent at once, with the root as the only entry.
    if (top->leaf()) break;
    std::vector<uint32_t> below;
    for (uint32_t off : level) {
      auto n = load(off);
      if (n->leaf()) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a tree of uneven depth.");
      below.insert(below.end(), n->children.begin(), n->children.end());
    }
    // A damaged tree whose children point back up would list pages without end.
    if (below.size() > store_.file().size() / kCdxPage)
      throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a loop in a tag's tree.");
    level = std::move(below);
    if (level.empty()) break;
    // Only the first page of the new level is looked at here; leafCounts() throws if any other
    // page of it is not a leaf.
    uint8_t head[2];
    readExact(store_.file(), level.front(), head, 2, "an index page");
    if (getLe16(head) & kAttrLeaf) break;
  }
  std::vector<uint16_t> counts = leafCounts(store_.file(), level);
  if (counterOf(store_.file()) != counter) {  // a writer came between: read again
    store_.dropCache();
    throw CdxRestart{};
  }
  dir->before.reserve(level.size() + 1);
  uint64_t sum = 0;
  for (size_t i = 0; i < level.size(); ++i) {
    dir->slot[level[i]] = uint32_t(i);
    dir->before.push_back(sum);
    sum += counts[i];
  }
  // One element more than there are leaves: the last holds the total.
  dir->before.push_back(sum);
  dir->offsets = std::move(level);
  leaves_ = std::move(dir);
  return *leaves_;
}

// --- CdxWalker: entries numbered in the walker's order (backwards for a descending tag) ---

uint64_t CdxWalker::keyCount() {
  return tree_->store().read([&] { return tree_->leafDirectory().total(); });
}

// A walker that stands on no entry gets the total, one past the last ordinal.
uint64_t CdxWalker::ordinal() {
  return tree_->store().read([&]() -> uint64_t {
    const LeafDirectory& dir = tree_->leafDirectory();
    if (!valid_) return dir.total();
    CdxTree::Pos p = pos_;
    // After a change the held leaf may be out of date, so the entry is searched again by key and
    // record number, without moving the walker. If the entry is gone, the one after it is counted.
    if (generation_ != tree_->store().generation()) p = tree_->lowerBound(std::string(pos_.leaf->key(pos_.idx)), recno_);
    if (!p.valid()) return dir.total();
    auto it = dir.slot.find(p.leaf->offset);
    if (it == dir.slot.end()) return dir.total();
    uint64_t rank = dir.before[it->second] + p.idx;
    // With 10 entries, rank 2 in the tree is ordinal 7 of a descending walker.
    return descending_ ? dir.total() - 1 - rank : rank;
  });
}

bool CdxWalker::seekOrdinal(uint64_t n) {
  return tree_->store().read([&] {
    const LeafDirectory& dir = tree_->leafDirectory();
    // Also covers an empty tag, so the subtraction below cannot wrap and leafOf() has a leaf to
    // find.
    if (n >= dir.total()) return settle({});
    uint64_t rank = descending_ ? dir.total() - 1 - n : n;
    size_t leaf = dir.leafOf(rank);
    CdxTree::Pos p{tree_->store().node(dir.offsets[leaf], tree_->keyLength(), tree_->pad()),
                   size_t(rank - dir.before[leaf])};
    if (!p.valid()) {  // a page that changed while the directory was read: the nearest entry
      if (p.leaf->count()) p.idx = p.leaf->count() - 1;
      else tree_->next(p);
    }
    return settle(p);
  });
}

// Counts the entries before the key, or with `after` also those equal to it: among A, B, B, C the
// key B gives 1 and 3. The rank follows the tree's ascending order even when the walker is
// descending, unlike ordinal(). The key is cut or padded to the tag's length first.
uint64_t CdxWalker::keyRank(std::string_view key, bool after) {
  std::string k(key.substr(0, size_t(tree_->keyLength())));
  k.resize(size_t(tree_->keyLength()), char(tree_->pad()));
  return tree_->store().read([&]() -> uint64_t {
    const LeafDirectory& dir = tree_->leafDirectory();
    // The highest record number places the search behind all entries of this key.
    CdxTree::Pos p = tree_->lowerBound(k, after ? 0xFFFFFFFFu : 0);
    if (!p.valid()) return dir.total();
    auto it = dir.slot.find(p.leaf->offset);
    return it == dir.slot.end() ? dir.total() : dir.before[it->second] + p.idx;
  });
}

uint64_t CdxWalker::generation() {
  // The empty read comes first so that the number returned is the store's after a read, not one
  // left from earlier.
  tree_->store().read([] {});
  return tree_->store().generation();
}

}  // namespace xbase
