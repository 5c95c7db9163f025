// The log labels' result set as the report engine's data.
#pragma once
#include "platform/report/report_runner.h"
#include "reports/log_labels.h"

namespace reports {

class LabelData final : public report::ReportData {
 public:
  explicit LabelData(const LabelSet& set) : set_(set), blank_(set.schema, set.page, set.schema.blankRecord(), {}, 0) {}
  bool first() override {
    pos_ = 0;
    return !eof();
  }
  bool next() override {
    if (pos_ < set_.records.size()) ++pos_;
    return !eof();
  }
  bool eof() const override { return pos_ >= set_.records.size(); }
  // Past the end (an empty selection too) the engine reads a blank record.
  const xbase::RecordSource& current() const override {
    return eof() ? static_cast<const xbase::RecordSource&>(blank_) : set_.records[pos_];
  }

 private:
  const LabelSet& set_;
  LabelRecord blank_;
  size_t pos_ = 0;
};

}  // namespace reports
