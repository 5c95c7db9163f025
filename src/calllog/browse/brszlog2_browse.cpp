// `brszlog2` (see brszlog2_browse.h).
#include "calllog/browse/brszlog2_browse.h"

#include "calllog/browse/brszlog_browse.h"
#include "calllog/browse/viewhvtl_window.h"
#include "calllog/browse/work_order_sheet_model.h"
#include "calllog/log_browse_columns.h"
#include "calllog/log_browse_ranges.h"
#include "platform/widget_user_io.h"

namespace calllog {
namespace {

// The columns of the filter browse; one shown by a rule of its own is never editable.
std::vector<formbase::BrowseColumn> gridColumns() {
  std::vector<formbase::BrowseColumn> out;
  for (const LogBrowseColumn& c : filterBrowseColumns()) {
    formbase::BrowseColumn b{c.field, c.heading};
    // The display rules outlive this loop, so each lambda captures its own string copy of the
    // field name.
    std::string field = c.field;
    // A preview length wins over the editable test: a column with n above 0 shows memoPreview cut
    // by n, and only one with n of 0 or less is then checked for being read-only. An editable
    // column without a preview gets no `shown` rule.
    if (int n = c.preview; n > 0)
      b.shown = [field, n](const xbase::Cursor& r) { return memoPreview(r, field, n); };
    else if (!c.editable)
      b.shown = [field](const xbase::Cursor& r) { return QString::fromStdString(xbase::toUtf8(r.text(field))); };
    out.push_back(std::move(b));
  }
  return out;
}

}  // namespace

formbase::BrowseFilterSpec brszlog2Spec() {
  formbase::BrowseFilterSpec s;
  s.name = "brszlog2";
  s.caption = "Callward File Browse";
  s.table = "zlog";
  s.notOpen = "The Callward file is not open.";
  s.ranges = filterRanges();
  s.includeHeading = "";
  // The bound is inclusive: a vendor number of 0 passes and -1 is left out.
  s.always = {data::FilterCondition::number_("vendorno", data::Bound::AtLeast, 0)};
  keptLogOrder(s, data::logFilterSortOrders());
  s.alwaysEditable = true;
  s.windowTitle = kFilterBrowseTitle;
  s.layout = kLogBrowseLayout;
  s.columns = gridColumns();
  s.showsWindow = true;
  s.escapeGoesBack = true;
  s.dispatcher = "kbrfpop";
  return s;
}

Brszlog2Browse::Brszlog2Browse(formbase::FormContext context, data::KeptFilter& kept, QWidget* parent)
    : BrowseFilterForm(brszlog2Spec(), std::move(context), &kept, parent) {}

FilterBrowseEnd browseFromEntryForm(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                    const std::function<void(QWidget*)>& show, app_core::UserIo& io) {
  // The key program from viewhvtlKey keeps a reference to `io`, not a copy, so `io` has to live
  // until the browse window is gone. A true result becomes Chosen, false becomes Esc.
  return formbase::runBrowseFilter(brszlog2Spec(), context, state, parent, show, viewhvtlKey(context.dataFolder, io))
             ? FilterBrowseEnd::Chosen
             : FilterBrowseEnd::Esc;
}

}  // namespace calllog
