// Choosing which calls the log entry form works on, and in what order, and browsing them.
//
// `brszlog2`: the modal log filter browse of the entry form's Browse. It opens no table: it works
// on the `zlog` of the entry form's session, so the filter and order it leaves stay in force there.
// The eighteen ranges open at this browse's defaults; the sort-order list is its own variant,
// bound to the kept label. Browse/New Filter orders by the label and filters on vendor number at
// least 0 and the bounds that differ from their defaults; Previous Filter keeps filter and order;
// Clear Filter drops the filter and keeps the order. Each shows the editable browse window, its
// log number and notes preview read-only, and closes the dialog. Every close, Exit included,
// writes the filter and order in force into the workstation's "Zlog" row of `dfilter` (none is
// created without the file).
#pragma once
#include "calllog/forms/zlog_form.h"
#include "calllog/log_filter_browse.h"
#include "formbase/browse_filter/browse_filter.h"

namespace calllog {

formbase::BrowseFilterSpec brszlog2Spec();

class Brszlog2Browse : public formbase::BrowseFilterForm {
  Q_OBJECT
 public:
  // `context.session` holds the entry form's `zlog`; `kept` is the filter the entry form keeps
  // beside that cursor, and outlives the dialog.
  Brszlog2Browse(formbase::FormContext context, data::KeptFilter& kept, QWidget* parent = nullptr);
};

// The entry form's Browse (filed as its FilterBrowse): the dialog, then a wait until its
// browse window has closed; how it ended. F1 in the window shows the call's work-sheet lines,
// its messages going to `io`.
FilterBrowseEnd browseFromEntryForm(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                    const std::function<void(QWidget*)>& show, app_core::UserIo& io);

}  // namespace calllog
