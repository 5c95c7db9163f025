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
  clear(zlog);
  orderByLabel(zlog, data::logFilterSortOrders(), sortLabel);
  // Every condition names a field of the log with its kind, so the filter always forms.
  set(zlog, newFilterConditions(bounds));
  zlog.first();
}

void LogFilterState::clearFilter(xbase::Cursor& zlog) { clear(zlog); }

bool LogFilterState::close(const std::string& programFolder, const xbase::Cursor& zlog) const {
  return save(programFolder, "zlog", zlog);
}

}  // namespace calllog
