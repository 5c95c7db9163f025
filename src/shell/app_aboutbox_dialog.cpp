// The about box.
#include "shell/app_aboutbox_dialog.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "shell/app_info.h"
#include "shell/app_splash_window.h"

namespace shell {

// Lays out a picture, fixed texts and the owner's name in one grid, with a web-site button and OK
// below it. The work is done here in the constructor: the two strings are read once and nothing is
// refreshed afterwards. OK closes the dialog through accept(), while the web-site button leaves it
// open and hands the address to the desktop.
AppAboutboxDialog::AppAboutboxDialog(const QString& owner, const QString& webSite, QWidget* parent) : QDialog(parent) {
  setObjectName("app_aboutbox");
  setWindowTitle(QStringLiteral("About %1").arg(kCaption));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  auto* image = new QLabel(this);
  image->setPixmap(phonePixmap(64));
  top->addWidget(image, 0, 0, 3, 1, Qt::AlignTop);
  auto* caption = new QLabel(kCaption, this);
  QFont f = caption->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  caption->setFont(f);
  top->addWidget(caption, 0, 1, 1, 2);
  top->addWidget(new QLabel(kVersion, this), 1, 1, 1, 2);
  top->addWidget(new QLabel(kCompany, this), 2, 1, 1, 2);
  auto* releaseLabel = new QLabel("Release Date", this);
  auto* release = new QLabel(kReleaseDate, this);
  release->setObjectName("releaseDate");
  top->addWidget(releaseLabel, 3, 1);
  top->addWidget(release, 3, 2);
  auto* ownerBox = new QLineEdit(owner, this);
  ownerBox->setObjectName("owner");
  ownerBox->setReadOnly(true);
  top->addWidget(ownerBox, 4, 1, 1, 2);
  layout->addLayout(top);

  auto* site = new QPushButton(QStringLiteral("Go To %1 Web Site").arg(kCompany), this);
  site->setObjectName("webSite");
  // fromUserInput() completes an address typed without a scheme, normally to http, so such a
  // setting still passes the test below; a local path becomes a file address and fails it.
  const QUrl url = QUrl::fromUserInput(webSite.trimmed());
  // Hidden while no usable address is set: a button that cannot go anywhere is no use.
  site->setVisible(!webSite.trimmed().isEmpty() && url.isValid() &&
                   (url.scheme() == "https" || url.scheme() == "http"));
  // The address is captured by value because the click comes after this constructor has returned.
  connect(site, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
  layout->addWidget(site);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
}

}  // namespace shell
