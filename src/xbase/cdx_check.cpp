#include "xbase/cdx_check.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>

#include "xbase/cdx_build.h"
#include "xbase/cdx_journal.h"
#include "xbase/cdx_store.h"
#include "xbase/cdx_tag.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"

namespace xbase {
namespace {

constexpr size_t kMaxReports = 20;  // per tag, so a ruined tag does not bury the others

struct Entry {
  std::string key;
  uint32_t recno;
};

class Checker {
 public:
  Checker(FileHandle& f, std::vector<std::string>& out) : f_(f), out_(out), size_(f.size()) {}

  // Walks one tree; returns its leaf entries in tree order. `label` names it in messages.
  bool walkTree(const std::string& label, uint32_t root, int keyLength, uint8_t pad, std::vector<Entry>& entries) {
    label_ = label;
    reports_ = 0;
    levels_.clear();
    keyLength_ = keyLength;
    pad_ = pad;
    leafDepth_ = -1;
    bool ok = visit(root, 0, true, entries);
    // Sibling links, level by level.
    for (auto& [depth, pages] : levels_) {
      for (size_t i = 0; i < pages.size(); ++i) {
        uint32_t wantLeft = i ? pages[i - 1].offset : kCdxNone;
        uint32_t wantRight = i + 1 < pages.size() ? pages[i + 1].offset : kCdxNone;
        if (pages[i].left != wantLeft || pages[i].right != wantRight) {
          report("the sibling links of the page at byte " + std::to_string(pages[i].offset) + " are wrong");
          ok = false;
        }
      }
    }
    for (size_t i = 1; i < entries.size(); ++i) {
      int c = entries[i - 1].key.compare(entries[i].key);
      if (c > 0 || (c == 0 && entries[i - 1].recno >= entries[i].recno)) {
        report("keys out of order at record " + std::to_string(entries[i].recno));
        ok = false;
      }
    }
    return ok;
  }

  void report(const std::string& what) {
    if (reports_++ < kMaxReports) out_.push_back(label_ + ": " + what + ".");
  }
  bool markPage(uint32_t off) { return visited_.insert(off).second; }

 private:
  struct PageRef {
    uint32_t offset, left, right;
  };

  // Returns false when the subtree is unusable; appends its entries. Checks the child's largest
  // entry against the parent's key through `entries`' last element.
  bool visit(uint32_t off, int depth, bool isRoot, std::vector<Entry>& entries) {
    if (depth > 32) {
      report("the tree is deeper than any index tree");
      return false;
    }
    if (off % kCdxPage != 0 || off < kCdxHeader || uint64_t(off) + kCdxPage > size_) {
      report("a pointer to byte " + std::to_string(off) + " leads to no page");
      return false;
    }
    if (!visited_.insert(off).second) {
      report("the page at byte " + std::to_string(off) + " is reached twice");
      return false;
    }
    uint8_t buf[kCdxPage];
    readExact(f_, off, buf, kCdxPage, "an index page");
    CdxNode n;
    try {
      decodeNode(buf, off, keyLength_, pad_, n);
    } catch (const XbaseError& e) {
      report(e.what());
      return false;
    }
    if (n.root() != isRoot) report("the page at byte " + std::to_string(off) + " has a wrong root mark");
    levels_[depth].push_back({off, n.left, n.right});
    if (n.leaf()) {
      if (leafDepth_ < 0) leafDepth_ = depth;
      else if (leafDepth_ != depth) report("leaves lie at different depths");
      if (n.count() == 0 && !isRoot) report("the leaf at byte " + std::to_string(off) + " is empty");
      for (size_t i = 0; i < n.count(); ++i) entries.push_back({std::string(n.key(i)), n.recnos[i]});
      return true;
    }
    if (n.count() == 0) {
      report("the interior page at byte " + std::to_string(off) + " is empty");
      return false;
    }
    bool ok = true;
    for (size_t i = 0; i < n.count(); ++i) {
      size_t before = entries.size();
      if (!visit(n.children[i], depth + 1, false, entries)) {
        ok = false;
        continue;
      }
      if (entries.size() == before) continue;
      const Entry& last = entries.back();
      if (last.key != n.key(i) || last.recno != n.recnos[i])
        report("the key of the interior page at byte " + std::to_string(off) +
               " is not the largest key of its child at byte " + std::to_string(n.children[i]));
    }
    return ok;
  }

  FileHandle& f_;
  std::vector<std::string>& out_;
  uint64_t size_;
  std::set<uint32_t> visited_;
  std::map<int, std::vector<PageRef>> levels_;
  std::string label_;
  size_t reports_ = 0;
  int keyLength_ = 0;
  uint8_t pad_ = ' ';
  int leafDepth_ = -1;
};

std::string cdxPathFor(const std::string& dbfPath) {
  std::filesystem::path p(dbfPath);
  std::string stem = p.stem().string();
  std::string folder = p.parent_path().string();
  if (folder.empty()) folder = ".";
  return findFileNoCase(folder, stem + ".cdx");
}

// A scan over the records of a table read straight from its file, so a damaged index never
// stands in the way. Memo text is not read (no tag of the catalogue keys a memo).
struct DirectTable {
  std::unique_ptr<FileHandle> f;
  DbfHeader h;
  uint32_t count = 0;
  RecordScan scan() {
    return [this](const RecordVisitor& v) {
      std::string buf;
      const uint32_t chunk = 4096;
      for (uint32_t r = 1; r <= count; r += chunk) {
        uint32_t n = std::min(chunk, count - r + 1);
        buf.resize(size_t(n) * h.recordLength);
        size_t got = f->readAt(h.recordOffset(r), buf.data(), buf.size());
        uint32_t whole = uint32_t(got / h.recordLength);
        for (uint32_t i = 0; i < whole; ++i) {
          BufferRecord rec(h.schema, reinterpret_cast<const uint8_t*>(buf.data()) + size_t(i) * h.recordLength,
                           codePageFromMark(h.codePageMark), r + i);
          v(r + i, rec);
        }
        if (whole < n) return;
      }
    };
  }
};

DirectTable openDirect(const std::string& dbfPath) {
  DirectTable t;
  t.f = openFile(dbfPath, OpenMode::ReadOnly);
  t.h = readDbfHeader(*t.f, std::filesystem::path(dbfPath).filename().string());
  uint64_t size = t.f->size();
  uint64_t fit = size > t.h.headerLength ? (size - t.h.headerLength) / std::max<uint16_t>(t.h.recordLength, 1) : 0;
  t.count = uint32_t(std::min<uint64_t>(t.h.recordCount, fit));
  return t;
}

}  // namespace

std::vector<std::string> checkIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                        const RecordScan& scan, uint32_t recordCount,
                                        std::vector<std::string>* leftovers) {
  (void)cp;  // the records carry their code page for UPPER()
  std::vector<std::string> out;
  std::string name = std::filesystem::path(cdxPath).filename().string();
  std::unique_ptr<FileHandle> raw;
  std::unique_ptr<JournaledFile> journaled;
  std::set<uint32_t> unsettled;  // records whose keys the next writer's mend sets
  try {
    raw = openFile(cdxPath, OpenMode::ReadOnly);
    if (std::optional<CdxJournal> j = pendingJournal(*raw)) {
      for (const CdxIntent& i : decodeIntents(j->intents)) unsettled.insert(i.recno);
      journaled = std::make_unique<JournaledFile>(*raw, std::move(*j));
      if (leftovers) leftovers->push_back("index " + name + ": an update left by an interrupted save, mended by the next writer");
    }
  } catch (const XbaseError& e) {
    return {name + ": " + e.what()};
  }
  FileHandle* f = journaled ? static_cast<FileHandle*>(journaled.get()) : raw.get();
  uint64_t size = f->size();
  if (size < kCdxHeader + kCdxPage) return {name + ": the file is too short to be an index."};
  if (size % kCdxPage != 0) out.push_back(name + ": the file length is not a whole number of pages.");
  uint8_t hb[kCdxHeader];
  readExact(*f, 0, hb, kCdxHeader, "the index header");
  CdxTagHeader top;
  try {
    top = decodeTagHeader(hb);
  } catch (const XbaseError& e) {
    return {name + ": " + e.what()};
  }
  if (top.keyLength != 10) return {name + ": the tag directory is damaged (key length " + std::to_string(top.keyLength) + ")."};
  Checker ck(*f, out);
  std::vector<Entry> dir;
  if (!ck.walkTree(name + " tag directory", top.root, 10, ' ', dir)) return out;

  // Each tag's tree against the records.
  struct TagCheck {
    std::string name;
    CdxTagHeader header;
    std::unique_ptr<KeyBuilder> keys;
    std::vector<Entry> entries;
  };
  std::vector<TagCheck> tags;
  for (const Entry& d : dir) {
    TagCheck t;
    t.name = rtrim(d.key);
    std::string label = name + " tag " + t.name;
    uint32_t at = d.recno;
    if (at % kCdxPage != 0 || at < kCdxHeader || uint64_t(at) + kCdxHeader > size || !ck.markPage(at) ||
        !ck.markPage(at + kCdxPage)) {
      out.push_back(label + ": its header at byte " + std::to_string(at) + " is not a free place in the file.");
      continue;
    }
    readExact(*f, at, hb, kCdxHeader, "an index tag header");
    try {
      t.header = decodeTagHeader(hb);
      t.keys = std::make_unique<KeyBuilder>(t.header.keyExpr, t.header.forExpr, schema);
    } catch (const XbaseError& e) {
      out.push_back(label + ": " + e.what());
      continue;
    }
    if (t.keys->length() != t.header.keyLength) {
      out.push_back(label + ": the key length in its header does not match its key expression.");
      continue;
    }
    if (!ck.walkTree(label, t.header.root, t.keys->length(), t.keys->pad(), t.entries)) continue;
    tags.push_back(std::move(t));
  }

  // One pass over the records for all tags.
  std::vector<std::unordered_map<uint32_t, size_t>> where(tags.size());
  for (size_t i = 0; i < tags.size(); ++i) {
    where[i].reserve(tags[i].entries.size());
    for (size_t k = 0; k < tags[i].entries.size(); ++k) {
      uint32_t r = tags[i].entries[k].recno;
      std::string label = name + " tag " + tags[i].name;
      if (unsettled.count(r)) continue;
      if (r == 0 || r > recordCount) out.push_back(label + ": it lists record " + std::to_string(r) + ", which the table does not hold.");
      else if (!where[i].emplace(r, k).second && !(tags[i].header.options & kOptUnique))
        out.push_back(label + ": record " + std::to_string(r) + " has more than one key.");
    }
  }
  std::vector<size_t> reports(tags.size(), 0);
  auto say = [&](size_t i, const std::string& what) {
    if (reports[i]++ < kMaxReports) out.push_back(name + " tag " + tags[i].name + ": " + what + ".");
  };
  std::vector<std::set<std::string>> uniqueKeys(tags.size());
  std::string key;
  scan([&](uint32_t recno, const RecordSource& rec) {
    if (unsettled.count(recno)) return;
    for (size_t i = 0; i < tags.size(); ++i) {
      const KeyBuilder& kb = *tags[i].keys;
      bool in = kb.includes(rec);
      auto it = where[i].find(recno);
      bool unique = tags[i].header.options & kOptUnique;
      if (in) key = kb.key(rec);
      if (unique) {
        if (in) uniqueKeys[i].insert(key);
        if (it != where[i].end() && (!in || tags[i].entries[it->second].key != key))
          say(i, "the key of record " + std::to_string(recno) + " differs from its expression on the record");
        continue;
      }
      if (!in) {
        if (it != where[i].end()) say(i, "record " + std::to_string(recno) + " is listed but does not meet the condition");
        continue;
      }
      if (it == where[i].end()) {
        say(i, "record " + std::to_string(recno) + " has no key");
        continue;
      }
      if (tags[i].entries[it->second].key != key)
        say(i, "the key of record " + std::to_string(recno) + " differs from its expression on the record");
    }
  });
  for (size_t i = 0; i < tags.size(); ++i)
    if ((tags[i].header.options & kOptUnique) && unsettled.empty() && uniqueKeys[i].size() != where[i].size())
      say(i, "it does not hold exactly one record for each distinct key");

  // The free-page list: pages no tree uses, no loops.
  uint32_t free = top.freeList;
  size_t hops = 0;
  while (free != 0 && free != kCdxNone) {
    if (free % kCdxPage != 0 || free < kCdxHeader || uint64_t(free) + kCdxPage > size || ++hops > size / kCdxPage) {
      out.push_back(name + ": the free-page list leads to byte " + std::to_string(free) + ", which is no page.");
      break;
    }
    if (!ck.markPage(free)) {
      out.push_back(name + ": the page at byte " + std::to_string(free) + " is both free and in use.");
      break;
    }
    uint8_t b[4];
    readExact(*f, free, b, 4, "the index free list");
    free = getLe32(b);
  }
  return out;
}

std::vector<std::string> checkIndex(const std::string& dbfPath, std::vector<std::string>* leftovers) {
  std::string name = std::filesystem::path(dbfPath).filename().string();
  DirectTable t;
  try {
    t = openDirect(dbfPath);
  } catch (const XbaseError& e) {
    return {name + ": " + e.what()};
  }
  std::string cdx = cdxPathFor(dbfPath);
  if (cdx.empty()) {
    if (t.h.hasStructuralIndex()) return {name + ": the table is marked as indexed but its index file is missing."};
    return {};
  }
  if (!t.h.hasStructuralIndex()) return {};  // an index file the table does not use
  return checkIndexFile(cdx, t.h.schema, codePageFromMark(t.h.codePageMark), t.scan(), t.count, leftovers);
}

void repairIndex(const std::string& dbfPath) {
  DirectTable t = openDirect(dbfPath);
  std::string cdx = cdxPathFor(dbfPath);
  if (cdx.empty())
    throw XbaseError(ErrorCode::NotFound, "The index of " + dbfPath + " is missing; its tags are unknown. Run the index rebuild.");
  try {
    (void)pendingJournal(*openFile(cdx, OpenMode::ReadOnly));
  } catch (const XbaseError&) {
    // A mark whose journal was lost (a power failure, not a kill): the rebuild replaces every
    // page, and the tag definitions are read from the pages as they lie.
    uint8_t none[kJournalMarkSize] = {};
    openFile(cdx, OpenMode::ReadWrite)->writeAt(kJournalMarkAt, none, sizeof none);
  }
  std::vector<TagDef> defs;
  {
    auto store = std::make_shared<CdxStore>(openFile(cdx, OpenMode::ReadOnly), true);
    std::vector<CdxTagEntry> dir;
    try {
      dir = store->read([&] { return readTagDirectory(store); });
    } catch (const XbaseError& e) {
      throw XbaseError(ErrorCode::Corrupt, "The tag definitions of " + cdx + " cannot be read (" + e.what() +
                                               "). Run the index rebuild.");
    }
    for (const CdxTagEntry& e : dir) {
      TagDef d;
      d.name = e.name;
      d.keyExpr = e.header.keyExpr;
      d.forExpr = e.header.forExpr;
      d.descending = e.header.descending;
      d.unique = e.header.options & kOptUnique;
      defs.push_back(d);
    }
  }
  buildIndexFile(cdx, t.h.schema, codePageFromMark(t.h.codePageMark), defs, t.scan());
}

}  // namespace xbase
