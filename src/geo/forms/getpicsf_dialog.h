// Making a call out of each picture of a folder.
//
// `getpicsf`, "Create Records in Callward File from Pictures ": the picture folder box (`spics`),
// "Select Directory", the picture being made into a call, and Continue and Exit. Continue runs the
// picture import (geo/pictures/picture_import.h) with the run's settings and closes the dialog;
// a folder it cannot use keeps it open. `curdeflt` holds the current folder while it is open.
#pragma once
#include <functional>

#include <QString>

#include "app_core/user_io.h"
#include "formbase/rptform.h"
#include "geo/pictures/picture_import.h"

class QLabel;
class QPushButton;

namespace geo {

class GetpicsfDialog : public formbase::RptForm {
  Q_OBJECT
 public:
  GetpicsfDialog(formbase::FormContext context, app_core::UserIo& io, QWidget* parent = nullptr);

  QLineEdit* folderBox() const;
  QPushButton* selectButton() const { return select_; }
  QLabel* pictureView() const { return picture_; }
  const PictureImportRun& lastRun() const { return run_; }

  // The system's folder dialog (empty when cancelled); tests replace it.
  std::function<QString()> chooseFolder;

 protected:
  formbase::DialogSpec declaration() override;
  void continueStep() override;

 private:
  QWidget* makeSelectButton(QWidget* page);
  QWidget* makePictureView(QWidget* page);
  void showPicture(const std::string& path);

  app_core::UserIo& io_;
  QPushButton* select_ = nullptr;
  QLabel* picture_ = nullptr;
  PictureImportRun run_;
};

// Opens the dialog and waits for it.
void getpicsf(const formbase::FormContext& context, app_core::UserIo& io, QWidget* parent = nullptr);

}  // namespace geo
