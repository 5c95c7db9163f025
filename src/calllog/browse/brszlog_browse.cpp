// `brszlog` (see brszlog_browse.h).
#include "calllog/browse/brszlog_browse.h"

#include "calllog/kept_sort_order.h"
#include "calllog/log_browse_columns.h"
#include "calllog/log_browse_ranges.h"

namespace calllog {

// Describes the log browse filter as a spec and opens it as a form. brszlogSpec fills the spec and
// calls keptLogOrder for its sort-order part, which takes the list as a parameter so that another
// browse can share it; BrszlogBrowse hands the result to its base form, and brszlog creates and
// loads that form.
void keptLogOrder(formbase::BrowseFilterSpec& s, const std::vector<data::SortOrder>& list) {
  s.orderVar = "csortby9";
  s.orders = list;
  s.defaultOrder = "Log Number";
  s.unlistedOrder = "logno";
  s.keptOrder = [](const formbase::FormContext& c) { return keptSortLabel(c.dataFolder); };
  s.keepOrder = [](const formbase::FormContext& c, const std::string& label) { keepSortLabel(c.dataFolder, label); };
}

formbase::BrowseFilterSpec brszlogSpec() {
  formbase::BrowseFilterSpec s;
  s.name = "brszlog";
  s.caption = "Select Records to Display and Sort Order";
  s.heading = "Callward File Filter";
  s.table = "zlog";
  s.ownTable = true;
  s.openOrder = "date1";
  s.ranges = browseRanges();
  s.includeHeading = "";
  s.fromHeading = "From";
  s.toHeading = "To";
  s.browseText = "&Browse";
  s.previousAndClear = false;
  s.filterFrom = formbase::FilterFrom::EveryRange;
  keptLogOrder(s, data::logBrowseSortOrders());
  s.windowTitle = "Callward File";
  s.layout = kLogBrowseLayout;
  s.fieldHeading = logFieldCaption;
  s.showsWindow = true;
  s.editRefused = "The call was changed at another workstation; your edit was not saved.";
  s.dispatcher = "kbrfpop";
  return s;
}

BrszlogBrowse::BrszlogBrowse(formbase::FormContext context, QWidget* parent)
    : BrowseFilterForm(brszlogSpec(), std::move(context), nullptr, parent) {}

// The form comes back loaded but not yet shown; showing it is the caller's task. It deletes itself
// on closing, so a plain pointer to it must not be used after that.
BrszlogBrowse* brszlog(const formbase::FormContext& context, QWidget* parent) {
  auto* form = new BrszlogBrowse(context, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  // A form that fails to load is never shown or closed, so delete-on-close would not free it.
  if (!form->load()) {
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace calllog
