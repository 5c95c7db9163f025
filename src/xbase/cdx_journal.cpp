/*
 * Turns an index update into one checksummed run of bytes and back, and reads an index with such
 * an update laid over it. pendingJournal() goes from the mark in the index header to the journal
 * file, where readJournal() accepts the bytes only if they are complete and match the mark's
 * checksum. Numbers are 32-bit little-endian and variable parts carry their length in front, which
 * lets Reader walk them in the order they were written. The intents stay encoded inside the
 * journal until decodeIntents() takes them apart.
 */
#include "xbase/cdx_journal.h"

#include <algorithm>
#include <cstring>

#include "xbase/cdx_page.h"
#include "xbase/error.h"

namespace xbase {
namespace {

constexpr char kMarkMagic[4] = {'C', 'W', 'J', 'M'};
constexpr char kJournalMagic[4] = {'C', 'W', 'J', '1'};

uint32_t checksumOf(std::string_view s) {
  uint32_t h = 2166136261u;
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  // Forcing the low bit makes hashes that differ only there, such as 6 and 7, count as equal.
  return h | 1;  // never 0, so a set mark always carries a checksum
}

void put32(std::string& out, uint32_t v) {
  uint8_t b[4];
  putLe32(b, v);
  out.append(reinterpret_cast<const char*>(b), 4);
}

// Each read checks what is left first, so a length that runs past the end throws Corrupt. It only
// views the bytes, which must outlive it.
struct Reader {
  std::string_view s;
  size_t at = 0;
  bool has(size_t n) const { return at + n <= s.size(); }
  uint32_t u32() {
    if (!has(4)) throw XbaseError(ErrorCode::Corrupt, "An index journal is cut short");
    uint32_t v = getLe32(reinterpret_cast<const uint8_t*>(s.data() + at));
    at += 4;
    return v;
  }
  std::string bytes(size_t n) {
    if (!has(n)) throw XbaseError(ErrorCode::Corrupt, "An index journal is cut short");
    std::string v(s.substr(at, n));
    at += n;
    return v;
  }
};

}  // namespace

CdxJournalMark decodeJournalMark(const uint8_t* p) {
  CdxJournalMark m;
  // Other bytes in this place mean no mark, not an error.
  if (std::memcmp(p, kMarkMagic, 4) != 0) return m;
  m.offset = getLe32(p + 4);
  m.length = getLe32(p + 8);
  m.checksum = getLe32(p + 12);
  return m;
}

void encodeJournalMark(const CdxJournalMark& m, uint8_t* p) {
  // Clearing first means that an unset mark is written as 16 zero bytes.
  std::memset(p, 0, kJournalMarkSize);
  if (!m.set()) return;
  std::memcpy(p, kMarkMagic, 4);
  putLe32(p + 4, m.offset);
  putLe32(p + 8, m.length);
  putLe32(p + 12, m.checksum);
}

void appendIntent(std::string& out, const CdxIntent& i) {
  put32(out, i.recno);
  // The tag number fills the low 16 bits, and bits 16 and 17 tell which keys follow. Tag 3 with
  // only a new key gives 3 + 131072 = 131075.
  put32(out, uint32_t(i.tag) | (i.oldKey ? 1u << 16 : 0) | (i.newKey ? 1u << 17 : 0));
  for (const auto* k : {&i.oldKey, &i.newKey}) {
    if (!*k) continue;
    put32(out, uint32_t((*k)->size()));
    out += **k;
  }
}

std::vector<CdxIntent> decodeIntents(std::string_view intents) {
  std::vector<CdxIntent> out;
  Reader r{intents};
  // Ends only exactly at the end of the bytes; a stray remainder makes the next read throw.
  while (r.has(1)) {
    CdxIntent i;
    i.recno = r.u32();
    uint32_t flags = r.u32();
    i.tag = uint16_t(flags);
    if (flags & 1u << 16) i.oldKey = r.bytes(r.u32());
    if (flags & 1u << 17) i.newKey = r.bytes(r.u32());
    out.push_back(std::move(i));
  }
  return out;
}

std::string CdxJournal::encode() const {
  std::string out(kJournalMagic, 4);
  put32(out, uint32_t(extents.size()));
  for (const auto& e : extents) {
    put32(out, e.offset);
    put32(out, uint32_t(e.bytes.size()));
    out += e.bytes;
  }
  put32(out, uint32_t(intents.size()));
  out += intents;
  return out;
}

uint64_t CdxJournal::end() const {
  uint64_t e = 0;
  for (const auto& x : extents) e = std::max<uint64_t>(e, uint64_t(x.offset) + x.bytes.size());
  return e;
}

// Reading 512 bytes at 768 from a file of 1000 gives 232. An extent at 1024 then leaves 24 bytes
// unknown, which are zeroed, and its own 256 bytes bring the result to 512.
size_t CdxJournal::readThrough(FileHandle& f, uint64_t offset, void* buf, size_t n) const {
  size_t got = f.readAt(offset, buf, n);
  auto* p = static_cast<char*>(buf);
  for (const auto& e : extents) {
    uint64_t b = std::max<uint64_t>(offset, e.offset), end = std::min<uint64_t>(offset + n, e.offset + e.bytes.size());
    if (b >= end) continue;
    if (b - offset > got) std::memset(p + got, 0, size_t(b - offset - got));  // a gap past the file's end
    std::memcpy(p + (b - offset), e.bytes.data() + (b - e.offset), size_t(end - b));
    // An extent that lies within what is already known must not shrink the count.
    got = std::max<size_t>(got, size_t(end - offset));
  }
  return got;
}

std::string journalPathFor(const std::string& cdxPath) { return cdxPath + ".journal"; }

std::optional<CdxJournal> readJournal(FileHandle& jf, const CdxJournalMark& mark) {
  std::string blob(mark.length, '\0');
  if (jf.readAt(mark.offset, blob.data(), blob.size()) != blob.size() || checksumOf(blob) != mark.checksum)
    return std::nullopt;
  // Past the checksum, contents that do not fit their own lengths throw Corrupt instead of giving
  // nullopt.
  Reader r{blob};
  if (r.bytes(4) != std::string_view(kJournalMagic, 4)) return std::nullopt;
  CdxJournal j;
  for (uint32_t n = r.u32(); n > 0; --n) {
    CdxJournal::Extent e;
    e.offset = r.u32();
    e.bytes = r.bytes(r.u32());
    j.extents.push_back(std::move(e));
  }
  j.intents = r.bytes(r.u32());
  return j;
}

uint32_t journalChecksum(std::string_view blob) { return checksumOf(blob); }

std::optional<CdxJournal> pendingJournal(FileHandle& index) {
  uint8_t m[kJournalMarkSize];
  if (index.readAt(kJournalMarkAt, m, sizeof m) != sizeof m) return std::nullopt;
  CdxJournalMark mark = decodeJournalMark(m);
  if (!mark.set()) return std::nullopt;
  std::optional<CdxJournal> j;
  // A journal file that cannot be opened and one that cannot be parsed both end in the single
  // error below.
  try {
    auto jf = openFile(journalPathFor(index.path()), OpenMode::ReadOnly);
    j = readJournal(*jf, mark);
  } catch (const XbaseError&) {
  }
  // With the mark set, the pages in place may be half written, so the index is not read without
  // its journal.
  if (!j)
    throw XbaseError(ErrorCode::Corrupt, "The index " + index.path() +
                                             " was left in the middle of an update and its journal is missing or damaged");
  return j;
}

}  // namespace xbase
