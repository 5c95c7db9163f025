// `kvroada`: the modal dialog in which the clerk completes a road section that a log form's road
// section check has just appended to its buffered road master. It works on the caller's current
// `rdmast` row and answers through `keepedit`: "End Edit/SAVE" true (the caller commits),
// "End Edit/REVERT" false after discarding the new row itself.
#pragma once
#include "formbase/kvform.h"

namespace xbase {
class DataSession;
}

namespace calllog {

class Kvroada : public formbase::KvForm {
  Q_OBJECT
 public:
  Kvroada(xbase::DataSession& callerSession, QWidget* parent = nullptr);
  // Shows the dialog modally until one of its buttons closes it; returns `keepedit`.
  bool exec();

  void endEditSave();
  void endEditRevert();

 private:
  static formbase::FormSpec declaration(Kvroada* self);
  void finish(bool keep);
  bool done_ = false;
};

// The road section check's callback: `keepedit` false, the dialog, its answer.
bool runKvroada(xbase::DataSession& session, QWidget* parent);

}  // namespace calllog
