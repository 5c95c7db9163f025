#include "xbase/cdx_check.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <unordered_set>

#include "xbase/cdx_build.h"
#include "xbase/cdx_journal.h"
#include "xbase/cdx_store.h"
#include "xbase/cdx_tag.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"
#include "xbase/record_ranges.h"

namespace xbase {
namespace {

constexpr size_t kMaxReports = 20;  // per tag, so a ruined tag does not bury the others
// Keys of one tag computed at a time by one worker: records are taken in chunks that fit.
constexpr size_t kChunkBytes = 16u << 20;
constexpr unsigned kMaxWorkers = 8;

// Walks one tree: every page reached once, sibling links, keys in order, each interior key the
// largest under its child. Keeps the leaves' offsets in tree order, not their entries, and
// marks the records the tree lists.
class TreeWalk {
 public:
  // `unsettled`: records whose keys an interrupted save left for the next writer to set; not judged.
  TreeWalk(FileHandle& f, uint64_t size, std::string label, int keyLength, uint8_t pad, uint32_t recordCount,
           const std::set<uint32_t>* unsettled = nullptr)
      : listed_(recordCount + 1), f_(f), size_(size), label_(std::move(label)), keyLength_(keyLength), pad_(pad),
        unsettled_(unsettled) {}

  bool run(uint32_t root, bool unique) {
    unique_ = unique;
    bool ok = visit(root, 0, true);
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
    return ok && ordered_;
  }

  void report(const std::string& what) {
    if (reports_++ < kMaxReports) lines.push_back(label_ + ": " + what + ".");
  }

  std::vector<std::string> lines;        // structural problems
  std::vector<std::string> recordLines;  // records listed twice or beyond the table
  std::vector<uint32_t> leaves;          // in tree order
  std::vector<uint32_t> pages;           // every page of the tree
  std::vector<bool> listed_;             // by record number
  size_t entries = 0;

 private:
  struct PageRef {
    uint32_t offset, left, right;
  };

  void entry(std::string_view key, uint32_t recno) {
    if (entries > 0) {
      int c = std::memcmp(lastKey_.data(), key.data(), key.size());
      if (ordered_ && (c > 0 || (c == 0 && lastRecno_ >= recno))) {
        report("keys out of order at record " + std::to_string(recno));
        ordered_ = false;
      }
    }
    lastKey_.assign(key);
    lastRecno_ = recno;
    ++entries;
    if (unsettled_ && unsettled_->count(recno)) return;
    if (recno == 0 || recno >= listed_.size()) {
      recordLines.push_back(label_ + ": it lists record " + std::to_string(recno) + ", which the table does not hold.");
    } else if (listed_[recno]) {
      if (!unique_) recordLines.push_back(label_ + ": record " + std::to_string(recno) + " has more than one key.");
    } else {
      listed_[recno] = true;
    }
  }

  bool visit(uint32_t off, int depth, bool isRoot) {
    if (depth > 32) {
      report("the tree is deeper than any index tree");
      return false;
    }
    if (off % kCdxPage != 0 || off < kCdxHeader || uint64_t(off) + kCdxPage > size_) {
      report("a pointer to byte " + std::to_string(off) + " leads to no page");
      return false;
    }
    if (!seen_.insert(off).second) {
      report("the page at byte " + std::to_string(off) + " is reached twice");
      return false;
    }
    pages.push_back(off);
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
      leaves.push_back(off);
      for (size_t i = 0; i < n.count(); ++i) entry(n.key(i), n.recnos[i]);
      return true;
    }
    if (n.count() == 0) {
      report("the interior page at byte " + std::to_string(off) + " is empty");
      return false;
    }
    bool ok = true;
    for (size_t i = 0; i < n.count(); ++i) {
      size_t before = entries;
      if (!visit(n.children[i], depth + 1, false)) {
        ok = false;
        continue;
      }
      if (entries == before) continue;
      if (lastKey_ != n.key(i) || lastRecno_ != n.recnos[i])
        report("the key of the interior page at byte " + std::to_string(off) +
               " is not the largest key of its child at byte " + std::to_string(n.children[i]));
    }
    return ok;
  }

  FileHandle& f_;
  uint64_t size_;
  std::string label_;
  int keyLength_;
  uint8_t pad_;
  const std::set<uint32_t>* unsettled_;
  bool unique_ = false;
  bool ordered_ = true;
  size_t reports_ = 0;
  int leafDepth_ = -1;
  std::unordered_set<uint32_t> seen_;
  std::map<int, std::vector<PageRef>> levels_;
  std::string lastKey_;
  uint32_t lastRecno_ = 0;
};

// One tag's keys against its records, a chunk of records at a time: the chunk's keys are
// computed by record, and every entry of the tree for a record of the chunk is compared with
// its record's key. With the walk's proof that the tree is in order and lists no record twice,
// a tree whose entries all match and that misses no included record is exactly the sorted run
// of the records' keys. Each record that does not match is named once, in record order.
class KeyCheck {
 public:
  KeyCheck(FileHandle& f, const KeyBuilder& keys, const std::string& label, bool unique, const RecordRangeScan& scan,
           const std::set<uint32_t>& unsettled)
      : f_(f), keys_(keys), label_(label), unique_(unique), scan_(scan), kl_(size_t(keys.length())),
        unsettled_(unsettled) {}

  void run(const TreeWalk& tree, uint32_t recordCount, std::vector<std::string>& out) {
    // A unique tag holds one record per distinct key of the whole table: one chunk.
    uint32_t chunk = unique_ ? std::max<uint32_t>(recordCount, 1)
                             : uint32_t(std::max<size_t>(1024, kChunkBytes / (kl_ + 1)));
    chunk = std::min(chunk, std::max<uint32_t>(recordCount, 1));
    keys_buf_.resize(size_t(chunk) * kl_);
    for (uint32_t first = 1; first <= recordCount; first += chunk) {
      uint32_t last = uint32_t(std::min<uint64_t>(uint64_t(first) + chunk - 1, recordCount));
      checkChunk(tree, first, last, out);
    }
  }

 private:
  enum State : uint8_t { Excluded, Included, Matched, Unmet = 4, Wrong = 8 };

  void say(std::vector<std::string>& out, const std::string& what) {
    if (reports_++ < kMaxReports) out.push_back(label_ + ": " + what + ".");
  }

  uint8_t* keyAt(size_t i) { return reinterpret_cast<uint8_t*>(keys_buf_.data()) + i * kl_; }

  void checkChunk(const TreeWalk& tree, uint32_t first, uint32_t last, std::vector<std::string>& out) {
    size_t n = size_t(last - first + 1);
    state_.assign(n, Excluded);
    scan_(first, last, [&](uint32_t recno, const RecordSource& rec) {
      if (!keys_.includes(rec)) return;
      state_[recno - first] = Included;
      keys_.build(rec, keyAt(recno - first));
    });
    uint8_t page[kCdxPage];
    CdxNode node;
    for (uint32_t off : tree.leaves) {
      readExact(f_, off, page, kCdxPage, "an index page");
      decodeNode(page, off, keys_.length(), keys_.pad(), node);
      for (size_t e = 0; e < node.count(); ++e) {
        uint32_t r = node.recnos[e];
        if (r < first || r > last) continue;
        uint8_t& st = state_[r - first];
        if (!(st & (Included | Matched))) st |= Unmet;
        else if (std::memcmp(keyAt(r - first), node.keyBytes(e), kl_) == 0) st = uint8_t((st & ~Included) | Matched);
        else st |= Wrong;
      }
    }
    for (size_t i = 0; i < n; ++i) {
      uint8_t st = state_[i];
      if (unsettled_.count(uint32_t(first + i))) continue;
      std::string rec = std::to_string(first + i);
      if (st & Unmet) {
        say(out, unique_ ? "the key of record " + rec + " differs from its expression on the record"
                         : "record " + rec + " is listed but does not meet the condition");
      } else if (st & Wrong) {
        // A second, wrong entry of a matched record is the walk's "more than one key".
        if (unique_ || !(st & Matched)) say(out, "the key of record " + rec + " differs from its expression on the record");
      } else if ((st & Included) && !unique_) {
        say(out, "record " + rec + " has no key");
      }
    }
    if (unique_ && unsettled_.empty()) {
      std::vector<uint32_t> order;
      for (uint32_t i = 0; i < n; ++i)
        if (state_[i] & (Included | Matched)) order.push_back(i);
      std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return std::memcmp(keyAt(a), keyAt(b), kl_) < 0; });
      size_t distinct = 0;
      for (size_t i = 0; i < order.size(); ++i)
        distinct += i == 0 || std::memcmp(keyAt(order[i - 1]), keyAt(order[i]), kl_) != 0;
      size_t listed = 0;
      for (bool b : tree.listed_) listed += b;
      if (distinct != listed) say(out, "it does not hold exactly one record for each distinct key");
    }
  }

  FileHandle& f_;
  const KeyBuilder& keys_;
  std::string label_;
  bool unique_;
  const RecordRangeScan& scan_;
  size_t kl_;
  const std::set<uint32_t>& unsettled_;
  size_t reports_ = 0;
  std::string keys_buf_;
  std::vector<uint8_t> state_;
};

// Each entry of the tag directory a walk went through: the tag's name and where its header lies.
void forEachTagEntry(FileHandle& f, const TreeWalk& dir, const std::function<void(std::string, uint32_t)>& visit) {
  for (uint32_t leaf : dir.leaves) {
    uint8_t page[kCdxPage];
    readExact(f, leaf, page, kCdxPage, "an index page");
    CdxNode n;
    decodeNode(page, leaf, 10, ' ', n);
    for (size_t i = 0; i < n.count(); ++i) visit(rtrim(n.key(i)), n.recnos[i]);
  }
}

std::string cdxPathFor(const std::string& dbfPath) {
  std::filesystem::path p(dbfPath);
  std::string stem = p.stem().string();
  std::string folder = p.parent_path().string();
  if (folder.empty()) folder = ".";
  return findFileNoCase(folder, stem + ".cdx");
}

// A scan over the records of a table read straight from its file, so a damaged index never
// stands in the way. Memo text is not read (no tag of the catalogue keys a memo). Several
// threads may scan at once.
struct DirectTable {
  std::unique_ptr<FileHandle> f;
  DbfHeader h;
  uint32_t count = 0;
  RecordRangeScan rangeScan() { return fileRangeScan(*f, h, count); }
  RecordScan scan() { return RecordScan(rangeScan(), count); }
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

// Runs job(i) for i in [0, n) on up to `workers` threads; the first exception is rethrown.
void runParallel(size_t n, unsigned workers, const std::function<void(size_t)>& job) {
  std::atomic<size_t> next{0};
  std::vector<std::exception_ptr> errors(n);
  auto work = [&] {
    for (size_t i; (i = next++) < n;) {
      try {
        job(i);
      } catch (...) {
        errors[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned w = 1; w < std::min<size_t>(workers, n); ++w) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  for (auto& e : errors)
    if (e) std::rethrow_exception(e);
}

}  // namespace

std::vector<std::string> checkIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                        const RecordRangeScan& scan, uint32_t recordCount,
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
  TreeWalk dir(*f, size, name + " tag directory", 10, ' ', 0);
  bool dirOk = dir.run(top.root, true);
  out.insert(out.end(), dir.lines.begin(), dir.lines.end());
  if (!dirOk) return out;
  std::set<uint32_t> used(dir.pages.begin(), dir.pages.end());
  auto markPage = [&](uint32_t off) { return used.insert(off).second; };

  // The tag headers, in the directory's order.
  struct TagCheck {
    std::string name, label;
    CdxTagHeader header;
    std::unique_ptr<KeyBuilder> keys;
    std::vector<std::string> lines;
    std::vector<uint32_t> pages;
  };
  std::vector<TagCheck> tags;
  forEachTagEntry(*f, dir, [&](std::string tagName, uint32_t at) {
    TagCheck t;
    t.name = std::move(tagName);
    t.label = name + " tag " + t.name;
    if (at % kCdxPage != 0 || at < kCdxHeader || uint64_t(at) + kCdxHeader > size || !markPage(at) ||
        !markPage(at + kCdxPage)) {
      out.push_back(t.label + ": its header at byte " + std::to_string(at) + " is not a free place in the file.");
      return;
    }
    readExact(*f, at, hb, kCdxHeader, "an index tag header");
    try {
      t.header = decodeTagHeader(hb);
      t.keys = std::make_unique<KeyBuilder>(t.header.keyExpr, t.header.forExpr, schema);
    } catch (const XbaseError& e) {
      out.push_back(t.label + ": " + e.what());
      return;
    }
    if (t.keys->length() != t.header.keyLength) {
      out.push_back(t.label + ": the key length in its header does not match its key expression.");
      return;
    }
    tags.push_back(std::move(t));
  });

  // Each tag alone, on as many cores as are free: its tree, then its keys against the records.
  unsigned workers = std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxWorkers));
  runParallel(tags.size(), workers, [&](size_t i) {
    TagCheck& t = tags[i];
    bool unique = t.header.options & kOptUnique;
    TreeWalk tree(*f, size, t.label, t.keys->length(), t.keys->pad(), recordCount, &unsettled);
    bool ok = tree.run(t.header.root, unique);
    t.lines = std::move(tree.lines);
    t.pages = std::move(tree.pages);
    if (!ok) return;
    t.lines.insert(t.lines.end(), tree.recordLines.begin(), tree.recordLines.end());
    KeyCheck(*f, *t.keys, t.label, unique, scan, unsettled).run(tree, recordCount, t.lines);
  });
  for (TagCheck& t : tags) {
    for (uint32_t off : t.pages)
      if (!markPage(off)) out.push_back(t.label + ": the page at byte " + std::to_string(off) + " is reached twice.");
    out.insert(out.end(), t.lines.begin(), t.lines.end());
  }

  // The free-page list: pages no tree uses, no loops.
  uint32_t free = top.freeList;
  size_t hops = 0;
  while (free != 0 && free != kCdxNone) {
    if (free % kCdxPage != 0 || free < kCdxHeader || uint64_t(free) + kCdxPage > size || ++hops > size / kCdxPage) {
      out.push_back(name + ": the free-page list leads to byte " + std::to_string(free) + ", which is no page.");
      break;
    }
    if (!markPage(free)) {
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
  return checkIndexFile(cdx, t.h.schema, codePageFromMark(t.h.codePageMark), t.rangeScan(), t.count, leftovers);
}

std::vector<TagDef> readableTagDefs(const std::string& cdxPath, const TableSchema& schema,
                                    std::vector<std::string>* lost) {
  std::string name = std::filesystem::path(cdxPath).filename().string();
  auto damaged = [&](const std::string& why) {
    return XbaseError(ErrorCode::Corrupt, "The tag list of " + name + " cannot be read (" + why + ")");
  };
  std::unique_ptr<FileHandle> f = openFile(cdxPath, OpenMode::ReadOnly);
  uint64_t size = f->size();
  if (size < kCdxHeader + kCdxPage) throw damaged("the file is too short to be an index");
  uint8_t hb[kCdxHeader];
  readExact(*f, 0, hb, kCdxHeader, "the index header");
  CdxTagHeader top;
  try {
    top = decodeTagHeader(hb);
  } catch (const XbaseError& e) {
    throw damaged(e.what());
  }
  if (top.keyLength != 10) throw damaged("its header is damaged");
  TreeWalk dir(*f, size, name + " tag directory", 10, ' ', 0);
  if (!dir.run(top.root, true)) throw damaged(dir.lines.empty() ? "its pages are damaged" : dir.lines.front());
  std::vector<TagDef> defs;
  std::vector<uint32_t> headerAt;  // the tags' own order is the order of their headers in the file
  forEachTagEntry(*f, dir, [&](const std::string& tag, uint32_t at) {
    try {
      if (at % kCdxPage != 0 || at < kCdxHeader || uint64_t(at) + kCdxHeader > size)
        throw XbaseError(ErrorCode::Corrupt, "no header");
      readExact(*f, at, hb, kCdxHeader, "an index tag header");
      CdxTagHeader h = decodeTagHeader(hb);
      KeyBuilder keys(h.keyExpr, h.forExpr, schema);
      if (keys.length() != h.keyLength) throw XbaseError(ErrorCode::Corrupt, "key length");
      TagDef d;
      d.name = normalTagName(tag);
      for (const TagDef& seen : defs)
        if (seen.name == d.name) throw XbaseError(ErrorCode::Corrupt, "named twice");
      d.keyExpr = h.keyExpr;
      d.forExpr = h.forExpr;
      d.descending = h.descending;
      d.unique = h.options & kOptUnique;
      defs.push_back(d);
      headerAt.push_back(at);
    } catch (const XbaseError&) {
      if (lost) lost->push_back(tag);
    }
  });
  std::vector<size_t> order(defs.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return headerAt[a] < headerAt[b]; });
  std::vector<TagDef> inOrder;
  for (size_t i : order) inOrder.push_back(std::move(defs[i]));
  return inOrder;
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
