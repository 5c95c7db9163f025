// Telling the user which program and version this is, and who owns it.
//
// The about box `app_aboutbox`: caption, telephone image, version and company, the label
// "Release Date" with "02/08/24", a read-only box with the owner's name `cfcompany`, and the
// button "Go To Kembreys, Inc. Web Site", which opens the address of the setting `cfwebsite`
// in the desktop's browser (no address: the button is off).
#pragma once
#include <QDialog>

namespace shell {

class AppAboutboxDialog : public QDialog {
  Q_OBJECT
 public:
  AppAboutboxDialog(const QString& owner, const QString& webSite, QWidget* parent = nullptr);
};

}  // namespace shell
