// The steps of the log browses on their log cursor, without the dialogs: `brszlog`'s Browse,
// `brszlog2`'s three browse buttons on the entry form's own cursor, and its closing, which keeps
// the filter and order in force in the workstation's "Zlog" row of `dfilter`.
#pragma once
#include <string>

#include "calllog/log_browse_ranges.h"
#include "data/kept_filter.h"

namespace xbase {
class Cursor;
}

namespace calllog {

// `brszlog`'s Browse: the order of the label (its own list), every range as a filter, the first
// passing call current. False when no call passes.
bool browseLog(xbase::Cursor& zlog, const LogBounds& bounds, const std::string& sortLabel);

// The filter `brszlog2` has left on the entry form's log cursor, kept beside it by the entry form.
class LogFilterState : public data::KeptFilter {
 public:
  // Browse/New Filter: the order of the label (the filter browse's list) and the conditions of
  // the bounds; the first passing call current.
  void newFilter(xbase::Cursor& zlog, const LogBounds& bounds, const std::string& sortLabel);
  // Browse/Clear Filter, and the entry form's Add: no filter, the order kept.
  void clearFilter(xbase::Cursor& zlog);
  // Closing, whichever button closed the dialog: the "Zlog" row gets the filter and order in
  // force. False when the workstation has no `dfilter` (nothing is created).
  bool close(const std::string& programFolder, const xbase::Cursor& zlog) const;
};

}  // namespace calllog
