// The log labels' run without its form: the calls within the ranges, in the chosen label order,
// held in memory (nothing is written to the data folder), and the label layouts.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "formbase/core/report_types.h"
#include "reports/log_ranges.h"
#include "xbase/expression.h"
#include "xbase/predicate.h"

namespace reports {

const std::vector<std::string>& labelOrders();  // the fourteen, in list order
inline const char* const kDefaultLabelOrder = "Company Name";
// The fields an order sorts by, every one ascending; an order outside the list: the log number's.
const std::vector<std::string>& labelOrderFields(const std::string& order);

const std::vector<formbase::ReportType>& labelTypes();  // label layouts, each marked so
inline const char* const kDefaultLabelType = "Three Labels Across";
std::string labelLayoutFor(const std::string& labelType);  // outside the list: "zlab3"

// One selected call: the record image and its memos, copied at the run.
class LabelRecord final : public xbase::RecordSource {
 public:
  LabelRecord(const xbase::TableSchema& schema, xbase::CodePage page, std::string image,
              std::vector<std::string> memos, uint32_t recno)
      : schema_(&schema), page_(page), image_(std::move(image)), memos_(std::move(memos)), recno_(recno) {}
  const xbase::TableSchema& schema() const override { return *schema_; }
  const uint8_t* record() const override { return reinterpret_cast<const uint8_t*>(image_.data()); }
  std::string memoBytes(const xbase::FieldDef& field) const override;
  xbase::CodePage codePage() const override { return page_; }
  uint32_t recno() const override { return recno_; }

 private:
  const xbase::TableSchema* schema_;
  xbase::CodePage page_;
  std::string image_;
  std::vector<std::string> memos_;  // by field index
  uint32_t recno_;
};

// The result set `mycursor`: every column of the selected calls, in the label order.
struct LabelSet {
  xbase::TableSchema schema;
  xbase::CodePage page = xbase::CodePage::Cp1252;
  std::vector<LabelRecord> records;
};

// The log's calls meeting `where`, every column copied, in order of `orderFields` (each
// ascending, text as stored, an empty date first; ties in record order). Reads the log shared;
// throws XbaseError when it cannot be read.
std::unique_ptr<LabelSet> selectLogRecords(const std::string& dataFolder, const xbase::Predicate& where,
                                           const std::vector<std::string>& orderFields);
std::unique_ptr<LabelSet> selectLabels(const std::string& dataFolder, const RangeValues& ranges,
                                       const std::string& labelOrder);

}  // namespace reports
