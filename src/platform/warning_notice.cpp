// The warning notices: one sound, one box.
#include "platform/warning_notice.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>
#include <memory>

#include "platform/message_box.h"

namespace platform {

namespace {

// Shows a warning box, preceded by a sound when the sound file exists in the current directory.
// warningNotice puts the file's path into the shared bell setting, rings, shows the box and clears
// the setting again, so ringBell called at other times gives the default beep. A function set
// through useBell replaces both kinds of sound.
QString& bell() {
  static QString sound;
  return sound;
}

std::function<void(const QString&)>& testBell() {
  static std::function<void(const QString&)> f;
  return f;
}

// The sound playing; it plays once loaded, while the box is shown.
std::unique_ptr<QSoundEffect>& playing() {
  static std::unique_ptr<QSoundEffect> effect;
  return effect;
}

}  // namespace

QString bellSound() { return bell(); }

void ringBell() {
  if (testBell()) return testBell()(bell());
  if (bell().isEmpty()) return QApplication::beep();
  // Playback goes on after this function returns, so the effect lives in static storage; a local
  // one would be destroyed before it was heard. A new ring replaces the effect before it.
  playing() = std::make_unique<QSoundEffect>();
  playing()->setSource(QUrl::fromLocalFile(bell()));
  playing()->play();
}

void useBell(std::function<void(const QString&)> f) { testBell() = std::move(f); }

void warningNotice(QWidget* parent, const QString& text) {
  const QString wav = QDir::current().absoluteFilePath(kWarningSound);
  bell() = QFileInfo::exists(wav) ? wav : QString();  // silent without the file
  // The check is needed because ringBell answers an empty path with the system beep, not with
  // silence.
  if (!bell().isEmpty()) ringBell();
  messageBox(parent, text, kWarningTitle, Icon::Exclamation);
  bell().clear();  // the system's default again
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
