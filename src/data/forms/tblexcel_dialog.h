// Exporting a table to a spreadsheet file.
//
// The export form `tblexcel` (System > "Export Tables to Excel"): a path box showing the table
// exported last, "Select Table to Export", "Continue" and "Exit". Continue exports the named
// table through the `tblexcel` program and leaves the form open for a further export.
#pragma once
#include <functional>
#include <string>

#include "formbase/path_box.h"
#include "formbase/rptform.h"

class QLineEdit;
class QPushButton;

namespace data {

class TblexcelDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  TblexcelDialog(formbase::FormContext context, QWidget* parent = nullptr);

  bool load() override;
  void continueExport();  // "Continue"

  QLineEdit* pathBox() const { return path_; }
  QPushButton* selectButton() const { return select_; }
  QPushButton* continueButton() const { return continue_; }
  QPushButton* exitButton() const { return exit_; }
  const std::string& lastWorkbook() const { return lastWorkbook_; }

  // The file dialog of "Select Table to Export"; empty: the system's. Tests replace it.
  formbase::PathDialog chooseTable;
  // Opens the finished workbook in the desktop's spreadsheet program; tests replace it.
  std::function<std::string(const std::string&)> openWorkbook;

 private:
  QLineEdit* path_ = nullptr;
  QPushButton* select_ = nullptr;
  QPushButton* continue_ = nullptr;
  QPushButton* exit_ = nullptr;
  std::string lastWorkbook_;
};

// Opens the form modally and returns when it closes.
void tblexcel(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace data
