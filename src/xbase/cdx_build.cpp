#include "xbase/cdx_build.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"

namespace xbase {
namespace {

constexpr size_t kBlock = 65536;      // key entries per storage block
constexpr size_t kBatch = 32768;      // records whose keys are computed together
constexpr size_t kSlice = 2048;       // records of a batch one worker keys at a time
constexpr size_t kRange = 16384;      // records one worker reads and keys at a time
constexpr size_t kLeafRun = 32768;    // sorted entries one worker packs into leaves at the least
constexpr int kGroupKeyBytes = 256;   // key bytes per record of the tags built in one pass

// One tag's keys in record order, in blocks so that growing never copies them.
struct KeyStore {
  int kl = 0;
  std::vector<std::unique_ptr<uint8_t[]>> blocks;
  // Record numbers of the keys; left empty when every record has a key, whose record numbers
  // are then those of the scan (`all`).
  bool everyRecord = false;
  const std::vector<uint32_t>* all = nullptr;
  std::vector<uint32_t> recnos;
  size_t n = 0;
  size_t size() const { return n; }
  uint32_t recno(size_t i) const { return everyRecord ? (*all)[i] : recnos[i]; }
  void add(uint32_t r) {
    if (!everyRecord) recnos.push_back(r);
    ++n;
  }
  uint8_t* slot() {
    if (n / kBlock >= blocks.size()) blocks.emplace_back(new uint8_t[kBlock * size_t(kl)]);
    return slotAt(n);
  }
  // Room for `count` keys, filled through slotAt by several threads at once.
  void grow(size_t count) {
    while (blocks.size() * kBlock < count) blocks.emplace_back(new uint8_t[kBlock * size_t(kl)]);
    n = count;
  }
  uint8_t* slotAt(size_t i) { return blocks[i / kBlock].get() + (i % kBlock) * size_t(kl); }
  const uint8_t* key(size_t i) const { return blocks[i / kBlock].get() + (i % kBlock) * size_t(kl); }
};

// Records copied from the scan, keyed together.
struct Batch {
  std::vector<uint8_t> records;
  std::vector<uint32_t> recnos;
  size_t first = 0;  // how many records the scan gave before this batch
};

// Runs task(0) .. task(count - 1) on up to `workers` threads, this one among them; the first
// exception stops the rest and is thrown again once every thread has ended.
template <class Task>
void runTasks(size_t count, unsigned workers, const Task& task) {
  workers = unsigned(std::min<size_t>(workers, count));
  if (workers <= 1) {
    for (size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::exception_ptr err;
  std::mutex errMu;
  auto loop = [&] {
    try {
      for (size_t i; (i = next++) < count;) task(i);
    } catch (...) {
      std::lock_guard<std::mutex> g(errMu);
      if (!err) err = std::current_exception();
      next = count;
    }
  };
  std::vector<std::thread> pool;
  for (unsigned w = 1; w < workers; ++w) pool.emplace_back(loop);
  loop();
  for (auto& t : pool) t.join();
  if (err) std::rethrow_exception(err);
}

// A key to sort: four of its bytes, big-endian, above its number among the tag's keys, so one
// integer comparison orders by those bytes, then by record.
using SortEntry = uint64_t;
constexpr uint32_t entryIndex(SortEntry e) { return uint32_t(e); }

SortEntry sortEntry(const uint8_t* k, int bytesLeft, uint32_t idx) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v = v << 8 | (i < bytesLeft ? k[i] : 0);
  return uint64_t(v) << 32 | idx;
}

// Orders a[0, n) by the key bytes held in the entries, keeping the order of entries whose bytes
// are equal (a stable radix sort, one pass per byte that is not the same in all); tmp holds n.
void sortRun(SortEntry* a, SortEntry* tmp, size_t n) {
  if (n < 256) {  // too few for the passes to pay; entries stand in record order, so sorting
    std::sort(a, a + n);  // whole entries (bytes, then number) is the same stable order
    return;
  }
  uint32_t count[4][256] = {};
  for (size_t i = 0; i < n; ++i) {
    uint32_t v = uint32_t(a[i] >> 32);
    ++count[0][v & 255];
    ++count[1][v >> 8 & 255];
    ++count[2][v >> 16 & 255];
    ++count[3][v >> 24];
  }
  SortEntry *src = a, *dst = tmp;
  for (int b = 0; b < 4; ++b) {
    int shift = 32 + 8 * b;
    if (count[b][(src[0] >> shift) & 255] == n) continue;  // the same byte in every entry
    uint32_t at[256];
    uint32_t sum = 0;
    for (int v = 0; v < 256; ++v) {
      at[v] = sum;
      sum += count[b][v];
    }
    for (size_t i = 0; i < n; ++i) dst[at[(src[i] >> shift) & 255]++] = src[i];
    std::swap(src, dst);
  }
  if (src != a) std::memcpy(a, src, n * sizeof(SortEntry));
}

// f(i, j) for each run order[i, j) of more than one entry whose sorted bytes are equal.
template <class F>
void forEachTiedRun(const std::vector<SortEntry>& order, size_t lo, size_t hi, F f) {
  for (size_t i = lo; i < hi;) {
    size_t j = i + 1;
    while (j < hi && order[j] >> 32 == order[i] >> 32) ++j;
    if (j - i > 1) f(i, j);
    i = j;
  }
}

// Sorts order[lo, hi), whose keys agree on their first `depth` bytes and stand in record order,
// by the rest of the key, equal keys in record order: four key bytes at a time, each run of equal
// bytes sorted again on the next four. Entries are numbered in scan order, which is record order,
// and every step keeps the order of equals, so records come out ascending among equal keys.
void sortByKey(std::vector<SortEntry>& order, std::vector<SortEntry>& tmp, size_t lo, size_t hi, int depth,
               const KeyStore& ks) {
  int kl = ks.kl;
  if (depth > 0) {
    constexpr size_t ahead = 8;  // the keys lie scattered: fetch a few entries ahead
    for (size_t i = lo; i < hi; ++i) {
      if (i + ahead < hi) __builtin_prefetch(ks.key(entryIndex(order[i + ahead])) + depth);
      uint32_t idx = entryIndex(order[i]);
      order[i] = sortEntry(ks.key(idx) + depth, kl - depth, idx);
    }
  }
  sortRun(order.data() + lo, tmp.data() + lo, hi - lo);
  if (depth + 4 >= kl) return;
  forEachTiedRun(order, lo, hi, [&](size_t i, size_t j) { sortByKey(order, tmp, i, j, depth + 4, ks); });
}

// A tag's keys whole: the first four bytes in one pass, then the runs of equal bytes each apart,
// on up to `workers` threads (the cores the other tags of the pass leave free).
void sortKeys(std::vector<SortEntry>& order, std::vector<SortEntry>& tmp, const KeyStore& ks, unsigned workers) {
  size_t n = order.size();
  sortRun(order.data(), tmp.data(), n);
  if (ks.kl <= 4) return;
  std::vector<std::pair<size_t, size_t>> runs;
  forEachTiedRun(order, 0, n, [&](size_t i, size_t j) { runs.emplace_back(i, j); });
  runTasks(runs.size(), workers, [&](size_t r) { sortByKey(order, tmp, runs[r].first, runs[r].second, 4, ks); });
}

// Leaves packed full from the sorted entries [from, to) (given by get(i, keyOut, recnoOut)), with
// the entries of the level above: each leaf's largest key, its record and the leaf's number
// among the run's pages.
struct LeafRun {
  CdxTreeImage::Pages pages;
  std::string upKeys;
  std::vector<uint32_t> upRecs, upPages;
};

template <class Get>
void packLeaves(size_t from, size_t to, int kl, uint8_t pad, const LeafLayout& layout, const Get& get, LeafRun& out) {
  const size_t window = 4096;
  std::vector<uint8_t> wk(window * size_t(kl));
  std::vector<uint32_t> wr(window);
  size_t have = 0, start = 0, next = from;  // the window holds entries [next - have, next)
  auto refill = [&] {
    if (start > 0) {
      std::memmove(wk.data(), wk.data() + start * size_t(kl), have * size_t(kl));
      std::memmove(wr.data(), wr.data() + start, have * sizeof(uint32_t));
      start = 0;
    }
    while (have < window && next < to) {
      get(next, wk.data() + have * size_t(kl), wr[have]);
      ++have;
      ++next;
    }
  };
  while (have > 0 || next < to) {
    if (have < 600) refill();
    uint8_t* page = out.pages.emplace_back().data();
    size_t took = packLeaf(wk.data() + start * size_t(kl), wr.data() + start, have, kl, pad, layout, kAttrLeaf, page);
    size_t lastIdx = start + took - 1;
    out.upKeys.append(reinterpret_cast<const char*>(wk.data() + lastIdx * size_t(kl)), size_t(kl));
    out.upRecs.push_back(wr[lastIdx]);
    out.upPages.push_back(uint32_t(out.pages.size() - 1));
    start += took;
    have -= took;
  }
}

// Lays out `n` sorted entries (given by get(i, keyOut, recnoOut), which several threads may call
// at once) as leaves packed full, in runs on up to `workers` threads, then interior levels,
// bottom up.
template <class Get>
CdxTreeImage buildImage(size_t n, int kl, uint8_t pad, uint32_t maxRecno, unsigned workers, Get get) {
  CdxTreeImage img;
  LeafLayout layout = chooseLeafLayout(kl, maxRecno);
  if (n == 0) {
    packLeaf(nullptr, nullptr, 0, kl, pad, layout, kAttrLeaf | kAttrRoot, img.pages.emplace_back().data());
    img.root = 0;
    return img;
  }
  // Each run ends in a leaf that may be less than full: runs are long, so few are.
  size_t parts = std::clamp<size_t>(n / kLeafRun, 1, std::max(1u, workers));
  std::vector<LeafRun> runs(parts);
  runTasks(parts, workers, [&](size_t p) { packLeaves(n * p / parts, n * (p + 1) / parts, kl, pad, layout, get, runs[p]); });
  // Level entries for the next level up: largest key, its record, the child page.
  std::string upKeys;
  std::vector<uint32_t> upRecs, upChildren;
  for (LeafRun& run : runs) {
    uint32_t base = uint32_t(img.pages.size());
    img.pages.appendFrom(run.pages);
    upKeys += run.upKeys;
    upRecs.insert(upRecs.end(), run.upRecs.begin(), run.upRecs.end());
    for (uint32_t page : run.upPages) upChildren.push_back((base + page) * kCdxPage);
    run = LeafRun{};
  }
  size_t leaves = img.pages.size();
  for (size_t i = 0; i < leaves; ++i) {  // the leaves linked left and right, run after run
    uint8_t* page = img.pages[i].data();
    putLe32(page + 4, i > 0 ? uint32_t(i - 1) * kCdxPage : kCdxNone);
    putLe32(page + 8, i + 1 < leaves ? uint32_t(i + 1) * kCdxPage : kCdxNone);
  }
  size_t cap = interiorCapacity(kl);
  while (upRecs.size() > 1) {
    size_t count = upRecs.size();
    size_t pages = (count + cap - 1) / cap;
    std::string nk;
    std::vector<uint32_t> nr, nc;
    for (size_t p = 0; p < pages; ++p) {
      size_t b = count * p / pages, e = count * (p + 1) / pages;
      CdxNode node;
      node.keyLength = kl;
      node.attr = pages == 1 ? kAttrRoot : 0;
      uint32_t self = uint32_t(img.pages.size()) * kCdxPage;
      node.left = p == 0 ? kCdxNone : self - kCdxPage;
      node.right = p + 1 == pages ? kCdxNone : self + kCdxPage;
      node.keys = upKeys.substr(b * size_t(kl), (e - b) * size_t(kl));
      node.recnos.assign(upRecs.begin() + long(b), upRecs.begin() + long(e));
      node.children.assign(upChildren.begin() + long(b), upChildren.begin() + long(e));
      encodeInterior(node, img.pages.emplace_back().data());
      nk.append(node.key(node.count() - 1));
      nr.push_back(node.recnos.back());
      nc.push_back(self);
    }
    upKeys.swap(nk);
    upRecs.swap(nr);
    upChildren.swap(nc);
  }
  img.root = upChildren[0];
  if (img.pages.size() == 1) putLe16(img.pages[0].data(), kAttrLeaf | kAttrRoot);
  return img;
}

void writeAll(FileHandle& f, uint64_t offset, const CdxTreeImage& img) {
  img.pages.forEachRun([&](const uint8_t* bytes, size_t pages) {
    f.writeAt(offset, bytes, pages * kCdxPage);
    offset += pages * kCdxPage;
  });
}

}  // namespace

void relocate(CdxTreeImage& img, uint32_t base, int keyLength) {
  auto fix = [&](uint8_t* p) {
    uint32_t v = getLe32(p);
    if (v != kCdxNone) putLe32(p, v + base);
  };
  for (size_t i = 0; i < img.pages.size(); ++i) {
    uint8_t* p = img.pages[i].data();
    fix(p + 4);
    fix(p + 8);
    if (!(getLe16(p) & kAttrLeaf)) {
      uint16_t n = getLe16(p + 2);
      for (size_t i = 0; i < n; ++i) {
        uint8_t* c = p + 12 + i * size_t(keyLength + 8) + keyLength + 4;
        putBe32(c, getBe32(c) + base);
      }
    }
  }
  img.root += base;
}

std::string normalTagName(std::string_view name) {
  bool ok = !name.empty() && name.size() <= 10 && !(name[0] >= '0' && name[0] <= '9');
  std::string up;
  for (char c : name) {
    bool good = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    ok = ok && good;
    up += char(c >= 'a' && c <= 'z' ? c - 32 : c);
  }
  if (!ok)
    throw XbaseError(ErrorCode::Invalid, "\"" + std::string(name) +
                                             "\" cannot name an index tag: use 1 to 10 letters, digits or underscores.");
  return up;
}

void buildIndexFile(const std::string& cdxPath, const TableSchema& schema, CodePage cp, const std::vector<TagDef>& tags,
                    const RecordScan& scan, CdxBuildOptions opt) {
  size_t nt = tags.size();
  std::vector<std::string> names;
  std::vector<KeyBuilder> builders;
  builders.reserve(nt);
  for (const TagDef& t : tags) {
    names.push_back(normalTagName(t.name));
    for (size_t i = 0; i + 1 < names.size(); ++i)
      if (names[i] == names.back()) throw XbaseError(ErrorCode::Invalid, "The tag " + names.back() + " is named twice.");
    builders.emplace_back(t.keyExpr, t.forExpr, schema);
  }
  unsigned threads = opt.threads ? opt.threads : std::max(1u, std::thread::hardware_concurrency());
  unsigned workers = std::max(1u, threads - 1);  // the scan keeps a core of its own

  // 1. The keys of a group of tags, gathered batch by batch in one pass over the records; the
  // tags are taken in groups of bounded key width, so only one group's keys are held at a time.
  std::vector<KeyStore> stores(nt);
  std::vector<uint32_t> scanned;  // every record number of the scan, in its order
  for (size_t t = 0; t < nt; ++t) {
    stores[t].kl = builders[t].length();
    stores[t].everyRecord = !builders[t].hasFor();
    stores[t].all = &scanned;
  }
  size_t recLen = schema.recordLength();
  uint32_t maxRecno = 0;
  bool firstPass = true;
  // A table read by ranges is keyed on every core straight from each range's own reading: the
  // key of record r goes to slot r - 1 of a tag keyed on every record; a tag with a condition
  // gathers each range's keys apart and takes them in range order.
  auto gatherByRanges = [&](const std::vector<size_t>& everyRecord, const std::vector<size_t>& conditional) {
    const uint32_t count = scan.count;
    if (firstPass) {
      scanned.resize(count);
      for (uint32_t i = 0; i < count; ++i) scanned[i] = i + 1;
      maxRecno = count;
    }
    for (size_t t : everyRecord) stores[t].grow(count);
    size_t ranges = (size_t(count) + kRange - 1) / kRange;
    std::vector<std::vector<std::string>> condKeys(ranges, std::vector<std::string>(conditional.size()));
    std::vector<std::vector<std::vector<uint32_t>>> condRecnos(ranges, std::vector<std::vector<uint32_t>>(conditional.size()));
    runTasks(ranges, threads, [&](size_t g) {
      uint32_t first = uint32_t(g * kRange + 1), last = uint32_t(std::min<size_t>(count, (g + 1) * kRange));
      uint32_t seen = 0;
      scan.ranges(first, last, [&](uint32_t r, const RecordSource& rec) {
        if (r != first + seen) throw XbaseError(ErrorCode::Corrupt, "The records of the table were read out of order.");
        ++seen;
        for (size_t t : everyRecord) builders[t].build(rec, stores[t].slotAt(r - 1));
        for (size_t j = 0; j < conditional.size(); ++j) {
          const KeyBuilder& kb = builders[conditional[j]];
          if (!kb.includes(rec)) continue;
          std::string& keys = condKeys[g][j];
          keys.resize(keys.size() + size_t(kb.length()));
          kb.build(rec, reinterpret_cast<uint8_t*>(keys.data() + keys.size() - size_t(kb.length())));
          condRecnos[g][j].push_back(r);
        }
      });
      if (seen != last - first + 1)  // a table cut short under the build: its keys are not all there
        throw XbaseError(ErrorCode::Corrupt, "The table ended before its record count while its index was built.");
    });
    for (size_t j = 0; j < conditional.size(); ++j) {
      KeyStore& ks = stores[conditional[j]];
      for (size_t g = 0; g < ranges; ++g) {
        const std::string& keys = condKeys[g][j];
        for (size_t i = 0; i < condRecnos[g][j].size(); ++i) {
          std::memcpy(ks.slot(), keys.data() + i * size_t(ks.kl), size_t(ks.kl));
          ks.add(condRecnos[g][j][i]);
        }
        std::string().swap(condKeys[g][j]);
      }
    }
    firstPass = false;
  };

  // Records are copied into one batch while the keys of the one before are computed on the
  // other cores: for tags keyed on every record, slices of the batch each fill their keys' known
  // slots; a tag with a condition takes the whole batch, its keys appended in record order.
  auto gather = [&](const std::vector<size_t>& group) {
    std::vector<size_t> direct, everyRecord, conditional;  // memo-reading tags go by the record source
    for (size_t t : group)
      (builders[t].needsSource() ? direct : builders[t].hasFor() ? conditional : everyRecord).push_back(t);
    Batch filling, keying;
    filling.records.reserve(kBatch * recLen);
    std::thread job;
    std::exception_ptr jobError;
    auto finishJob = [&] {
      if (job.joinable()) job.join();
      if (jobError) std::rethrow_exception(std::exchange(jobError, nullptr));
    };
    auto keyBatch = [&](const Batch& b) {
      size_t n = b.recnos.size();
      size_t slices = everyRecord.empty() ? 0 : (n + kSlice - 1) / kSlice;
      runTasks(slices + conditional.size(), workers, [&](size_t task) {
        if (task >= slices) {
          size_t t = conditional[task - slices];
          for (size_t i = 0; i < n; ++i) {
            BufferRecord br(schema, b.records.data() + i * recLen, cp, b.recnos[i]);
            if (!builders[t].includes(br)) continue;
            builders[t].build(br, stores[t].slot());
            stores[t].add(b.recnos[i]);
          }
          return;
        }
        for (size_t i = task * kSlice, e = std::min(n, i + kSlice); i < e; ++i) {
          BufferRecord br(schema, b.records.data() + i * recLen, cp, b.recnos[i]);
          for (size_t t : everyRecord) builders[t].build(br, stores[t].slotAt(b.first + i));
        }
      });
    };
    auto launch = [&] {
      finishJob();
      if (filling.recnos.empty()) return;
      std::swap(filling, keying);
      filling.records.clear();
      filling.recnos.clear();
      filling.first = keying.first + keying.recnos.size();
      for (size_t t : everyRecord) stores[t].grow(keying.first + keying.recnos.size());
      job = std::thread([&] {
        try {
          keyBatch(keying);
        } catch (...) {
          jobError = std::current_exception();
        }
      });
    };
    if (scan.ranges && direct.empty() && (firstPass || scanned.size() == scan.count)) {
      gatherByRanges(everyRecord, conditional);
      return;
    }
    struct JoinAtExit {
      std::thread& t;
      ~JoinAtExit() {
        if (t.joinable()) t.join();
      }
    } joinAtExit{job};
    scan([&](uint32_t recno, const RecordSource& rec) {
      if (firstPass) {
        maxRecno = std::max(maxRecno, recno);
        scanned.push_back(recno);
      }
      for (size_t t : direct) {
        if (!builders[t].includes(rec)) continue;
        builders[t].build(rec, stores[t].slot());
        stores[t].add(recno);
      }
      if (everyRecord.empty() && conditional.empty()) return;
      filling.records.insert(filling.records.end(), rec.record(), rec.record() + recLen);
      filling.recnos.push_back(recno);
      if (filling.recnos.size() >= kBatch) launch();
    });
    launch();
    finishJob();
    firstPass = false;
  };

  // As few groups as the bound allows, their widths evened out (the widest tag first into the
  // narrowest group), so no group holds much more than its share of the keys.
  std::vector<std::vector<size_t>> groups;
  std::vector<int> widths;
  int total = 0;
  for (size_t t = 0; t < nt; ++t) total += stores[t].kl;
  groups.resize(size_t((total + kGroupKeyBytes - 1) / kGroupKeyBytes));
  widths.resize(groups.size());
  std::vector<size_t> widestFirst(nt);
  for (size_t t = 0; t < nt; ++t) widestFirst[t] = t;
  std::stable_sort(widestFirst.begin(), widestFirst.end(), [&](size_t a, size_t b) { return stores[a].kl > stores[b].kl; });
  for (size_t t : widestFirst) {
    size_t g = size_t(std::min_element(widths.begin(), widths.end()) - widths.begin());
    if (widths[g] + stores[t].kl > kGroupKeyBytes) {  // uneven widths: one group more
      g = groups.size();
      groups.emplace_back();
      widths.push_back(0);
    }
    groups[g].push_back(t);
    widths[g] += stores[t].kl;
  }
  if (groups.empty()) gather({});  // the record numbers for an index without tags

  // 2. The file: compound header, directory page, tag headers in creation order, then trees.
  std::string tmp = cdxPath + ".tmp";
  auto f = openFile(tmp, OpenMode::CreateReadWrite);
  try {
    const uint32_t dirPage = kCdxHeader;
    std::vector<uint32_t> headerAt(nt);
    uint32_t end = dirPage + kCdxPage;
    for (size_t t = 0; t < nt; ++t, end += kCdxHeader) headerAt[t] = end;
    std::mutex fileMu;
    unsigned sortHelpers = 1;  // threads each tag's sort may use
    struct Tree {
      size_t tag;
      CdxTreeImage img;
      CdxTagHeader h;
    };
    auto sortTree = [&](size_t t) {
      KeyStore& ks = stores[t];
      int kl = ks.kl;
      std::vector<SortEntry> order(ks.size());
      for (size_t i = 0; i < ks.size(); ++i) order[i] = sortEntry(ks.key(i), kl, uint32_t(i));
      {
        std::vector<SortEntry> tmp(order.size());
        sortKeys(order, tmp, ks, sortHelpers);
      }
      if (tags[t].unique) {  // the first record of each key stays
        size_t w = 0;
        for (size_t i = 0; i < order.size(); ++i)
          if (w == 0 || std::memcmp(ks.key(entryIndex(order[w - 1])), ks.key(entryIndex(order[i])), size_t(kl)) != 0)
            order[w++] = order[i];
        order.resize(w);
      }
      Tree tree{t, buildImage(order.size(), kl, builders[t].pad(), maxRecno, sortHelpers,
                              [&](size_t i, uint8_t* k, uint32_t& r) {
                                if (i + 16 < order.size()) __builtin_prefetch(ks.key(entryIndex(order[i + 16])));
                                std::memcpy(k, ks.key(entryIndex(order[i])), size_t(kl));
                                r = ks.recno(entryIndex(order[i]));
                              }),
                {}};
      ks.blocks.clear();
      ks.blocks.shrink_to_fit();
      std::vector<uint32_t>().swap(ks.recnos);
      std::vector<SortEntry>().swap(order);
      CdxTagHeader& h = tree.h;
      h.keyLength = uint16_t(kl);
      h.options = uint8_t(kOptCompact | kOptCompound | (tags[t].forExpr.empty() ? 0 : kOptFor) |
                          (tags[t].unique ? kOptUnique : 0));
      h.descending = tags[t].descending;
      h.keyExpr = tags[t].keyExpr;
      h.forExpr = tags[t].forExpr;
      return tree;
    };
    auto writeTree = [&](Tree& tree) {  // under fileMu
      uint32_t base = end;
      end += uint32_t(tree.img.pages.size()) * kCdxPage;
      relocate(tree.img, base, stores[tree.tag].kl);
      tree.h.root = tree.img.root;
      uint8_t hb[kCdxHeader];
      encodeTagHeader(tree.h, hb);
      f->writeAt(headerAt[tree.tag], hb, kCdxHeader);
      writeAll(*f, base, tree.img);
      f->startWriteback(base, uint64_t(tree.img.pages.size()) * kCdxPage);  // the closing sync waits for less
    };
    for (const std::vector<size_t>& group : groups) {
      gather(group);
      // The widest keys first: their memory is given back soonest.
      std::vector<size_t> byWidth = group;
      std::stable_sort(byWidth.begin(), byWidth.end(), [&](size_t a, size_t b) { return stores[a].kl > stores[b].kl; });
      // Each sort holds 16 bytes per key besides the keys and spreads over the cores the others
      // leave free: four at once keep the peak bounded and every core busy.
      unsigned sorts = std::min(threads, 4u);
      sortHelpers = std::max(1u, threads / unsigned(std::min<size_t>(sorts, std::max<size_t>(byWidth.size(), 1))));
      // The trees go into the file in the order their sorts were handed out, whichever ends
      // first, so a build on a given number of threads writes the same bytes however they were
      // scheduled: a tree finished before the ones ahead of it waits in memory for them.
      std::vector<std::optional<Tree>> finished(byWidth.size());
      size_t nextToWrite = 0;
      runTasks(byWidth.size(), sorts, [&](size_t pick) {
        Tree tree = sortTree(byWidth[pick]);
        if (opt.treeSorted) opt.treeSorted(tree.tag);
        std::lock_guard<std::mutex> g(fileMu);
        finished[pick] = std::move(tree);
        for (; nextToWrite < finished.size() && finished[nextToWrite]; ++nextToWrite) {
          writeTree(*finished[nextToWrite]);
          finished[nextToWrite].reset();
        }
      });
    }

    // 3. The directory: tag names in name order, each pointing at its header.
    std::vector<size_t> byName(nt);
    for (size_t t = 0; t < nt; ++t) byName[t] = t;
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    uint32_t maxOffset = nt ? headerAt.back() : 0;
    CdxTreeImage dir = buildImage(nt, 10, ' ', maxOffset, 1, [&](size_t i, uint8_t* k, uint32_t& r) {
      std::string n = padRight(names[byName[i]], 10);
      std::memcpy(k, n.data(), 10);
      r = headerAt[byName[i]];
    });
    CdxTagHeader compound;
    compound.keyLength = 10;
    compound.options = kOptCompact | kOptCompound | kOptStructural;
    uint8_t zero[kCdxPage] = {};
    if (dir.pages.size() == 1) {
      relocate(dir, dirPage, 10);
      compound.root = dirPage;
      writeAll(*f, dirPage, dir);
    } else {
      relocate(dir, end, 10);
      compound.root = dir.root;
      writeAll(*f, end, dir);
      end += uint32_t(dir.pages.size()) * kCdxPage;
      putLe32(zero, 0);
      f->writeAt(dirPage, zero, kCdxPage);
      compound.freeList = dirPage;
    }
    uint8_t hb[kCdxHeader];
    encodeTagHeader(compound, hb);
    f->writeAt(0, hb, kCdxHeader);
    f->sync();
    f.reset();
    atomicReplace(tmp, cdxPath);
  } catch (...) {
    f.reset();
    std::remove(tmp.c_str());
    throw;
  }
}

}  // namespace xbase
