// `brszlog` (see brszlog_browse.h).
#include "calllog/browse/brszlog_browse.h"

#include <QPushButton>
#include <QTableView>

#include "calllog/browse/range_boxes.h"
#include "calllog/log_browse_columns.h"
#include "calllog/log_browse_ranges.h"
#include "calllog/log_filter_browse.h"
#include "data/catalogue.h"
#include "formbase/form_messages.h"
#include "formbase/window_size.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace calllog {
namespace {

formbase::DialogSpec dialogSpec(const std::string& dataFolder) {
  return logBrowseSpec({"brszlog", "Select Records to Display and Sort Order", "Callward File Filter", "&Browse", "From", "To"},
                       LogBounds::browseDefaults(), dataFolder, data::logBrowseSortOrders());
}

}  // namespace

BrszlogBrowse::BrszlogBrowse(formbase::FormContext context, QWidget* parent)
    : RptForm(dialogSpec(context.dataFolder), context, parent) {
  setModal(false);
}

bool BrszlogBrowse::load() {
  try {
    xbase::OpenOptions o;
    o.buffering = xbase::Buffering::Table;
    auto& zlog = session()->open(data::joinPath(context().dataFolder, data::table("zlog").fileName()), "zlog", o);
    zlog.setOrder("date1");
    zlog.first();
  } catch (const xbase::XbaseError& e) {
    formbase::messageBox(this, formbase::engineErrorText(e), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return false;
  }
  return RptForm::load();
}

xbase::Cursor& BrszlogBrowse::log() { return session()->cursor("zlog"); }

std::string BrszlogBrowse::sortLabel() const {
  auto v = variablesOf(context()).get(kSortVariable);
  return v ? xbase::rtrim(v->text) : std::string();
}

void BrszlogBrowse::continueStep() {
  if (window_) {  // a new Browse replaces the window without choosing from it
    window_->disconnect(this);
    window_->close();
  }
  LogBounds bounds = boundsOf(variablesOf(context()), LogBounds::browseDefaults());
  xbase::Cursor& zlog = log();
  zlog.revert();
  browseLog(zlog, bounds, sortLabel());
  std::vector<formbase::BrowseColumn> columns = formbase::everyField(zlog);
  for (formbase::BrowseColumn& c : columns) c.heading = logFieldCaption(c.field);
  auto* w = new formbase::BrowseWindow(zlog, std::move(columns), QStringLiteral("Callward File"), kLogBrowseLayout,
                                showWindow_ ? nullptr : this);
  w->setF1(f1_);
  connect(w, &formbase::BrowseWindow::closedWith, this, &BrszlogBrowse::windowClosed);
  window_ = w;
  if (showWindow_)
    showWindow_(w);
  else
    w->show();
  w->grid()->setFocus();
}

void BrszlogBrowse::windowClosed(formbase::ClosingKey key) {
  if (key != formbase::ClosingKey::CtrlW || !editDialog_ || log().eof()) return;
  // The dialog comes once the window has gone: the grid does not stay behind it.
  QMetaObject::invokeMethod(this, [this] { editChosenCall(); }, Qt::QueuedConnection);
}

void BrszlogBrowse::editChosenCall() {
  xbase::Cursor& zlog = log();
  if (zlog.eof()) return;
  bool keepedit = editDialog_(zlog);
  formbase::bringToFront(this);
  if (!keepedit) {
    zlog.revert();
    return;
  }
  try {
    zlog.commit();
  } catch (const xbase::XbaseError&) {  // another workstation changed the call meanwhile
    zlog.revert();
    formbase::messageBox(this, QStringLiteral("The call was changed at another workstation; your edit was not saved."),
                         QStringLiteral(" "), formbase::MessageIcon::Exclamation);
  }
}

BrszlogBrowse* brszlog(const formbase::FormContext& context, QWidget* parent) {
  auto* form = new BrszlogBrowse(context, parent);
  form->setAttribute(Qt::WA_DeleteOnClose);
  if (!form->load()) {
    delete form;
    return nullptr;
  }
  return form;
}

}  // namespace calllog
