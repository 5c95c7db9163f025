// The structural compound index of a table: its tags read from the directory, walkers, search
// keys, the per-commit write path and the maintenance that rebuilds the file (drop, create,
// reindex) through the bulk builder.
#include <algorithm>

#include "xbase/cdx_build.h"
#include "xbase/cdx_store.h"
#include "xbase/cdx_tag.h"
#include "xbase/error.h"
#include "xbase/field.h"
#include "xbase/index_api.h"
#include "xbase/key_encoding.h"

namespace xbase {
namespace {

// Every tag's tree works over the one CdxStore held here, while definitions and key builders stay
// in memory. A tag's place in tags_ is also its number in the journal's intents, so that order has
// to follow the directory. Any rebuild replaces both the store and the tags through load().
class CdxIndex final : public StructuralIndex {
 public:
  CdxIndex(std::string path, const TableSchema& schema, CodePage cp, bool readOnly)
      : path_(std::move(path)), schema_(schema), cp_(cp), readOnly_(readOnly) {
    load();
  }

  ~CdxIndex() override = default;

  std::vector<TagDef> tags() const override {
    std::vector<TagDef> out;
    for (const Tag& t : tags_) out.push_back(t.def);
    return out;
  }

  bool hasTag(std::string_view name) const override { return find(name) != nullptr; }

  std::unique_ptr<TagWalker> walker(std::string_view name) override {
    const Tag& t = get(name);
    return std::make_unique<CdxWalker>(t.tree, t.keys, t.def.descending);
  }

  std::string searchKey(std::string_view name, const Value& v) const override { return get(name).keys->searchKey(v); }

  int keyLength(std::string_view name) const override { return get(name).keys->length(); }

  // A record that the tag's FOR condition leaves out yields nullopt, which differs from a blank
  // key.
  std::optional<std::string> recordKey(std::string_view name, const RecordSource& rec) const override {
    const Tag& t = get(name);
    if (!t.keys->includes(rec)) return std::nullopt;
    return t.keys->key(rec);
  }

  // The flag is kept here as well as in the store, because load() makes a new store after each
  // rebuild and has to set it again.
  void setExclusive(bool on) override {
    exclusive_ = on;
    store_->setExclusive(on);
  }
  void beginReadRun() override { store_->beginRead(); }
  void endReadRun() override { store_->endRead(); }

  void beginUpdate() override { store_->beginUpdate(); }

  // Neither begins nor ends an update, only aborts it on failure, so the caller must bracket the
  // call. For each intent both keys are erased before the record is looked up: if record 7 was
  // going from A to B and the disk still holds A, both entries go and A is put back.
  void mendInterrupted(const RecordLookup& lookup) override {
    if (store_->pendingIntents().empty()) return;
    try {
      // Whatever keys the interrupted update left for a record go; the record on disk decides.
      for (const CdxIntent& i : decodeIntents(store_->pendingIntents())) {
        // An intent naming a tag number this index does not have is passed over.
        if (i.tag >= tags_.size()) continue;
        Tag& t = tags_[i.tag];
        for (const auto* k : {&i.oldKey, &i.newKey})
          if (*k && (*k)->size() == size_t(t.keys->length())) t.tree->erase(**k, i.recno);
        // A null record means there is none on disk, so its keys stay erased.
        lookup(i.recno, [&](const RecordSource* rec) {
          if (rec && t.keys->includes(*rec)) insertKey(t, t.keys->key(*rec), i.recno);
        });
      }
    } catch (...) {
      store_->abortUpdate();
      throw;
    }
  }

  // Joins an update that is already open, leaving its end to the caller, or else opens and ends
  // one of its own. A null `before` stands for a record with no earlier keys. A failure aborts the
  // whole update, including one the caller opened.
  void recordChanged(uint32_t recno, const RecordSource* before, const RecordSource& after) override {
    bool own = !store_->updating();
    if (own) store_->beginUpdate();
    try {
      for (size_t ti = 0; ti < tags_.size(); ++ti) {
        Tag& t = tags_[ti];
        const KeyBuilder& kb = *t.keys;
        std::optional<std::string> oldKey, newKey;
        if (before && kb.includes(*before)) oldKey = kb.key(*before);
        if (kb.includes(after)) newKey = kb.key(after);
        // Also true when neither version meets the FOR condition, since two empty optionals
        // compare equal; such a tag gets no intent and its tree is not touched.
        if (oldKey == newKey) continue;
        // The intent carries both keys, so a mend can remove whichever of them reached the tree.
        store_->addIntent({recno, uint16_t(ti), oldKey, newKey});
        if (oldKey) t.tree->erase(*oldKey, recno);
        if (newKey) insertKey(t, *newKey, recno);
      }
    } catch (...) {
      store_->abortUpdate();  // nothing of this commit reaches the index
      throw;
    }
    if (own) store_->endUpdate();
  }

  void publishUpdate() override { store_->publish(); }
  void endUpdate() override { store_->endUpdate(); }
  void abortUpdate() override { store_->abortUpdate(); }

  // With no definitions and a scan that visits nothing, the result is an index file without tags;
  // the file itself has to remain, as load() throws when it is missing.
  void dropAllTags() override { rebuild({}, [](const RecordVisitor&) {}); }

  // Existing tags are rebuilt along with the new ones, since the whole file is written afresh.
  // Names are compared without regard to case, and a clash throws before anything is written.
  void createTags(const std::vector<TagDef>& add, const RecordScan& scan) override {
    std::vector<TagDef> all = tags();
    for (const TagDef& t : add) {
      if (hasTag(t.name)) throw XbaseError(ErrorCode::Invalid, "The index already has a tag " + t.name + ".");
      all.push_back(t);
    }
    rebuild(all, scan);
  }

  // tags() returns copies, so the definitions stay valid while load() replaces tags_.
  void reindex(const RecordScan& scan) override { rebuild(tags(), scan); }

 private:
  struct Tag {
    TagDef def;
    std::shared_ptr<const KeyBuilder> keys;
    std::shared_ptr<CdxTree> tree;
  };

  // A unique tag keeps the first record of each key.
  static void insertKey(Tag& t, const std::string& key, uint32_t recno) {
    if (t.def.unique) {
      // Entries with equal keys follow record number, so searching with 0 lands on the first entry
      // of this key if there is one, and otherwise on a larger key or past the end.
      CdxTree::Pos p = t.tree->lowerBound(key, 0);
      if (p.valid() && p.leaf->key(p.idx) == std::string_view(key)) return;
    }
    t.tree->insert(key, recno);
  }

  // The pointer leads into tags_ and is stale after the next load().
  const Tag* find(std::string_view name) const {
    for (const Tag& t : tags_)
      if (equalsNoCase(t.def.name, name)) return &t;
    return nullptr;
  }
  const Tag& get(std::string_view name) const {
    const Tag* t = find(name);
    if (!t) throw XbaseError(ErrorCode::NotFound, "The index " + path_ + " has no tag " + std::string(name) + ".");
    return *t;
  }

  // Runs at construction and after every rebuild. The tags are gathered in a local vector and
  // moved into tags_ only when each definition has been read and checked.
  void load() {
    if (!fileExists(path_)) throw XbaseError(ErrorCode::NotFound, "The index " + path_ + " is missing.");
    auto file = openFile(path_, readOnly_ ? OpenMode::ReadOnly : OpenMode::ReadWrite);
    if (file->size() < kCdxHeader + kCdxPage)
      throw XbaseError(ErrorCode::Corrupt, "The index " + path_ + " is too short to be an index.");
    store_ = std::make_shared<CdxStore>(std::move(file), readOnly_);
    store_->setExclusive(exclusive_);
    std::vector<CdxTagEntry> dir = store_->read([&] { return readTagDirectory(store_); });
    std::vector<Tag> tags;
    for (const CdxTagEntry& e : dir) {
      Tag t;
      t.def.name = e.name;
      t.def.keyExpr = e.header.keyExpr;
      t.def.forExpr = e.header.forExpr;
      t.def.descending = e.header.descending;
      t.def.unique = e.header.options & kOptUnique;
      try {
        t.keys = std::make_shared<const KeyBuilder>(t.def.keyExpr, t.def.forExpr, schema_);
      } catch (const XbaseError& err) {
        throw XbaseError(ErrorCode::Corrupt, "The tag " + e.name + " of the index " + path_ + " cannot be used: " + err.what());
      }
      // The tree is read with the length the key expression gives, so a header that states another
      // length would make every entry be cut in the wrong place.
      if (t.keys->length() != e.header.keyLength)
        throw XbaseError(ErrorCode::Corrupt, "The tag " + e.name + " of the index " + path_ +
                                                 " has a key length that does not match its key.");
      t.tree = std::make_shared<CdxTree>(store_, e.headerOffset, t.keys->length(), t.keys->pad());
      tags.push_back(std::move(t));
    }
    tags_ = std::move(tags);
  }

  // Read-only use is refused before the file is touched. If the build throws, load() is not
  // reached and the current store and tags stay in use.
  void rebuild(const std::vector<TagDef>& defs, const RecordScan& scan) {
    if (readOnly_) throw XbaseError(ErrorCode::Invalid, "The index " + path_ + " is open read-only.");
    buildIndexFile(path_, schema_, cp_, defs, scan);
    load();
  }

  std::string path_;
  TableSchema schema_;
  CodePage cp_;
  bool readOnly_;
  bool exclusive_ = false;
  std::shared_ptr<CdxStore> store_;
  std::vector<Tag> tags_;
};

}  // namespace

std::unique_ptr<StructuralIndex> openStructuralIndex(const std::string& cdxPath, const TableSchema& schema, CodePage cp,
                                                     bool readOnly) {
  return std::make_unique<CdxIndex>(cdxPath, schema, cp, readOnly);
}

// Writes an index without tags and then opens it in the ordinary way, for writing, so it passes
// the same checks as an existing file.
std::unique_ptr<StructuralIndex> createStructuralIndex(const std::string& cdxPath, const TableSchema& schema,
                                                       CodePage cp) {
  buildIndexFile(cdxPath, schema, cp, {}, [](const RecordVisitor&) {});
  return std::make_unique<CdxIndex>(cdxPath, schema, cp, false);
}

}  // namespace xbase
