// Finding calls in the log: the user narrows it by ranges and an order and browses what is left.
//
// `brszlog`: the modeless log browse filter. Its own data session holds `zlog` (buffered, in
// date order until the first Browse); the eighteen From/To ranges are boxes bound to their range
// variables with the browse's defaults, and the sort-order list shows the label kept in `zlogopt`,
// which every choice writes. Browse orders the log and filters it by every range, and shows it in
// the browse window, every field headed by its caption on the entry form; the form stays open
// with its bounds for another Browse. Ctrl+W in the window opens the edit dialog on the call.
#pragma once
#include <vector>

#include "data/catalogue.h"
#include "formbase/browse_filter/browse_filter.h"

namespace calllog {

// The sort-order list both log browses show, of `list`: the label kept in `zlogopt`, "Log Number"
// where the list does not offer it.
void keptLogOrder(formbase::BrowseFilterSpec& s, const std::vector<data::SortOrder>& list);

formbase::BrowseFilterSpec brszlogSpec();

class BrszlogBrowse : public formbase::BrowseFilterForm {
  Q_OBJECT
 public:
  explicit BrszlogBrowse(formbase::FormContext context, QWidget* parent = nullptr);
  xbase::Cursor& log() { return table(); }
};

// Opens the form modeless; null (the user told why) when it cannot open.
BrszlogBrowse* brszlog(const formbase::FormContext& context, QWidget* parent);

}  // namespace calllog
