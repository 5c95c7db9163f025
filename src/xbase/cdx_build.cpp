#include "xbase/cdx_build.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/key_encoding.h"

namespace xbase {
namespace {

constexpr size_t kBlock = 65536;      // key entries per storage block
constexpr size_t kBatch = 32768;      // records whose keys are computed together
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
    size_t i = n;
    if (i / kBlock >= blocks.size()) blocks.emplace_back(new uint8_t[kBlock * size_t(kl)]);
    return blocks[i / kBlock].get() + (i % kBlock) * size_t(kl);
  }
  const uint8_t* key(size_t i) const { return blocks[i / kBlock].get() + (i % kBlock) * size_t(kl); }
};

#pragma pack(push, 4)
struct SortEntry {
  uint64_t prefix;  // the key's first 8 bytes, big-endian, so most comparisons stop here
  uint32_t idx;
};
#pragma pack(pop)
static_assert(sizeof(SortEntry) == 12);

uint64_t prefixOf(const uint8_t* k, int kl) {
  uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = v << 8 | (i < kl ? k[i] : 0);
  return v;
}

// Sorts order[lo, hi), whose keys agree on their first `depth` bytes, by the rest of the key,
// then by record: eight key bytes at a time, each run of equal words sorted again on the next
// eight. Every comparison is of words held in the entries, so the keys are read once per level
// and not once per comparison.
void sortByKey(std::vector<SortEntry>& order, size_t lo, size_t hi, int depth, const KeyStore& ks) {
  int kl = ks.kl;
  if (depth > 0)
    for (size_t i = lo; i < hi; ++i) order[i].prefix = prefixOf(ks.key(order[i].idx) + depth, kl - depth);
  auto first = order.begin() + std::ptrdiff_t(lo), last = order.begin() + std::ptrdiff_t(hi);
  bool final = depth + 8 >= kl;
  if (final) {
    std::sort(first, last, [&](const SortEntry& a, const SortEntry& b) {
      return a.prefix != b.prefix ? a.prefix < b.prefix : ks.recno(a.idx) < ks.recno(b.idx);
    });
    return;
  }
  std::sort(first, last, [](const SortEntry& a, const SortEntry& b) { return a.prefix < b.prefix; });
  for (size_t i = lo; i < hi;) {
    size_t j = i + 1;
    while (j < hi && order[j].prefix == order[i].prefix) ++j;
    if (j - i > 1) sortByKey(order, i, j, depth + 8, ks);
    i = j;
  }
}

// Lays out `n` sorted entries (given by get(i, keyOut, recnoOut)) as leaves packed full, then
// interior levels, bottom up.
template <class Get>
CdxTreeImage buildImage(size_t n, int kl, uint8_t pad, uint32_t maxRecno, Get get) {
  CdxTreeImage img;
  LeafLayout layout = chooseLeafLayout(kl, maxRecno);
  // Level entries for the next level up: largest key, its record, the child page.
  std::string upKeys;
  std::vector<uint32_t> upRecs, upChildren;
  const size_t window = 4096;
  std::vector<uint8_t> wk(window * size_t(kl));
  std::vector<uint32_t> wr(window);
  size_t have = 0, start = 0, next = 0;  // window holds entries [next - have, next)
  auto refill = [&] {
    if (start > 0) {
      std::memmove(wk.data(), wk.data() + start * size_t(kl), (have) * size_t(kl));
      std::memmove(wr.data(), wr.data() + start, have * sizeof(uint32_t));
      start = 0;
    }
    while (have < window && next < n) {
      get(next, wk.data() + have * size_t(kl), wr[have]);
      ++have;
      ++next;
    }
  };
  if (n == 0) {
    img.pages.emplace_back();
    packLeaf(nullptr, nullptr, 0, kl, pad, layout, kAttrLeaf | kAttrRoot, img.pages.back().data());
    img.root = 0;
    return img;
  }
  while (have > 0 || next < n) {
    if (have < 600) refill();
    img.pages.emplace_back();
    uint8_t* page = img.pages.back().data();
    size_t took = packLeaf(wk.data() + start * size_t(kl), wr.data() + start, have, kl, pad, layout, kAttrLeaf, page);
    uint32_t self = uint32_t(img.pages.size() - 1) * kCdxPage;
    putLe32(page + 4, img.pages.size() > 1 ? self - kCdxPage : kCdxNone);
    putLe32(page + 8, kCdxNone);
    if (img.pages.size() > 1) putLe32(img.pages[img.pages.size() - 2].data() + 8, self);
    size_t lastIdx = start + took - 1;
    upKeys.append(reinterpret_cast<const char*>(wk.data() + lastIdx * size_t(kl)), size_t(kl));
    upRecs.push_back(wr[lastIdx]);
    upChildren.push_back(self);
    start += took;
    have -= took;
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
      img.pages.emplace_back();
      encodeInterior(node, img.pages.back().data());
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
  if (!img.pages.empty()) f.writeAt(offset, img.pages.data(), img.pages.size() * kCdxPage);
}

}  // namespace

void relocate(CdxTreeImage& img, uint32_t base, int keyLength) {
  auto fix = [&](uint8_t* p) {
    uint32_t v = getLe32(p);
    if (v != kCdxNone) putLe32(p, v + base);
  };
  for (auto& page : img.pages) {
    uint8_t* p = page.data();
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
  std::vector<uint8_t> batch;
  std::vector<uint32_t> batchRecnos;
  uint32_t maxRecno = 0;
  bool firstPass = true;
  auto gather = [&](const std::vector<size_t>& group) {
  std::vector<size_t> direct, batched;  // tags that read memo text are keyed on the record source
  for (size_t t : group) (builders[t].needsSource() ? direct : batched).push_back(t);
  batch.reserve(kBatch * recLen);
  auto keyBatch = [&] {
    size_t n = batchRecnos.size();
    if (n == 0) return;
    unsigned workers = unsigned(std::min<size_t>(threads, batched.size()));
    auto work = [&](unsigned w) {
      for (size_t j = w; j < batched.size(); j += workers) {
        size_t t = batched[j];
        const KeyBuilder& kb = builders[t];
        KeyStore& ks = stores[t];
        for (size_t i = 0; i < n; ++i) {
          BufferRecord br(schema, batch.data() + i * recLen, cp, batchRecnos[i]);
          if (!kb.includes(br)) continue;
          kb.build(br, ks.slot());
          ks.add(batchRecnos[i]);
        }
      }
    };
    if (workers <= 1) {
      if (workers == 1) work(0);
    } else {
      std::vector<std::thread> pool;
      std::exception_ptr err;
      std::mutex errMu;
      for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&, w] {
          try {
            work(w);
          } catch (...) {
            std::lock_guard<std::mutex> g(errMu);
            if (!err) err = std::current_exception();
          }
        });
      for (auto& th : pool) th.join();
      if (err) std::rethrow_exception(err);
    }
    batch.clear();
    batchRecnos.clear();
  };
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
    if (batched.empty()) return;
    batch.insert(batch.end(), rec.record(), rec.record() + recLen);
    batchRecnos.push_back(recno);
    if (batchRecnos.size() >= kBatch) keyBatch();
  });
  keyBatch();
  firstPass = false;
  std::vector<uint8_t>().swap(batch);
  };

  std::vector<std::vector<size_t>> groups;
  int width = 0;
  for (size_t t = 0; t < nt; ++t) {
    if (groups.empty() || width + stores[t].kl > kGroupKeyBytes) {
      groups.emplace_back();
      width = 0;
    }
    groups.back().push_back(t);
    width += stores[t].kl;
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
    std::atomic<size_t> nextTag{0};
    std::vector<size_t> byWidth;
    std::exception_ptr err;
    auto sortAndWrite = [&] {
      for (;;) {
        size_t pick = nextTag++;
        if (pick >= byWidth.size()) return;
        size_t t = byWidth[pick];
        KeyStore& ks = stores[t];
        int kl = ks.kl;
        std::vector<SortEntry> order(ks.size());
        for (size_t i = 0; i < ks.size(); ++i) order[i] = {prefixOf(ks.key(i), kl), uint32_t(i)};
        sortByKey(order, 0, order.size(), 0, ks);
        if (tags[t].unique) {  // the first record of each key stays
          size_t w = 0;
          for (size_t i = 0; i < order.size(); ++i)
            if (w == 0 || std::memcmp(ks.key(order[w - 1].idx), ks.key(order[i].idx), size_t(kl)) != 0)
              order[w++] = order[i];
          order.resize(w);
        }
        CdxTreeImage img = buildImage(order.size(), kl, builders[t].pad(), maxRecno,
                                      [&](size_t i, uint8_t* k, uint32_t& r) {
                                        std::memcpy(k, ks.key(order[i].idx), size_t(kl));
                                        r = ks.recno(order[i].idx);
                                      });
        ks.blocks.clear();
        ks.blocks.shrink_to_fit();
        std::vector<uint32_t>().swap(ks.recnos);
        std::vector<SortEntry>().swap(order);
        CdxTagHeader h;
        h.keyLength = uint16_t(kl);
        h.options = uint8_t(kOptCompact | kOptCompound | (tags[t].forExpr.empty() ? 0 : kOptFor) |
                            (tags[t].unique ? kOptUnique : 0));
        h.descending = tags[t].descending;
        h.keyExpr = tags[t].keyExpr;
        h.forExpr = tags[t].forExpr;
        uint8_t hb[kCdxHeader];
        std::lock_guard<std::mutex> g(fileMu);
        uint32_t base = end;
        end += uint32_t(img.pages.size()) * kCdxPage;
        relocate(img, base, kl);
        h.root = img.root;
        encodeTagHeader(h, hb);
        f->writeAt(headerAt[t], hb, kCdxHeader);
        writeAll(*f, base, img);
      }
    };
    for (const std::vector<size_t>& group : groups) {
      gather(group);
      // The widest keys first: their memory is given back soonest.
      byWidth = group;
      std::stable_sort(byWidth.begin(), byWidth.end(), [&](size_t a, size_t b) { return stores[a].kl > stores[b].kl; });
      nextTag = 0;
      // Each sort holds 12 bytes per key besides the keys: eight at once keep the peak bounded.
      unsigned workers = unsigned(std::min<size_t>({threads, std::max<size_t>(group.size(), 1), 8}));
      std::vector<std::thread> pool;
      std::mutex errMu;
      for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
          try {
            sortAndWrite();
          } catch (...) {
            std::lock_guard<std::mutex> g(errMu);
            if (!err) err = std::current_exception();
            nextTag = byWidth.size();
          }
        });
      for (auto& th : pool) th.join();
      if (err) std::rethrow_exception(err);
    }

    // 3. The directory: tag names in name order, each pointing at its header.
    std::vector<size_t> byName(nt);
    for (size_t t = 0; t < nt; ++t) byName[t] = t;
    std::sort(byName.begin(), byName.end(), [&](size_t a, size_t b) { return names[a] < names[b]; });
    uint32_t maxOffset = nt ? headerAt.back() : 0;
    CdxTreeImage dir = buildImage(nt, 10, ' ', maxOffset, [&](size_t i, uint8_t* k, uint32_t& r) {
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
