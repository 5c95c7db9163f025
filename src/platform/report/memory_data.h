// Report data held in memory: a schema and its records, memo texts beside them. For reports over
// data that no table holds (and for the engine's tests and benchmarks).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/report/report_runner.h"
#include "xbase/field.h"

namespace report {

class MemoryData : public ReportData {
 public:
  explicit MemoryData(xbase::TableSchema schema);
  // Appends a record from values by field position (fewer values leave the rest blank); a memo
  // field takes a Character value as its text. Throws std::invalid_argument for a value that
  // does not fit its field.
  void append(const std::vector<xbase::Value>& values);
  size_t size() const { return records_.size(); }
  // A related alias whose current record is chosen for each record of this data by `pick`
  // (the index of the child record, or -1 for none).
  void relate(std::string alias, const MemoryData* child, std::function<int(const MemoryData& parent)> pick);

  bool first() override;
  bool next() override;
  bool eof() const override { return pos_ >= records_.size(); }
  const xbase::RecordSource& current() const override { return record_; }
  const xbase::RecordSource* related(std::string_view alias) const override;
  size_t position() const { return pos_; }

 private:
  class Record : public xbase::RecordSource {
   public:
    explicit Record(const MemoryData& d) : d_(d) {}
    const xbase::TableSchema& schema() const override { return d_.schema_; }
    const uint8_t* record() const override;
    std::string memoBytes(const xbase::FieldDef& field) const override;
    uint32_t recno() const override { return static_cast<uint32_t>(d_.pos_ + 1); }

   private:
    const MemoryData& d_;
  };
  struct Relation {
    std::string alias;
    const MemoryData* child;
    std::function<int(const MemoryData&)> pick;
    mutable std::unique_ptr<xbase::RecordSource> view;
  };
  xbase::TableSchema schema_;
  std::vector<std::string> records_;
  std::map<std::pair<size_t, size_t>, std::string> memos_;
  std::string blank_;
  size_t pos_ = 0;
  Record record_{*this};
  std::vector<Relation> relations_;
  friend class Record;
};

}  // namespace report
