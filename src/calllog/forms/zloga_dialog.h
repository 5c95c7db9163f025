// Editing the call chosen in the log browse, alone in a dialog of its own.
//
// `zloga`: the modal one-record dialog over the log browse's current call, in the caller's data
// session and buffering. It opens six lookup tables of its own, no relation, and has no record
// bar; it ends as the record dialogs do: "End Edit/SAVE" answers `keepedit` true (the caller
// commits), "End Edit/REVERT" and the window's own close control false after discarding the
// call's changes. Its five pages are the entry form's, the GPS page with the globe view in place
// of the position's date, notes, address and sources.
#pragma once
#include <functional>
#include <string>

#include "app_core/user_io.h"
#include "calllog/forms/log_media.h"
#include "formbase/record_dialog.h"

namespace xbase {
class DataSession;
}

namespace calllog {

class ZlogaDialog : public formbase::RecordDialog {
  Q_OBJECT
 public:
  ZlogaDialog(xbase::DataSession& callerSession, formbase::FormContext context, app_core::UserIo& io,
        QWidget* parent = nullptr);

  // The road section dialog (returns `keepedit`); tests replace it.
  std::function<bool()> editNewSection;
  LogMedia& media() { return media_; }

  // The GPS page's globe buttons: the call's position as a KML view for the desktop's handler,
  // and the globe image, which cannot be saved here (the record stays as it is).
  void displayOnGlobe();
  void saveGlobeImage();

  void refreshForm() override;

 protected:
  void positioncursor() override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;

 protected:
  formbase::FormSpec declaration() override;

 private:
  void appendMediaPages(formbase::FormSpec& s);
  void backToDate();

  app_core::UserIo& io_;
  std::string lstrdsec_ = " ";
  std::string origstru_;
  LogMedia media_;
};

// The log browse's Ctrl+W: the dialog on `session`'s current call; its answer.
bool runZloga(xbase::DataSession& session, const formbase::FormContext& context, app_core::UserIo& io,
              QWidget* parent);

}  // namespace calllog
