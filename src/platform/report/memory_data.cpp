// In-memory report data.
#include "platform/report/memory_data.h"

#include <stdexcept>

namespace report {

namespace {

// The child's record at a fixed index, seen as a record source.
class IndexedRecord : public xbase::RecordSource {
 public:
  // Both arguments are kept as references, so the child data must outlive this view, and appending
  // to the child while the view is in use can move the record it points at.
  IndexedRecord(const xbase::TableSchema& s, const std::string& bytes) : s_(s), bytes_(bytes) {}
  const xbase::TableSchema& schema() const override { return s_; }
  const uint8_t* record() const override { return reinterpret_cast<const uint8_t*>(bytes_.data()); }

 private:
  const xbase::TableSchema& s_;
  const std::string& bytes_;
};

}  // namespace

MemoryData::MemoryData(xbase::TableSchema schema) : schema_(std::move(schema)), blank_(schema_.blankRecord()) {}

// Nulls and values beyond the last field are skipped, leaving the blank record's bytes. The record
// is pushed last, so `index` is the number it is about to get.
void MemoryData::append(const std::vector<xbase::Value>& values) {
  std::string rec = blank_;
  const size_t index = records_.size();
  for (size_t i = 0; i < values.size() && i < schema_.fieldCount(); ++i) {
    const xbase::FieldDef& f = schema_.field(i);
    if (values[i].isNull()) continue;
    // Memo texts stay out of the record's bytes, in a map keyed by record number and field
    // position, where memoBytes() looks them up.
    if (xbase::isMemoType(f.type)) {
      memos_[{index, i}] = values[i].text;
      continue;
    }
    if (!xbase::encodeField(f, values[i], reinterpret_cast<uint8_t*>(rec.data()), schema_.variant()))
      throw std::invalid_argument("value does not fit field " + f.name);
  }
  records_.push_back(std::move(rec));
}

void MemoryData::relate(std::string alias, const MemoryData* child, std::function<int(const MemoryData&)> pick) {
  relations_.push_back(Relation{std::move(alias), child, std::move(pick), nullptr});
}

bool MemoryData::first() {
  pos_ = 0;
  return !records_.empty();
}

// Stops at records_.size() and stays there, which is what eof() tests, so further calls do no
// harm.
bool MemoryData::next() {
  if (pos_ < records_.size()) ++pos_;
  return pos_ < records_.size();
}

const uint8_t* MemoryData::Record::record() const {
  // Past the end the blank record stands in, so field reads after eof() or on empty data still get
  // valid bytes.
  const std::string& r = d_.pos_ < d_.records_.size() ? d_.records_[d_.pos_] : d_.blank_;
  return reinterpret_cast<const uint8_t*>(r.data());
}

std::string MemoryData::Record::memoBytes(const xbase::FieldDef& field) const {
  int idx = d_.schema_.indexOf(field.name);
  if (idx < 0) return {};
  auto it = d_.memos_.find({d_.pos_, static_cast<size_t>(idx)});
  return it == d_.memos_.end() ? std::string() : it->second;
}

const xbase::RecordSource* MemoryData::related(std::string_view alias) const {
  for (const Relation& r : relations_) {
    if (!xbase::equalsNoCase(r.alias, alias)) continue;
    if (eof()) return nullptr;
    int i = r.pick(*this);
    // No matching child: a blank record, as a relation at its end gives.
    const bool none = i < 0 || static_cast<size_t>(i) >= r.child->records_.size();
    // The view belongs to the relation and is replaced by the next call for the same alias, so a
    // returned pointer is good only until then. With 3 child records, a pick of 2 gives the last
    // one, while 3 or -1 gives the blank record.
    r.view = std::make_unique<IndexedRecord>(r.child->schema_, none ? r.child->blank_ : r.child->records_[static_cast<size_t>(i)]);
    return r.view.get();
  }
  return nullptr;
}

}  // namespace report
