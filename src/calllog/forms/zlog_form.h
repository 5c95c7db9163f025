// The log entry form `zlog` ("ZLOG-Callward"): five pages over the log, its field rules calling
// the call log's programs, numbering and defaults on Add, the constituent update on Save, the
// road section check with its dialog, and the page-1 shortcut menu. Opened by "Callward File".
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "app_core/user_io.h"
#include "calllog/forms/log_media.h"
#include "calllog/log_filter_browse.h"
#include "formbase/kvframe.h"

namespace platform {
class GpsReceiver;
}

namespace calllog {

class ConstituentNote;

// How the log filter browse `brszlog2` ended: with Esc (in the dialog or in its browse window), or
// otherwise, which counts as a choice (Ctrl+W, the window's close control, the dialog's Exit). On
// a choice the log stands on the call chosen, past its end when none was.
enum class FilterBrowseEnd { Chosen, Esc };

// The entry form's Browse: runs the dialog modally on `context.session`'s `zlog` and waits until
// its browse window has closed; `show` puts that window into the program's workspace (unset: a
// window of its own). The browse lives in a library that links this one (it opens `zloga` from
// here), so it reaches the form as a hook of the run's registry; none: "Feature not available.".
using FilterBrowse = std::function<FilterBrowseEnd(const formbase::FormContext& context, LogFilterState& state,
                                                   QWidget* parent, const std::function<void(QWidget*)>& show)>;

// The fixed PDF target of the form, under the program folder.
std::string zlogPdfTarget(const std::string& programFolder);

class ZlogForm : public formbase::KvFrame {
  Q_OBJECT
 public:
  ZlogForm(formbase::FormContext context, QWidget* parent = nullptr);
  ~ZlogForm() override;

  // The page-1 shortcut menu's entries 1 to 5 (`gridpop1`).
  void gridpop1(int entry);
  const std::string& pdfTarget() const { return pdfTarget_; }

  // Seams the tests replace: the road section dialog (returns `keepedit`), the Print Options
  // answer and the receiver; the file dialogs are the media pages'.
  std::function<bool()> editNewSection;
  std::function<std::string()> choosePrintWhere;
  std::unique_ptr<platform::GpsReceiver> receiver;
  LogMedia& media() { return media_; }

  // Where the log filter browse puts its browse window (the program's workspace); unset: a
  // window of its own.
  void setShowWindow(std::function<void(QWidget*)> show) { showWindow_ = std::move(show); }
  const LogFilterState& filterState() const { return filterState_; }

  void refreshForm() override;

 protected:
  formbase::FormSpec declaration() override;
  bool prepareNewRecord() override;
  void positioncursor() override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;
  bool openBrowse() override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // The record bar's steps.
  void beforeAdd();
  bool beforeSave();
  bool numberBlankRecord();
  void checkRoadSection();
  void printWorkOrder(int entry);
  void makepdf(const std::string& layout);
  void prtlog();
  void duplicateRecord();
  void appendMediaPages(formbase::FormSpec& s);
  void showPageMenu(const QPoint& at);
  void selectGeocodedPhoto();
  void retrieveGpsLocation();
  std::string setting(const char* name) const;

  std::string origstru_;  // a structure box's value when it got the focus, trimmed
  std::string pdfTarget_;
  LogMedia media_;
  LogFilterState filterState_;  // the filter the log filter browse left on the log
  std::function<void(QWidget*)> showWindow_;
  bool browsing_ = false;  // the filter browse's window is open over this form's log
  std::unique_ptr<ConstituentNote> note_;  // the Save under way
};

}  // namespace calllog
