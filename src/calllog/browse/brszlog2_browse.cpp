// `brszlog2` (see brszlog2_browse.h).
#include "calllog/browse/brszlog2_browse.h"

#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>

#include "calllog/browse/range_boxes.h"
#include "calllog/browse/work_order_sheet_model.h"
#include "calllog/browse/viewhvtl_window.h"
#include "calllog/log_browse_columns.h"
#include "formbase/form_messages.h"
#include "formbase/form_user_io.h"
#include "formbase/form_widgets.h"
#include "formbase/core/variables.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"

namespace calllog {
namespace {

formbase::DialogSpec dialogSpec(const std::string& dataFolder) {
  return logBrowseSpec({"brszlog2", "Callward File Browse", "Browse Form Selection Screen", "Browse/New Filter", "FROM", "TO"},
                       LogBounds::filterDefaults(), dataFolder, data::logFilterSortOrders());
}

}  // namespace

std::vector<formbase::BrowseColumn> filterBrowseGridColumns() {
  std::vector<formbase::BrowseColumn> out;
  for (const auto& c : filterBrowseColumns()) {
    formbase::BrowseColumn b{c.field, c.heading};
    // A column shown by a rule of its own is never editable.
    if (c.preview > 0) {
      int n = c.preview;
      std::string field = c.field;
      b.shown = [field, n](const xbase::Cursor& r) { return memoPreview(r, field, n); };
    } else if (!c.editable) {
      std::string field = c.field;
      b.shown = [field](const xbase::Cursor& r) { return QString::fromStdString(xbase::toUtf8(r.text(field))); };
    }
    out.push_back(std::move(b));
  }
  return out;
}

Brszlog2Browse::Brszlog2Browse(formbase::FormContext context, LogFilterState& state, QWidget* parent)
    : RptForm(dialogSpec(context.dataFolder), context, parent), state_(state) {
  setModal(true);
}

bool Brszlog2Browse::load() {
  if (!context().session || !session()->find("zlog")) {
    formbase::messageBox(this, QStringLiteral("The Callward file is not open."), QStringLiteral(" "),
                         formbase::MessageIcon::Exclamation);
    return false;
  }
  session()->select("zlog");
  if (!RptForm::load()) return false;
  // The other two browse buttons sit beside "Browse/New Filter" and "Exit".
  addContinueButton("cmdPrevious", QStringLiteral("Browse/Previous Filter"), [this] { browse(); });
  addContinueButton("cmdClear", QStringLiteral("Browse/Clear Filter"), [this] {
    state_.clearFilter(log());
    log().first();
    browse();
  });
  return true;
}

xbase::Cursor& Brszlog2Browse::log() { return session()->cursor("zlog"); }

std::string Brszlog2Browse::sortLabel() const {
  auto v = variablesOf(context()).get(kSortVariable);
  return v ? xbase::rtrim(v->text) : std::string();
}

void Brszlog2Browse::continueStep() {
  state_.newFilter(log(), boundsOf(variablesOf(context()), LogBounds::filterDefaults()), sortLabel());
  browse();
}

void Brszlog2Browse::browse() {
  xbase::Cursor& zlog = log();
  auto* w = new formbase::BrowseWindow(zlog, filterBrowseGridColumns(), QString::fromLatin1(kFilterBrowseTitle),
                                kLogBrowseLayout, showWindow_ ? nullptr : parentWidget());
  w->setEditable(true);
  w->setF1(f1_);
  window_ = w;
  if (showWindow_)
    showWindow_(w);
  else
    w->show();
  w->grid()->setFocus();
  done(QDialog::Accepted);
}

void Brszlog2Browse::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) leftWithEsc_ = true;
  RptForm::keyPressEvent(e);
}

void Brszlog2Browse::closing() {
  try {
    state_.close(context().programFolder, log());
  } catch (const xbase::XbaseError& e) {
    formbase::messageBox(this, formbase::engineErrorText(e), QStringLiteral(" "), formbase::MessageIcon::Exclamation);
  }
  session()->select("zlog");
}

QPointer<formbase::BrowseWindow> brszlog2(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                   std::function<void(QWidget*)> show, std::function<void(xbase::Cursor&)> f1) {
  Brszlog2Browse form(context, state, parent);
  if (!form.load()) return nullptr;
  form.setShowWindow(std::move(show));
  form.setF1(std::move(f1));
  form.exec();
  return form.browseWindow();
}

FilterBrowseEnd browseFromEntryForm(const formbase::FormContext& context, LogFilterState& state, QWidget* parent,
                                    const std::function<void(QWidget*)>& show, app_core::UserIo& io) {
  QPointer<formbase::BrowseWindow> window;
  {
    Brszlog2Browse form(context, state, parent);
    if (!form.load()) return FilterBrowseEnd::Esc;
    form.setShowWindow(show);
    // F1 in the browse shows the call's work-sheet lines.
    form.setF1(viewhvtlKey(context.dataFolder, io));
    form.exec();
    if (form.leftWithEsc()) return FilterBrowseEnd::Esc;
    window = form.browseWindow();
  }
  if (!window) return FilterBrowseEnd::Chosen;  // Exit counts as a choice
  // The browse window is not modal: the entry form's step waits here until it closes.
  formbase::ClosingKey key = window->closingKey();
  if (key == formbase::ClosingKey::None) {
    QEventLoop wait;
    QObject::connect(window, &formbase::BrowseWindow::closedWith, &wait, [&](formbase::ClosingKey k) {
      key = k;
      wait.quit();
    });
    QObject::connect(window, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
  }
  return key == formbase::ClosingKey::Esc ? FilterBrowseEnd::Esc : FilterBrowseEnd::Chosen;
}

}  // namespace calllog
