// Choosing which calls the log entry form works on, and in what order, and browsing them.
//
// `brszlog2`: the modal log filter browse of the entry form's Browse. It opens no table: it works
// on the `zlog` of the entry form's session, so the filter and order it leaves stay in force there.
// The eighteen ranges open at this browse's defaults; the sort-order list is its own variant,
// bound to the kept label. Browse/New Filter orders by the label and filters on vendor number at
// least 0 and the bounds that differ from their defaults; Previous Filter keeps filter and order;
// Clear Filter drops the filter and keeps the order. Each shows the editable browse window and
// closes the dialog. Every close, Exit included, writes the filter and order in force into the
// workstation's "Zlog" row of `dfilter` (none is created without the file).
#pragma once
#include <functional>

#include <QPointer>

#include "calllog/forms/zlog_form.h"
#include "formbase/browse_window.h"
#include "calllog/log_filter_browse.h"
#include "formbase/rptform.h"

namespace calllog {

class Brszlog2Browse : public formbase::RptForm {
  Q_OBJECT
 public:
  // `context.session` holds the entry form's `zlog`; `state` is the filter the entry form keeps
  // beside that cursor, and outlives the dialog.
  Brszlog2Browse(formbase::FormContext context, LogFilterState& state, QWidget* parent = nullptr);
  bool load() override;

  void setShowWindow(std::function<void(QWidget*)> show) { showWindow_ = std::move(show); }
  void setF1(std::function<void(xbase::Cursor&)> program) { f1_ = std::move(program); }

  // The window the last browse button showed; it outlives the dialog.
  formbase::BrowseWindow* browseWindow() const { return window_; }
  xbase::Cursor& log();
  std::string sortLabel() const;

  // The dialog was left with the Esc key (not through Exit or a browse).
  bool leftWithEsc() const { return leftWithEsc_; }

 protected:
  void continueStep() override;  // "Browse/New Filter"
  void closing() override;       // the "Zlog" row of `dfilter`
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void browse();

  LogFilterState& state_;
  std::function<void(QWidget*)> showWindow_;
  std::function<void(xbase::Cursor&)> f1_;
  QPointer<formbase::BrowseWindow> window_;
  bool leftWithEsc_ = false;
};

// The browse window's columns: the 34 of the filter browse, the log number and notes preview
// read-only.
std::vector<formbase::BrowseColumn> filterBrowseGridColumns();

// What the entry form's Browse calls: runs the dialog modally on the context's session and
// returns the browse window it showed (null after Exit, or when it could not open). The caller
// reads the window's closing key when it closes.
QPointer<formbase::BrowseWindow> brszlog2(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                   std::function<void(QWidget*)> show = {},
                                   std::function<void(xbase::Cursor&)> f1 = {});

// The entry form's Browse (filed as its FilterBrowse): the dialog, then a wait until its browse
// window has closed; how it ended. F1's messages go to `io`.
FilterBrowseEnd browseFromEntryForm(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                    const std::function<void(QWidget*)>& show, app_core::UserIo& io);

}  // namespace calllog
