// The warning notices: one sound, one box.
#include "platform/warning_notice.h"

#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "platform/message_box.h"

namespace platform {

void warningNotice(QWidget* parent, const QString& text) {
  std::unique_ptr<QSoundEffect> sound;
  const QString wav = QDir::current().absoluteFilePath(kWarningSound);
  if (QFileInfo::exists(wav)) {
    sound = std::make_unique<QSoundEffect>();
    sound->setSource(QUrl::fromLocalFile(wav));
    sound->play();  // plays once it has loaded, while the box is shown
  }
  messageBox(parent, text, kWarningTitle, Icon::Exclamation);
}

void warnemp(QWidget* p) { warningNotice(p, "Employee Not Found in Employee File"); }
void warnopcd(QWidget* p) { warningNotice(p, "Work Code Not Found in Work Code Table File"); }
void warneqp(QWidget* p) { warningNotice(p, "Equipment Not Found in Cost Table or Vehicle Master File"); }
void warnmat(QWidget* p) { warningNotice(p, "Material Not Found in Cost Table or KZP Master File"); }
void warndept(QWidget* p) { warningNotice(p, "Department Not Found in Department File"); }
void warnvend(QWidget* p) { warningNotice(p, "Vendor Not Found in Vendor File"); }
void warndate(QWidget* p) { warningNotice(p, "Date is not within pay period"); }
void warnpayt(QWidget* p) { warningNotice(p, "Pay Type Not Found in Pay Types File"); }

}  // namespace platform
