/*
 * Translates index pages and tag headers between their bytes in the file and the decoded structs.
 * A leaf page fills from both ends: fixed-width entries grow up from byte 24, key fragments grow
 * down from byte 512, and the page is full when the two meet. Packing measures each key against
 * the one before it, then writes its entry and fragment; decoding walks the entries in the same
 * order, because a key is rebuilt from its predecessor. No state is kept between calls, so the
 * caller must give both directions the same key length and pad byte.
 */
#include "xbase/cdx_page.h"

#include <cstring>

#include "xbase/error.h"

namespace xbase {
namespace {

[[noreturn]] void corrupt(uint32_t offset, const std::string& what) {
  throw XbaseError(ErrorCode::Corrupt, "The index page at byte " + std::to_string(offset) + " is damaged (" + what + ").");
}

int bitsFor(uint32_t v) {
  int b = 0;
  while (v) {
    ++b;
    v >>= 1;
  }
  return b;
}

// Stops at the first zero byte, the stated length or the pool's end, whichever comes first, so a
// length that counts its terminator and one that does not give the same text.
std::string poolString(const uint8_t* pool, uint16_t off, uint16_t len) {
  if (len == 0 || off >= 512) return {};
  size_t end = std::min<size_t>(size_t(off) + len, 512);
  std::string s;
  for (size_t i = off; i < end && pool[i] != 0; ++i) s += char(pool[i]);
  return s;
}

// Both counts are taken for every key a leaf is packed with, so they compare eight bytes at a time.
size_t trailingPad(const uint8_t* key, int keyLength, uint8_t pad) {
  size_t len = size_t(keyLength), t = 0;
  const uint64_t pads = 0x0101010101010101ull * pad;
  while (t + 8 <= len) {
    uint64_t w;
    std::memcpy(&w, key + len - t - 8, 8);
    // For a key ending in "ab" and six spaces, `x` is zero in its top six bytes; its 49 leading
    // zero bits divide down to 6.
    if (uint64_t x = w ^ pads) return t + size_t(__builtin_clzll(x) / 8);  // little-endian: the last byte is the top one
    t += 8;
  }
  while (t < len && key[len - 1 - t] == pad) ++t;
  return t;
}

size_t commonPrefix(const uint8_t* a, const uint8_t* b, size_t limit) {
  size_t d = 0;
  while (d + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + d, 8);
    std::memcpy(&y, b + d, 8);
    if (x != y) return d + size_t(__builtin_ctzll(x ^ y) / 8);
    d += 8;
  }
  while (d < limit && a[d] == b[d]) ++d;
  return d;
}

void writeLeafHead(const CdxNode& n, uint16_t attr, uint16_t count, const LeafLayout& l, size_t used, uint8_t* page) {
  std::memset(page, 0, kCdxPage);
  putLe16(page, attr);
  putLe16(page + 2, count);
  putLe32(page + 4, n.left);
  putLe32(page + 8, n.right);
  putLe16(page + 12, uint16_t(kLeafPool - used));
  // `1u << 32` would be undefined, hence the separate case for full-width record numbers.
  putLe32(page + 14, l.recBits >= 32 ? 0xFFFFFFFFu : (1u << l.recBits) - 1);
  page[18] = uint8_t((1u << l.dupBits) - 1);
  page[19] = uint8_t((1u << l.trailBits) - 1);
  page[20] = uint8_t(l.recBits);
  page[21] = uint8_t(l.dupBits);
  page[22] = uint8_t(l.trailBits);
  page[23] = uint8_t(l.bytesPerEntry);
}

}  // namespace

CdxTagHeader decodeTagHeader(const uint8_t* p) {
  CdxTagHeader h;
  h.root = getLe32(p);
  h.freeList = getLe32(p + 4);
  h.counter = getBe32(p + 8);
  h.keyLength = getLe16(p + 12);
  h.options = p[14];
  h.signature = p[15];
  h.descending = getLe16(p + 502) != 0;
  uint16_t forOff = getLe16(p + 504), forLen = getLe16(p + 506);
  uint16_t keyOff = getLe16(p + 508), keyLen = getLe16(p + 510);
  if (size_t(forOff) + forLen > 512 || size_t(keyOff) + keyLen > 512)
    throw XbaseError(ErrorCode::Corrupt, "An index tag header is damaged (expression lengths).");
  h.keyExpr = poolString(p + 512, keyOff, keyLen);
  h.forExpr = poolString(p + 512, forOff, forLen);
  return h;
}

void encodeTagHeader(const CdxTagHeader& h, uint8_t* p) {
  if (h.keyExpr.size() + h.forExpr.size() + 2 > 512)
    throw XbaseError(ErrorCode::Invalid, "The key and condition of a tag are longer than 510 characters.");
  std::memset(p, 0, kCdxHeader);
  putLe32(p, h.root);
  putLe32(p + 4, h.freeList);
  putBe32(p + 8, h.counter);
  putLe16(p + 12, h.keyLength);
  p[14] = h.options;
  p[15] = h.signature;
  // Header and page sizes, as other engines write them.
  putLe16(p + 16, uint16_t(kCdxHeader));
  putLe16(p + 18, uint16_t(kCdxPage));
  putLe16(p + 502, h.descending ? 1 : 0);
  // Each length counts its closing zero. With the key "NAME" the condition starts at pool byte 5;
  // an empty condition still takes one byte and decodes to an empty string.
  uint16_t keyLen = uint16_t(h.keyExpr.size() + 1), forLen = uint16_t(h.forExpr.size() + 1);
  putLe16(p + 504, keyLen);  // the condition follows the key in the pool
  putLe16(p + 506, forLen);
  putLe16(p + 508, 0);
  putLe16(p + 510, keyLen);
  std::memcpy(p + 512, h.keyExpr.data(), h.keyExpr.size());
  std::memcpy(p + 512 + keyLen, h.forExpr.data(), h.forExpr.size());
}

LeafLayout chooseLeafLayout(int keyLength, uint32_t maxRecno) {
  LeafLayout l;
  l.dupBits = l.trailBits = std::max(1, bitsFor(uint32_t(keyLength)));
  int recNeed = std::max(1, bitsFor(maxRecno));
  // Takes the fewest bytes that leave the record number enough bits. Key length 10 gives each
  // count 4 bits, so 3 bytes leave 16: enough for record 1000, while record 70000 needs 17 and
  // gets 4 bytes with 24. Six bytes end the search, as even two 8-bit counts leave 32 bits there.
  for (int bytes = 3;; ++bytes) {
    int rec = bytes * 8 - l.dupBits - l.trailBits;
    if (rec >= recNeed || bytes == 6) {
      l.bytesPerEntry = bytes;
      l.recBits = std::min(rec, 32);
      return l;
    }
  }
}

void decodeNode(const uint8_t* page, uint32_t offset, int keyLength, uint8_t pad, CdxNode& out) {
  out.offset = offset;
  out.attr = getLe16(page);
  uint16_t n = getLe16(page + 2);
  out.left = getLe32(page + 4);
  out.right = getLe32(page + 8);
  out.keyLength = keyLength;
  out.recnos.resize(n);
  out.children.clear();
  out.keys.resize(size_t(n) * size_t(keyLength));
  if (out.attr > 3) corrupt(offset, "attributes");
  uint8_t* keys = reinterpret_cast<uint8_t*>(out.keys.data());
  if (!out.leaf()) {
    if (size_t(n) > interiorCapacity(keyLength)) corrupt(offset, "too many keys");
    out.children.resize(n);
    out.childSlots.assign(n, UINT32_MAX);
    for (size_t i = 0; i < n; ++i) {
      const uint8_t* e = page + 12 + i * size_t(keyLength + 8);
      std::memcpy(keys + i * size_t(keyLength), e, size_t(keyLength));
      out.recnos[i] = getBe32(e + keyLength);
      out.children[i] = getBe32(e + keyLength + 4);
      if (out.children[i] == 0 || out.children[i] % kCdxPage != 0) corrupt(offset, "child pointer");
    }
    return;
  }
  uint32_t recMask = getLe32(page + 14);
  uint32_t dupMask = page[18], trailMask = page[19];
  int recBits = page[20], dupBits = page[21];
  int bpe = page[23];
  // The count fields must start inside the entry's 64 bits, or the shifts below are undefined.
  if (bpe < 1 || bpe > 8 || recBits + dupBits + page[22] > bpe * 8 || recBits > 32 || recBits + dupBits >= 64)
    corrupt(offset, "entry widths");
  if (24 + size_t(n) * size_t(bpe) > kCdxPage) corrupt(offset, "too many keys");
  size_t end = kCdxPage;
  // `end` is the start of the lowest fragment taken so far and `floor` the end of the entry array;
  // no fragment may reach below the floor.
  size_t floor = 24 + size_t(n) * size_t(bpe);
  for (size_t i = 0; i < n; ++i) {
    uint64_t v = 0;
    const uint8_t* d = page + 24 + i * size_t(bpe);
    for (int b = bpe - 1; b >= 0; --b) v = v << 8 | d[b];
    uint32_t rec = uint32_t(v) & recMask;
    size_t dup = size_t((v >> recBits) & dupMask);
    size_t trail = size_t((v >> (recBits + dupBits)) & trailMask);
    // The first key has no predecessor, so a duplicate count there would copy from in front of the
    // buffer.
    if (dup + trail > size_t(keyLength) || (i == 0 && dup > 0)) corrupt(offset, "key counts");
    size_t frag = size_t(keyLength) - dup - trail;
    // Compared as a sum, because `end - frag` could wrap around in unsigned arithmetic.
    if (end < floor + frag) corrupt(offset, "key bytes overrun");
    end -= frag;
    uint8_t* k = keys + i * size_t(keyLength);
    // Take "ANNA" and "ANTON" padded with spaces to 10 bytes. The first has counts 0 and 6 and its
    // fragment at byte 508; the second copies "AN" from the key before, takes "TON" from byte 505
    // and fills 5 pad bytes.
    if (dup) std::memcpy(k, k - keyLength, dup);
    std::memcpy(k + dup, page + end, frag);
    std::memset(k + dup + frag, pad, trail);
    out.recnos[i] = rec;
  }
}

namespace {
// One entry's counts: the bytes it shares with the previous key (never into that key's trailing
// pad of prevPad bytes, unless the layout allows), and its own trailing pad left out. The key's
// whole trailing pad comes back too, to be the next entry's prevPad.
struct EntryCounts {
  size_t dup, trail, ownPad;
  size_t bytes(const LeafLayout& layout, size_t kl) const { return size_t(layout.bytesPerEntry) + kl - dup - trail; }
};
EntryCounts entryCounts(const uint8_t* prev, size_t prevPad, const uint8_t* key, int keyLength, uint8_t pad,
                        const LeafLayout& layout) {
  const size_t kl = size_t(keyLength);
  size_t ownPad = trailingPad(key, keyLength, pad);
  size_t dup = prev ? commonPrefix(prev, key, layout.dupIntoPad ? kl : kl - prevPad) : 0;
  // The two counts must not overlap. After "A B " the key "A   " shares 2 bytes and ends in 3
  // pads, so `trail` is cut to 2 and no fragment is left.
  return {dup, std::min(ownPad, kl - dup), ownPad};
}
}  // namespace

size_t leafEntryBytes(const uint8_t* prev, const uint8_t* key, int keyLength, uint8_t pad,
                      const LeafLayout& layout, int* dupOut, int* trailOut) {
  EntryCounts e = entryCounts(prev, prev ? trailingPad(prev, keyLength, pad) : 0, key, keyLength, pad, layout);
  if (dupOut) *dupOut = int(e.dup);
  if (trailOut) *trailOut = int(e.trail);
  return e.bytes(layout, size_t(keyLength));
}

size_t leafBytes(const CdxNode& n, uint8_t pad, const LeafLayout& layout) {
  size_t used = 0, prevPad = 0;
  for (size_t i = 0; i < n.count(); ++i) {
    EntryCounts e = entryCounts(i ? n.keyBytes(i - 1) : nullptr, prevPad, n.keyBytes(i), n.keyLength, pad, layout);
    used += e.bytes(layout, size_t(n.keyLength));
    // The whole pad is handed on, not `trail`, which may have been cut; too small a value would
    // let the next duplicate count reach into this key's pad.
    prevPad = e.ownPad;
  }
  return used;
}

size_t packLeaf(const uint8_t* keys, const uint32_t* recnos, size_t n, int keyLength, uint8_t pad,
                const LeafLayout& layout, uint16_t attr, uint8_t* page) {
  // First pass: how many fit, each entry's counts kept for the second.
  constexpr size_t kMaxEntries = kLeafPool / 3 + 1;  // an entry takes three bytes at least
  uint8_t dups[kMaxEntries], trails[kMaxEntries];
  const size_t kl = size_t(keyLength);
  size_t used = 0, take = 0, prevPad = 0;
  for (; take < n && take < kMaxEntries; ++take) {
    const uint8_t* k = keys + take * kl;
    EntryCounts e = entryCounts(take ? k - kl : nullptr, prevPad, k, keyLength, pad, layout);
    size_t c = e.bytes(layout, kl);
    // Stops at the first entry that does not fit, even if a later one would, since the page must
    // hold an unbroken run of keys.
    if (used + c > kLeafPool) break;
    used += c;
    dups[take] = uint8_t(e.dup);
    trails[take] = uint8_t(e.trail);
    prevPad = e.ownPad;
  }
  CdxNode head;
  writeLeafHead(head, attr, uint16_t(take), layout, used, page);
  size_t end = kCdxPage;
  for (size_t i = 0; i < take; ++i) {
    const uint8_t* k = keys + i * kl;
    // The record number must fit in recBits, or its upper bits would run into the duplicate count;
    // a layout chosen for the largest number on the page ensures that.
    uint64_t v = uint64_t(recnos[i]) | uint64_t(dups[i]) << layout.recBits |
                 uint64_t(trails[i]) << (layout.recBits + layout.dupBits);
    uint8_t* d = page + 24 + i * size_t(layout.bytesPerEntry);
    for (int b = 0; b < layout.bytesPerEntry; ++b) d[b] = uint8_t(v >> (8 * b));
    size_t frag = kl - dups[i] - trails[i];
    // No fragment position is stored, so this must go down the page in the order decodeNode does.
    end -= frag;
    std::memcpy(page + end, k + dups[i], frag);
  }
  return take;
}

bool encodeLeaf(const CdxNode& n, uint8_t pad, const LeafLayout& strict, uint8_t* page) {
  LeafLayout layout = strict;
  // After "A    " the key "A   B" shares 1 byte under the strict rule and stores 4; with the count
  // reaching into the pad it shares 4 and stores 1.
  if (leafBytes(n, pad, layout) > kLeafPool) {
    layout.dupIntoPad = true;
    if (leafBytes(n, pad, layout) > kLeafPool) return false;
  }
  uint8_t buf[kCdxPage];
  size_t took = packLeaf(n.keyBytes(0), n.recnos.data(), n.count(), n.keyLength, pad, layout, n.attr, buf);
  if (took != n.count()) return false;
  putLe32(buf + 4, n.left);
  putLe32(buf + 8, n.right);
  std::memcpy(page, buf, kCdxPage);
  return true;
}

// The count is not checked here: the caller must keep it within interiorCapacity, which for
// 10-byte keys is 500 / 18 = 27 entries.
void encodeInterior(const CdxNode& n, uint8_t* page) {
  std::memset(page, 0, kCdxPage);
  putLe16(page, n.attr);
  putLe16(page + 2, uint16_t(n.count()));
  putLe32(page + 4, n.left);
  putLe32(page + 8, n.right);
  for (size_t i = 0; i < n.count(); ++i) {
    uint8_t* e = page + 12 + i * size_t(n.keyLength + 8);
    std::memcpy(e, n.keyBytes(i), size_t(n.keyLength));
    putBe32(e + n.keyLength, n.recnos[i]);
    putBe32(e + n.keyLength + 4, n.children[i]);
  }
}

}  // namespace xbase
