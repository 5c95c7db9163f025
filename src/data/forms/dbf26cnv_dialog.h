// Rewriting a table in the older table format.
//
// The conversion form `dbf26cnv`, "Change Data File To 2.6 Data File": a path box (`selfile`),
// "Select File", "Confirm" and "Abort". Confirm rewrites the named table in the older format
// under its own name. No menu opens it; it is a modeless window whose controls follow its size.
#pragma once
#include "formbase/path_box.h"
#include "formbase/rptform.h"

class QLineEdit;
class QPushButton;

namespace data {

class Dbf26cnvDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  Dbf26cnvDialog(formbase::FormContext context, QWidget* parent = nullptr);

  bool load() override;
  bool confirm();  // "Confirm": true when the table was converted

  QLineEdit* pathBox() const { return path_; }
  QPushButton* selectButton() const { return select_; }
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* abortButton() const { return abort_; }

  // The file dialog of "Select File"; empty: the system's. Tests replace it.
  formbase::PathDialog chooseTable;

 private:
  QLineEdit* path_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* abort_ = nullptr;
};

// Opens the form without waiting; it deletes itself when closed.
Dbf26cnvDialog* dbf26cnv(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace data
