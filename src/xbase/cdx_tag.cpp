/*
 * Finds, walks and edits the entries of one index tree, ordered by key bytes first and record
 * number second. A read goes from the root named in the tag header down to a leaf, then along
 * sibling links. An edit first records the path of nodes and positions, changes a copy of the
 * leaf, and lets splits, removals and new largest keys climb back up that path. Changed nodes are
 * encoded and staged in the store. The walker keeps a position and the store's generation, so it
 * can tell when its entry must be searched for again.
 */
#include "xbase/cdx_tag.h"

#include <algorithm>
#include <cstring>

#include "xbase/error.h"

namespace xbase {
namespace {

constexpr int kMaxDepth = 32;

// Keys lie end to end in one string, while record numbers and an interior node's children are
// parallel arrays, so all must shift together. With 10-byte keys, entry 2 is bytes 20 to 29.
void eraseEntry(CdxNode& n, size_t i) {
  n.keys.erase(i * size_t(n.keyLength), size_t(n.keyLength));
  n.recnos.erase(n.recnos.begin() + long(i));
  if (!n.leaf()) n.children.erase(n.children.begin() + long(i));
}

// The copied length comes from the node, not from the view, so key must hold at least keyLength
// bytes. A child passed for a leaf is ignored.
void insertEntry(CdxNode& n, size_t i, std::string_view key, uint32_t recno, uint32_t child = 0) {
  n.keys.insert(i * size_t(n.keyLength), key.data(), size_t(n.keyLength));
  n.recnos.insert(n.recnos.begin() + long(i), recno);
  if (!n.leaf()) n.children.insert(n.children.begin() + long(i), child);
}

void setEntry(CdxNode& n, size_t i, std::string_view key, uint32_t recno) {
  std::memcpy(n.keys.data() + i * size_t(n.keyLength), key.data(), size_t(n.keyLength));
  n.recnos[i] = recno;
}

// Entries are sorted by key first, so the largest record number can stand anywhere and needs a
// full scan. An empty node gives 0.
uint32_t maxRecno(const CdxNode& n) {
  uint32_t m = 0;
  for (uint32_t r : n.recnos) m = std::max(m, r);
  return m;
}

}  // namespace

namespace {
// Keys compared as unsigned bytes; the first eight as one word, which settles most comparisons
// of a search without a call.
int compareKeys(const uint8_t* a, const uint8_t* b, size_t n) {
  // A shorter key cannot fill the word, and loading 8 bytes would read past its end.
  if (n < 8) return std::memcmp(a, b, n);
  uint64_t x, y;
  std::memcpy(&x, a, 8);
  std::memcpy(&y, b, 8);
  // On a little-endian machine the swap makes the first byte the most significant. Without it,
  // bytes 01 02 would sort above 02 01 when the rest are equal.
  if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y) ? -1 : 1;
  return std::memcmp(a + 8, b + 8, n - 8);
}
}  // namespace

// The record number breaks ties, so entries sharing a key still have one fixed order and can be
// found singly.
int CdxTree::compare(const CdxNode& n, size_t i, std::string_view key, uint32_t recno) const {
  int c = compareKeys(n.keyBytes(i), reinterpret_cast<const uint8_t*>(key.data()), size_t(keyLength_));
  if (c) return c;
  uint32_t r = n.recnos[i];
  return r < recno ? -1 : r > recno ? 1 : 0;
}

size_t CdxTree::search(const CdxNode& n, std::string_view key, uint32_t recno) const {
  const size_t count = n.count();
  if (count == 0) return 0;
  // The page's keys asked for all at once, and what the entry found leads to (its record or
  // child): the halvings below then wait for one fetch from memory, not for one after another.
  const char* keys = n.keys.data();
  for (size_t at = 0; at < n.keys.size(); at += 64) __builtin_prefetch(keys + at);
  const char* next = reinterpret_cast<const char*>(n.leaf() ? n.recnos.data() : n.children.data());
  for (size_t at = 0; at < count * 4; at += 64) __builtin_prefetch(next + at);
  // Halved without a branch on the outcome, which no predictor can guess: the half taken is
  // chosen by a conditional move. The first entry not below (key, recno), as before.
  size_t base = 0;
  // The answer stays between base and base + len. With 5 entries, 3 of them below: entry 1 is
  // below, so base 2, len 3; entry 2 is below, so base 3, len 2; entry 3 is not, so base 3, len 1.
  // The final comparison adds nothing and the result is 3.
  for (size_t len = count; len > 1;) {
    const size_t half = len / 2;
    base = compare(n, base + half - 1, key, recno) < 0 ? base + half : base;
    len -= half;
  }
  // If even the last entry is below, the result is count, which is not a valid index.
  return base + (compare(n, base, key, recno) < 0 ? 1 : 0);
}

// The path starts with the root and ends with the leaf, so path.size() - 2 is the leaf's parent.
// Edits rely on each idx being the child taken at that level.
std::vector<CdxTree::Step> CdxTree::descend(std::string_view key, uint32_t recno) {
  std::vector<Step> path;
  path.reserve(8);
  uint32_t off = store_.tagHeader(header_).root;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a loop in a tag's tree.");
    auto n = load(off);
    size_t i = search(*n, key, recno);
    if (n->leaf()) {
      path.push_back({n, i});
      return path;
    }
    if (n->count() == 0) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has an empty interior page.");
    // A key above everything in the tree goes to the last child. An insert then lands in the
    // rightmost leaf and fixParent raises the keys above it.
    if (i == n->count()) i = n->count() - 1;
    path.push_back({n, i});
    off = n->children[i];
  }
}

CdxTree::Pos CdxTree::findLeaf(std::string_view key, uint32_t recno) {
  uint32_t off = store_.tagHeader(header_).root;
  uint32_t* slot = nullptr;  // the parent's hint of where the page lies in the cache
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a loop in a tag's tree.");
    const std::shared_ptr<const CdxNode>& n = store_.nodeRef(off, keyLength_, pad_, slot);
    size_t i = search(*n, key, recno);
    if (n->leaf()) return Pos{n, i};
    if (n->count() == 0) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has an empty interior page.");
    i = std::min(i, n->count() - 1);
    off = n->children[i];
    // The slot array can be shorter than the children, in which case the next page is looked up
    // without a hint.
    slot = i < n->childSlots.size() ? &n->childSlots[i] : nullptr;
  }
}

CdxTree::Pos CdxTree::lowerBound(std::string_view key, uint32_t recno) {
  Pos p = findLeaf(key, recno);
  // The search ran off this leaf, so the answer is the first entry of a later one. In a leaf of 3
  // entries, idx 3 becomes 2, and next() raises it to 3 again and crosses to the right sibling.
  if (p.idx >= p.leaf->count()) {
    p.idx = p.leaf->count() ? p.leaf->count() - 1 : 0;
    if (p.leaf->count() == 0 || compare(*p.leaf, p.idx, key, recno) < 0) {
      if (!next(p)) return {};
    }
  }
  return p;
}

std::shared_ptr<const CdxNode> CdxTree::edgeLeaf(bool rightmost) {
  uint32_t off = store_.tagHeader(header_).root;
  for (int depth = 0;; ++depth) {
    if (depth > kMaxDepth) throw XbaseError(ErrorCode::Corrupt, "The index " + store_.path() + " has a loop in a tag's tree.");
    auto n = load(off);
    if (n->leaf()) return n;
    if (n->count() == 0) return nullptr;
    off = rightmost ? n->children.back() : n->children[0];
  }
}

CdxTree::Pos CdxTree::first() {
  Pos p{edgeLeaf(false), 0};
  // An emptied first leaf may still be linked; move right past it.
  while (p.leaf && p.leaf->count() == 0) {
    if (p.leaf->right == kCdxNone) return {};
    p.leaf = load(p.leaf->right);
  }
  return p;
}

CdxTree::Pos CdxTree::last() {
  Pos p{edgeLeaf(true), 0};
  if (!p.leaf) return {};
  // Empty leaves are passed leftwards, so the index taken below cannot wrap around from a count of
  // 0.
  while (p.leaf->count() == 0) {
    if (p.leaf->left == kCdxNone) return {};
    p.leaf = load(p.leaf->left);
  }
  p.idx = p.leaf->count() - 1;
  return p;
}

bool CdxTree::next(Pos& p) {
  if (!p.leaf) return false;
  ++p.idx;
  int hops = 0;
  while (p.idx >= p.leaf->count()) {
    // The hop limit ends a walk through empty leaves whose links form a ring, and it reports that
    // as the end of the tree.
    if (p.leaf->right == kCdxNone || ++hops > 1000000) {
      p = {};
      return false;
    }
    p.leaf = load(p.leaf->right);
    p.idx = 0;
  }
  return true;
}

bool CdxTree::prev(Pos& p) {
  if (!p.leaf) return false;
  int hops = 0;
  while (p.idx == 0) {
    if (p.leaf->left == kCdxNone || ++hops > 1000000) {
      p = {};
      return false;
    }
    p.leaf = load(p.leaf->left);
    // One past the last entry: the decrement after the loop then lands on the last one, while an
    // empty leaf gives 0 and the loop goes on.
    p.idx = p.leaf->count();
  }
  --p.idx;
  return true;
}

void CdxTree::stage(CdxNode& n) {
  uint8_t page[kCdxPage];
  if (n.leaf()) {
    // The layout depends on the largest record number in the page, so it is chosen anew at each
    // write.
    LeafLayout l = chooseLeafLayout(keyLength_, maxRecno(n));
    if (!encodeLeaf(n, pad_, l, page)) throw XbaseError(ErrorCode::Corrupt, "An index page overflowed while it was written.");
  } else {
    encodeInterior(n, page);
  }
  store_.stageNode(n, page);
  // The tag's own change counter moves with every write to it.
  CdxTagHeader h = store_.tagHeader(header_);
  store_.stageTagHeader(header_, h);
}

void CdxTree::setRoot(uint32_t offset) {
  CdxTagHeader h = store_.tagHeader(header_);
  h.root = offset;
  store_.stageTagHeader(header_, h);
}

void CdxTree::relinkLeft(uint32_t offset, uint32_t newLeft) {
  if (offset == kCdxNone) return;
  // Loaded nodes are shared and const, so the link is changed in a copy and staged.
  CdxNode n = *load(offset);
  n.left = newLeft;
  stage(n);
}

void CdxTree::relinkRight(uint32_t offset, uint32_t newRight) {
  if (offset == kCdxNone) return;
  CdxNode n = *load(offset);
  n.right = newRight;
  stage(n);
}

// The first piece keeps the page offset of n, so the links to it from the parent and the left
// sibling still hold. The caller has to stage n and the returned pieces; only the old right
// neighbour is staged here.
std::vector<CdxNode> CdxTree::splitNode(CdxNode& n) {
  size_t count = n.count();
  size_t pieces = 2;
  if (n.leaf()) {
    // A leaf's encoded size depends on its contents, so the number of pieces is found by trial: 2,
    // then 3 and so on, until each piece fits or there is one per entry.
    for (;; ++pieces) {
      bool fits = true;
      for (size_t k = 0; k < pieces && fits; ++k) {
        size_t b = count * k / pieces, e = count * (k + 1) / pieces;
        CdxNode part;
        part.keyLength = keyLength_;
        part.attr = kAttrLeaf;
        part.keys = n.keys.substr(b * size_t(keyLength_), (e - b) * size_t(keyLength_));
        part.recnos.assign(n.recnos.begin() + long(b), n.recnos.begin() + long(e));
        LeafLayout l = chooseLeafLayout(keyLength_, maxRecno(part));
        fits = leafBytes(part, pad_, l) <= kLeafPool;
      }
      if (fits || pieces >= count) break;
    }
  } else {
    size_t cap = interiorCapacity(keyLength_);
    // Interior entries are limited by count, so this is a division rounded up: with a capacity of
    // 30, 61 entries make 3 pieces.
    pieces = std::max<size_t>(2, (count + cap - 1) / cap);
  }
  std::vector<CdxNode> out;
  // The copy is needed because n is overwritten by the first piece while later pieces are still
  // being cut.
  CdxNode whole = n;
  uint32_t oldRight = n.right;
  uint16_t attr = uint16_t(n.attr & ~kAttrRoot);
  for (size_t k = 0; k < pieces; ++k) {
    // Neighbouring pieces share a boundary, so no entry is lost or doubled: 7 entries in 3 pieces
    // give 0 to 2, 2 to 4 and 4 to 7, the end excluded.
    size_t b = count * k / pieces, e = count * (k + 1) / pieces;
    CdxNode part;
    part.keyLength = keyLength_;
    part.attr = attr;
    part.offset = k == 0 ? n.offset : store_.allocPage();
    part.keys = whole.keys.substr(b * size_t(keyLength_), (e - b) * size_t(keyLength_));
    part.recnos.assign(whole.recnos.begin() + long(b), whole.recnos.begin() + long(e));
    if (!whole.leaf()) part.children.assign(whole.children.begin() + long(b), whole.children.begin() + long(e));
    if (k == 0) {
      part.left = n.left;
      n = part;
    } else {
      // This reference is used before the push_back below, which may move the vector's elements.
      CdxNode& before = k == 1 ? n : out.back();
      part.left = before.offset;
      before.right = part.offset;
      out.push_back(part);
    }
  }
  CdxNode& tail = out.back();
  tail.right = oldRight;
  relinkLeft(oldRight, tail.offset);
  return out;
}

// Replaces the child's entry with its new largest one, then places the new siblings right after
// it. The change climbs further only when this node's own largest entry may have changed or the
// node must split.
void CdxTree::fixParent(std::vector<Step>& path, size_t level, std::string_view maxKey, uint32_t maxRec,
                        std::vector<NewChild> added) {
  CdxNode p = *path[level].node;
  size_t i = path[level].idx;
  // Taken before the insertions, which raise the count and would hide that the last child was the
  // one changed.
  bool lastTouched = i + 1 == p.count();
  if (added.empty() && std::memcmp(p.keyBytes(i), maxKey.data(), size_t(keyLength_)) == 0 && p.recnos[i] == maxRec)
    return;  // nothing above changes
  setEntry(p, i, maxKey, maxRec);
  for (size_t k = 0; k < added.size(); ++k) insertEntry(p, i + 1 + k, added[k].key, added[k].recno, added[k].offset);
  if (p.count() <= interiorCapacity(keyLength_)) {
    stage(p);
    if (lastTouched && level > 0) fixParent(path, level - 1, p.key(p.count() - 1), p.recnos.back(), {});
    return;
  }
  // No separate climb is needed here, because splitUp passes on the new largest entry along with
  // the pieces.
  splitUp(path, level, p);
}

void CdxTree::splitUp(std::vector<Step>& path, size_t level, CdxNode& n) {
  // Must be read before splitNode, which clears the root mark on n.
  bool wasRoot = n.root();
  std::vector<CdxNode> pieces = splitNode(n);
  stage(n);
  std::vector<NewChild> up;
  for (CdxNode& q : pieces) {
    stage(q);
    up.push_back({std::string(q.key(q.count() - 1)), q.recnos.back(), q.offset});
  }
  if (wasRoot) {
    // The tree grows at the top, so all leaves stay at the same depth. The old root page becomes
    // the first child, and the header is pointed to the new root once that is staged.
    CdxNode root;
    root.keyLength = keyLength_;
    root.attr = kAttrRoot;
    root.offset = store_.allocPage();
    insertEntry(root, 0, n.key(n.count() - 1), n.recnos.back(), n.offset);
    for (size_t k = 0; k < up.size(); ++k) insertEntry(root, k + 1, up[k].key, up[k].recno, up[k].offset);
    stage(root);
    setRoot(root.offset);
    return;
  }
  fixParent(path, level - 1, n.key(n.count() - 1), n.recnos.back(), std::move(up));
}

void CdxTree::placeLeaf(std::vector<Step>& path, CdxNode& n, bool maxChanged) {
  LeafLayout l = chooseLeafLayout(keyLength_, maxRecno(n));
  // Fit is measured in encoded bytes, not entries, so the same number of entries may fit in one
  // leaf and overflow another.
  if (leafBytes(n, pad_, l) <= kLeafPool) {
    stage(n);
    if (maxChanged && n.count() > 0 && path.size() > 1)
      fixParent(path, path.size() - 2, n.key(n.count() - 1), n.recnos.back(), {});
    return;
  }
  splitUp(path, path.size() - 1, n);
}

void CdxTree::insert(std::string_view key, uint32_t recno) {
  auto path = descend(key, recno);
  CdxNode n = *path.back().node;
  size_t idx = path.back().idx;
  // The same key and record number are stored only once; a repeated insert changes nothing.
  if (idx < n.count() && compare(n, idx, key, recno) == 0) return;
  // Past the last entry means a new largest one, which the parent has to learn.
  bool newMax = idx == n.count();
  insertEntry(n, idx, key, recno);
  placeLeaf(path, n, newMax);
}

// Called once the child at path[level].idx has been freed. A node left without children is
// unlinked and freed as well, and the removal goes on one level up.
void CdxTree::removeFromParent(std::vector<Step>& path, size_t level) {
  CdxNode p = *path[level].node;
  size_t i = path[level].idx;
  eraseEntry(p, i);
  if (p.count() > 0) {
    stage(p);
    // After the erase, i equals the count only if the last child was removed, so this node's
    // largest entry fell.
    if (i == p.count() && level > 0) fixParent(path, level - 1, p.key(p.count() - 1), p.recnos.back(), {});
    return;
  }
  // The page is turned into a leaf in place, so the root offset in the header stays right.
  if (level == 0) {  // the root lost its last child: the tag is empty again
    p.attr = kAttrRoot | kAttrLeaf;
    p.children.clear();
    p.left = p.right = kCdxNone;
    stage(p);
    return;
  }
  relinkRight(p.left, p.right);
  relinkLeft(p.right, p.left);
  store_.freePage(p.offset);
  removeFromParent(path, level - 1);
}

bool CdxTree::erase(std::string_view key, uint32_t recno) {
  auto path = descend(key, recno);
  CdxNode n = *path.back().node;
  size_t idx = path.back().idx;
  if (idx >= n.count() || compare(n, idx, key, recno) != 0) return false;
  bool wasMax = idx + 1 == n.count();
  eraseEntry(n, idx);
  // A leaf that is also the root stays even when empty, since the tag needs a page to start from.
  if (n.count() > 0 || path.size() == 1) {
    // A removal can still lengthen the next entry (its shared prefix shrinks), so the page may
    // have to split.
    placeLeaf(path, n, wasMax);
    return true;
  }
  // The siblings are joined around the page before it is freed, so leaf walks no longer reach it.
  relinkRight(n.left, n.right);
  relinkLeft(n.right, n.left);
  store_.freePage(n.offset);
  removeFromParent(path, path.size() - 2);
  return true;
}

// ---------------------------------------------------------------------------------------------

bool CdxWalker::settle(const CdxTree::Pos& p) {
  pos_ = p;
  return settleHere();
}

bool CdxWalker::settleHere() {
  // step() compares this number with the store's to decide whether the held leaf can still be
  // used.
  generation_ = tree_->store().generation();
  valid_ = pos_.valid();
  if (valid_) recno_ = pos_.leaf->recnos[pos_.idx];
  return valid_;
}

bool CdxWalker::edge(bool atStart) {
  return tree_->store().read([&] { return settle(atStart ? tree_->first() : tree_->last()); });
}

bool CdxWalker::first() { return edge(!descending_); }
bool CdxWalker::last() { return edge(descending_); }

bool CdxWalker::step(bool forward) {
  if (!valid_) return false;
  return tree_->store().read([&] {
    if (generation_ == tree_->store().generation()) {
      // Within the leaf it stands on: no page to read, no share of one to take.
      if (forward ? pos_.idx + 1 < pos_.leaf->count() : pos_.idx > 0) {
        pos_.idx = forward ? pos_.idx + 1 : pos_.idx - 1;
        recno_ = pos_.leaf->recnos[pos_.idx];
        return true;
      }
      CdxTree::Pos p = pos_;  // a throw from the next page's read leaves the walker where it was
      if (forward) tree_->next(p);
      else tree_->prev(p);
      return settle(p);
    }
    // The file changed: find this entry again (its key from the page it was read from), or the
    // one that took its place.
    const std::string key(pos_.leaf->key(pos_.idx));
    CdxTree::Pos p = tree_->lowerBound(key, recno_);
    bool same = p.valid() && p.leaf->key(p.idx) == std::string_view(key) && p.leaf->recnos[p.idx] == recno_;
    if (!same) {
      // The entry is gone and p already stands on its successor. With 3, 5, 8 and 5 removed, p is
      // at 8: a forward move stops there, a backward one goes on to 3.
      if (forward) return settle(p);
      if (!p.leaf) p = tree_->last();
      else tree_->prev(p);
      return settle(p);
    }
    if (forward) tree_->next(p);
    else tree_->prev(p);
    return settle(p);
  });
}

bool CdxWalker::next() { return step(!descending_); }
bool CdxWalker::prev() { return step(descending_); }

bool CdxWalker::seek(std::string_view key) {
  // The key is cut or padded to the tag's length, as the comparisons read exactly that many bytes:
  // "abc" with length 5 and a space as pad becomes "abc  ".
  std::string k(key.substr(0, size_t(tree_->keyLength())));
  k.resize(size_t(tree_->keyLength()), char(tree_->pad()));
  return tree_->store().read([&] {
    if (!descending_) {
      settle(tree_->lowerBound(k, 0));
    } else {
      // The first entry in descending order not after the key: the last one <= key in the tree.
      CdxTree::Pos p = tree_->lowerBound(k, 0xFFFFFFFFu);
      // The highest record number puts p behind the key's entries, so one step back gives the last
      // of them. With B(4), B(9), C(2), a seek for B finds C(2) and steps back to B(9).
      if (!p.leaf) p = tree_->last();
      else tree_->prev(p);
      settle(p);
    }
    // False still leaves the walker on the nearest entry in its direction, if there is one.
    return valid_ && pos_.leaf->key(pos_.idx) == std::string_view(k);
  });
}

bool CdxWalker::seekRecord(uint32_t recno, const RecordSource& rec) {
  // A record the tag does not include has no entry, so its key is not even built.
  if (!keys_->includes(rec)) {
    valid_ = false;
    return false;
  }
  std::string k = keys_->key(rec);
  return tree_->store().read([&] {
    CdxTree::Pos p = tree_->lowerBound(k, recno);
    if (p.valid() && p.leaf->recnos[p.idx] == recno && p.leaf->key(p.idx) == std::string_view(k)) return settle(p);
    valid_ = false;
    return false;
  });
}

}  // namespace xbase

namespace xbase {

// The directory is itself a tree, with its header at offset 0, names as 10-byte keys padded with
// spaces, and header offsets in place of record numbers.
std::vector<CdxTagEntry> readTagDirectory(const std::shared_ptr<CdxStore>& store) {
  CdxTree dir(store, 0, 10, ' ');
  const CdxTagHeader& top = store->tagHeader(0);
  if (top.keyLength != 10)
    throw XbaseError(ErrorCode::Corrupt, "The index " + store->path() + " has no valid tag directory.");
  std::vector<CdxTagEntry> out;
  CdxTree::Pos p = dir.first();
  for (; p.valid(); dir.next(p)) {
    CdxTagEntry e;
    e.name = rtrim(p.leaf->key(p.idx));
    e.headerOffset = p.leaf->recnos[p.idx];
    // A header must start on a page boundary and lie beyond the directory's own. The size limit
    // also ends a walk whose leaf links loop.
    if (e.headerOffset % kCdxPage != 0 || e.headerOffset < kCdxHeader || out.size() > 4096)
      throw XbaseError(ErrorCode::Corrupt, "The index " + store->path() + " has a damaged tag directory.");
    e.header = store->tagHeader(e.headerOffset);
    out.push_back(std::move(e));
  }
  // The walk yields the tags by name, so they are sorted again by where their headers lie.
  std::sort(out.begin(), out.end(), [](const CdxTagEntry& a, const CdxTagEntry& b) { return a.headerOffset < b.headerOffset; });
  return out;
}

}  // namespace xbase
