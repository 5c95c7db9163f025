// The window of a calendar picker over a DatePicker: "Select Date" with a calendar standing on
// today. A click on a day (or Enter on the chosen day) writes that date once and closes the
// window; Esc and the close box write nothing. `getdate` runs it modally where the platform puts
// it; `getdate2` shows it modeless and on top of the other windows, and the caller goes on.
#pragma once
#include <memory>

#include <QDialog>

class QCalendarWidget;
class QDate;

namespace lookups {

class DatePicker;

class CalendarWindow : public QDialog {
  Q_OBJECT
 public:
  CalendarWindow(std::shared_ptr<DatePicker> picker, QWidget* parent = nullptr);

  QCalendarWidget* calendar() const { return calendar_; }
  DatePicker& picker() const { return *picker_; }

  // A modal picker waits here until it closes; a modeless one is shown and deletes itself when
  // it closes.
  void open();

 protected:
  void reject() override;  // Esc, the close box

 private:
  void closeUp(const QDate& day);

  std::shared_ptr<DatePicker> picker_;
  QCalendarWidget* calendar_ = nullptr;
};

}  // namespace lookups
