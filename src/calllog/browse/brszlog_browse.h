// Finding calls in the log: the user narrows it by ranges and an order and browses what is left.
//
// `brszlog`: the modeless log browse filter. Its own data session holds `zlog` (buffered, in
// date order until the first Browse) and `zlogopt`; the eighteen From/To ranges are boxes bound
// to their range variables with the browse's defaults, and the sort-order list shows the label
// kept in `zlogopt`, which every choice writes. Browse orders and filters the form's log and
// shows it in the browse window; the form stays open with its bounds for another Browse.
#pragma once
#include <functional>

#include <QPointer>

#include "formbase/browse_window.h"
#include "formbase/rptform.h"

namespace calllog {

class BrszlogBrowse : public formbase::RptForm {
  Q_OBJECT
 public:
  explicit BrszlogBrowse(formbase::FormContext context, QWidget* parent = nullptr);
  bool load() override;

  // Where the browse window goes (the program's workspace); unset: a window of its own.
  void setShowWindow(std::function<void(QWidget*)> show) { showWindow_ = std::move(show); }
  // What F1 runs in the browse window on the current call.
  void setF1(std::function<void(xbase::Cursor&)> program) { f1_ = std::move(program); }

  // The one-record dialog on the call the window was left on with Ctrl+W, in the form's own
  // session; its answer `keepedit` commits (true) or reverts (false) the buffered change.
  void setEditDialog(std::function<bool(xbase::Cursor&)> dialog) { editDialog_ = std::move(dialog); }

  formbase::BrowseWindow* browseWindow() const { return window_; }
  xbase::Cursor& log();
  // The kept label the list shows, or the one chosen since.
  std::string sortLabel() const;

 protected:
  void continueStep() override;  // "Browse"

 private:
  void windowClosed(formbase::ClosingKey key);
  void editChosenCall();

  std::function<bool(xbase::Cursor&)> editDialog_;
  std::function<void(QWidget*)> showWindow_;
  std::function<void(xbase::Cursor&)> f1_;
  QPointer<formbase::BrowseWindow> window_;
};

// Opens the form modeless; null (the user told why) when it cannot open.
BrszlogBrowse* brszlog(const formbase::FormContext& context, QWidget* parent);

}  // namespace calllog
