// Copying calls from another data folder's log into this one.
//
// `impzlog`, "Import Callward Records ": the source folder box with "Select Folder", the eight
// From/To ranges loaded from `kbrfparm`, their pickers through `kbrfpopi`, and "Append Records"
// and Exit. Append Records runs the import (calllog/log_import.h) and closes after its count; a
// refused source keeps the form open for another folder. `fileloc` follows the folder box.
#pragma once
#include "calllog/log_import.h"
#include "formbase/path_box.h"
#include "formbase/rptform.h"

class QLineEdit;

namespace calllog {

class ImpzlogDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  ImpzlogDialog(formbase::FormContext context, QWidget* parent = nullptr);

  QLineEdit* folderBox() const;
  const ImportOutcome& lastOutcome() const { return outcome_; }

  // The folder dialog of "Select Folder"; empty: the system's. Tests replace it.
  formbase::PathDialog chooseFolder;

 protected:
  formbase::DialogSpec declaration() override;
  void continueStep() override;

 private:
  void followFolderBox();

  ImportOutcome outcome_;
};

// Opens the dialog and waits for it.
void impzlog(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace calllog
