// The warning notices of the family's forms: the sound "urgent.wav" from the program folder
// (silent when the file is missing or no sound device answers), then a message box titled
// "W A R N I N G" with one OK button.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace platform {

inline constexpr const char* kWarningTitle = "W A R N I N G";
inline constexpr const char* kWarningSound = "urgent.wav";

void warningNotice(QWidget* parent, const QString& text);

// The bell: the sound it rings (empty: the system's default beep), set only while a notice shows.
QString bellSound();
void ringBell();
// Tests hear the bell instead of the sound device: each ring gives the sound file ("" for the
// default beep). An empty function: the sound device again.
void useBell(std::function<void(const QString& sound)> bell);

void warnemp(QWidget* parent = nullptr);   // "Employee Not Found in Employee File"
void warnopcd(QWidget* parent = nullptr);  // "Work Code Not Found in Work Code Table File"
void warneqp(QWidget* parent = nullptr);   // "Equipment Not Found in Cost Table or Vehicle Master File"
void warnmat(QWidget* parent = nullptr);   // "Material Not Found in Cost Table or KZP Master File"
void warndept(QWidget* parent = nullptr);  // "Department Not Found in Department File"
void warnvend(QWidget* parent = nullptr);  // "Vendor Not Found in Vendor File"
void warndate(QWidget* parent = nullptr);  // "Date is not within pay period"
void warnpayt(QWidget* parent = nullptr);  // "Pay Type Not Found in Pay Types File"

}  // namespace platform
