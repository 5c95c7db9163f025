// Making a call out of each picture of a folder.
//
// `getpicsf`, "Create Records in Callward File from Pictures ": the picture folder box (`spics`),
// "Select Directory", the picture being made into a call, and Continue and Exit. Continue runs the
// picture import (geo/pictures/picture_import.h) with the run's settings and closes the dialog;
// a folder it cannot use keeps it open. `curdeflt` holds the current folder while it is open.
#pragma once
#include "formbase/path_box.h"
#include "formbase/rptform.h"
#include "geo/pictures/picture_import.h"

class QLabel;
class QPushButton;

namespace geo {

class GetpicsfDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  GetpicsfDialog(formbase::FormContext context, QWidget* parent = nullptr);

  QLineEdit* folderBox() const;
  QPushButton* selectButton() const;
  QLabel* pictureView() const { return picture_; }
  const PictureImportRun& lastRun() const { return run_; }

  // The folder dialog of "Select Directory"; empty: the system's. Tests replace it.
  formbase::PathDialog chooseFolder;

 protected:
  formbase::DialogSpec declaration() override;
  void continueStep() override;

 private:
  QWidget* makePictureView(QWidget* page);
  void showPicture(const std::string& path);

  QLabel* picture_ = nullptr;
  PictureImportRun run_;
};

// Opens the dialog and waits for it.
void getpicsf(const formbase::FormContext& context, QWidget* parent = nullptr);

}  // namespace geo
