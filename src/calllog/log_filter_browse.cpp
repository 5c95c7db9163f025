#include "calllog/log_filter_browse.h"

#include "data/catalogue.h"
#include "xbase/cursor.h"

namespace calllog {
namespace {

// The tag of a label, or record order when this table's index lacks it.
void orderByLabel(xbase::Cursor& zlog, const std::vector<data::SortOrder>& list, const std::string& label) {
  std::string tag = data::sortTagForLabel(list, label);
  for (const auto& t : zlog.tags())
    if (xbase::equalsNoCase(t.name, tag)) {
      zlog.setOrder(tag);
      return;
    }
  zlog.setOrder("");
}

}  // namespace

bool browseLog(xbase::Cursor& zlog, const LogBounds& bounds, const std::string& sortLabel) {
  orderByLabel(zlog, data::logBrowseSortOrders(), sortLabel);
  zlog.setFilter(browseFilter(bounds));
  return zlog.first();
}

void LogFilterState::newFilter(xbase::Cursor& zlog, const LogBounds& bounds, const std::string& sortLabel) {
  zlog.clearFilter();
  orderByLabel(zlog, data::logFilterSortOrders(), sortLabel);
  conditions_ = newFilterConditions(bounds);
  // Every condition names a field of the log with its kind, so the predicate always forms.
  if (auto p = toPredicate(conditions_, zlog.schema())) zlog.setFilter(std::move(*p));
  zlog.first();
}

void LogFilterState::clearFilter(xbase::Cursor& zlog) {
  zlog.clearFilter();
  conditions_.clear();
}

bool LogFilterState::close(const std::string& programFolder, const xbase::Cursor& zlog) const {
  return writeSavedFilter(programFolder, "zlog", {conditions_, zlog.order()});
}

}  // namespace calllog
