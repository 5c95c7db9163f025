// Completing a new road section that the log form has just added to the road master.
//
// `kvroada`: the modal dialog in which the clerk completes a road section that a log form's road
// section check has just appended to its buffered road master. It works on the caller's current
// `rdmast` row and answers through `keepedit` (the record dialogs' contract): "End Edit/SAVE"
// true (the caller commits), "End Edit/REVERT" and the close box false after discarding the new
// row. F5 (F10, a right click) in any box goes to `poproad`.
#pragma once
#include "formbase/record_dialog.h"

namespace xbase {
class DataSession;
}

namespace calllog {

class KvroadaDialog : public formbase::RecordDialog {
  Q_OBJECT
 public:
  // `context`: the run's folders and settings for the pickers; the dialog works in `callerSession`.
  KvroadaDialog(xbase::DataSession& callerSession, formbase::FormContext context = {}, QWidget* parent = nullptr);

 protected:
  formbase::FormSpec declaration() override;

 private:
};

// The road section check's callback: the dialog on the session's current road section; its answer.
bool runKvroada(xbase::DataSession& session, const formbase::FormContext& context, QWidget* parent);

}  // namespace calllog
