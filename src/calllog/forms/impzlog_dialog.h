// Copying calls from another data folder's log into this one.
//
// `impzlog`, "Import Callward Records ": the source folder box with "Select Folder", the eight
// From/To ranges loaded from `kbrfparm`, their pickers through `kbrfpopi`, and "Append Records"
// and Exit. Append Records runs the import (calllog/log_import.h) and closes after its count; a
// refused source keeps the form open for another folder. `fileloc` follows the folder box.
#pragma once
#include <functional>

#include <QString>

#include "app_core/user_io.h"
#include "calllog/log_import.h"
#include "formbase/rptform.h"

class QLineEdit;
class QPushButton;

namespace calllog {

class ImpzlogDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  ImpzlogDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent = nullptr);

  QLineEdit* folderBox() const;
  const ImportOutcome& lastOutcome() const { return outcome_; }

  // The system's folder dialog (empty when cancelled); tests replace it.
  std::function<QString()> chooseFolder;

 protected:
  formbase::DialogSpec declaration() override;
  void continueStep() override;

 private:
  QWidget* makeSelectButton(QWidget* page);
  void followFolderBox();

  app_core::UserIo& io_;
  ImportOutcome outcome_;
};

// Opens the dialog and waits for it.
void impzlog(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent = nullptr);

}  // namespace calllog
