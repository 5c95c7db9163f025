// The 512-byte pages and 1024-byte tag headers of a compound index, decoded and encoded. Leaf
// pages hold compressed keys (duplicate and trailing byte counts, record numbers in bit widths
// that each page declares); interior pages hold full keys with big-endian record and child.
// Decoding checks every count and offset against the page, so a damaged file gives Corrupt.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace xbase {

constexpr uint32_t kCdxPage = 512;
constexpr uint32_t kCdxHeader = 1024;
constexpr uint32_t kCdxNone = 0xFFFFFFFF;  // no sibling
constexpr uint16_t kAttrRoot = 1;
constexpr uint16_t kAttrLeaf = 2;

// Tag-header options.
constexpr uint8_t kOptUnique = 0x01;
constexpr uint8_t kOptFor = 0x08;
constexpr uint8_t kOptCompact = 0x20;
constexpr uint8_t kOptCompound = 0x40;
constexpr uint8_t kOptStructural = 0x80;

struct CdxTagHeader {
  uint32_t root = 0;
  uint32_t freeList = 0;
  uint32_t counter = 0;  // change counter
  uint16_t keyLength = 0;
  uint8_t options = kOptCompact | kOptCompound;
  uint8_t signature = 1;
  bool descending = false;
  std::string keyExpr;
  std::string forExpr;
};

// Throws Corrupt when the header's lengths do not fit its 1024 bytes.
CdxTagHeader decodeTagHeader(const uint8_t* p);
void encodeTagHeader(const CdxTagHeader& h, uint8_t* p);  // p: 1024 bytes

struct LeafLayout {
  int recBits = 16, dupBits = 4, trailBits = 4, bytesPerEntry = 3;
  // Let the duplicate count reach into the previous key's pad, as some engines write: only to
  // rewrite such a page when it would not fit otherwise.
  bool dupIntoPad = false;
};
// Widths for a key length and the largest record number the page must hold.
LeafLayout chooseLeafLayout(int keyLength, uint32_t maxRecno);

// One page, decoded: keys are stored whole, keyLength bytes each, one after the other.
struct CdxNode {
  uint32_t offset = 0;
  uint16_t attr = kAttrLeaf;
  uint32_t left = kCdxNone, right = kCdxNone;
  int keyLength = 0;
  std::string keys;
  std::vector<uint32_t> recnos;
  std::vector<uint32_t> children;  // interior pages only
  // Where each child was last found in the reading open's page cache: a hint that saves the
  // lookup by offset, checked before it is used, so any value is safe.
  mutable std::vector<uint32_t> childSlots;

  bool leaf() const { return attr & kAttrLeaf; }
  bool root() const { return attr & kAttrRoot; }
  size_t count() const { return recnos.size(); }
  std::string_view key(size_t i) const {
    return std::string_view(keys).substr(i * size_t(keyLength), size_t(keyLength));
  }
  const uint8_t* keyBytes(size_t i) const {
    return reinterpret_cast<const uint8_t*>(keys.data()) + i * size_t(keyLength);
  }
};

// Decodes a page; `pad` rebuilds the trailing bytes of leaf keys (' ' for text keys, 0 else).
// Throws Corrupt naming the page offset when counts or sizes do not fit.
void decodeNode(const uint8_t* page, uint32_t offset, int keyLength, uint8_t pad, CdxNode& out);

// Interior capacity: entries of key length + 8 bytes after the 12-byte page head.
inline size_t interiorCapacity(int keyLength) { return (kCdxPage - 12) / size_t(keyLength + 8); }

// Leaf encoding. The duplicate count never reaches into the previous key's trailing pad, so
// readers that rebuild the pad as zero bytes still see the right keys.
size_t leafEntryBytes(const uint8_t* prev, const uint8_t* key, int keyLength, uint8_t pad,
                      const LeafLayout& layout, int* dup = nullptr, int* trail = nullptr);
// Bytes the node's entries need in the 488-byte pool with this layout.
size_t leafBytes(const CdxNode& n, uint8_t pad, const LeafLayout& layout);
constexpr size_t kLeafPool = kCdxPage - 24;
// Writes a leaf page; false (page untouched) when the entries do not fit even with the
// duplicate count reaching into the pad.
bool encodeLeaf(const CdxNode& n, uint8_t pad, const LeafLayout& layout, uint8_t* page);
// Packs as many of the given entries as fit into one leaf page; returns how many it took.
size_t packLeaf(const uint8_t* keys, const uint32_t* recnos, size_t n, int keyLength, uint8_t pad,
                const LeafLayout& layout, uint16_t attr, uint8_t* page);
void encodeInterior(const CdxNode& n, uint8_t* page);

// Little-endian page-head helpers shared by the builder and the checker.
inline uint32_t getLe32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
inline uint16_t getLe16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline void putLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
inline void putLe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
inline uint32_t getBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }
inline void putBe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

}  // namespace xbase
