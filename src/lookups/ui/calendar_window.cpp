// The calendar picker's window (see calendar_window.h).
#include "lookups/ui/calendar_window.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QVBoxLayout>

#include "formbase/status_line.h"
#include "lookups/date_picker.h"

namespace lookups {

// Shows a calendar on the picker's start date and hands the chosen day, or the cancel, to the
// DatePicker, which the window shares and which decides between modal and modeless. The
// constructor sets the window up for that mode, open shows it to match, and closeUp or reject ends
// it.
CalendarWindow::CalendarWindow(std::shared_ptr<DatePicker> picker, QWidget* parent)
    : QDialog(parent), picker_(std::move(picker)) {
  setObjectName(picker_->modeless() ? QStringLiteral("getdate2") : QStringLiteral("getdate"));
  setWindowTitle(QStringLiteral("Select Date"));
  auto* box = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Select Date"), this);
  heading->setObjectName(QStringLiteral("Label1"));
  box->addWidget(heading);
  calendar_ = new QCalendarWidget(this);
  int y, m, d;
  picker_->start().toYmd(y, m, d);
  calendar_->setSelectedDate(QDate(y, m, d));
  box->addWidget(calendar_);
  formbase::addStatusLine(this);
  connect(calendar_, &QCalendarWidget::clicked, this, &CalendarWindow::closeUp);
  connect(calendar_, &QCalendarWidget::activated, this, &CalendarWindow::closeUp);
  if (picker_->modeless()) {
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window deletes itself on closing, so a modeless one must be created with new.
    setAttribute(Qt::WA_DeleteOnClose, true);
  } else {
    setModal(true);
  }
}

void CalendarWindow::open() {
  calendar_->setFocus();
  if (picker_->modeless()) {
    show();
    raise();
  } else {
    exec();
  }
}

void CalendarWindow::closeUp(const QDate& day) {
  // One choice can raise both clicked and activated; the second finds the picker closed and writes
  // nothing.
  if (picker_->closed()) return;
  picker_->closeUp(xbase::Date::fromYmd(day.year(), day.month(), day.day()));
  done(QDialog::Accepted);
}

void CalendarWindow::reject() {
  picker_->cancel();
  QDialog::reject();
}

}  // namespace lookups
