// The log labels' result set as the report engine's data.
#pragma once
#include "platform/report/report_runner.h"
#include "reports/log_labels.h"

namespace reports {

class LabelData final : public report::ReportData {
 public:
  explicit LabelData(const LabelSet& set) : set_(set) {}
  bool first() override {
    pos_ = 0;
    return !eof();
  }
  bool next() override {
    if (pos_ < set_.records.size()) ++pos_;
    return !eof();
  }
  bool eof() const override { return pos_ >= set_.records.size(); }
  const xbase::RecordSource& current() const override { return set_.records.at(pos_); }

 private:
  const LabelSet& set_;
  size_t pos_ = 0;
};

}  // namespace reports
