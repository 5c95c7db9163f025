// The picker windows' test script (see window_script.h).
#include "support/window_script.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include "calllog/registrations.h"
#include "inventory/registrations.h"
#include "inventory/ui/registrations.h"
#include "lookups/registrations.h"
#include "lookups/ui/calendar_window.h"
#include "lookups/ui/picker_window.h"
#include "lookups/ui/registrations.h"
#include "maintenance/forms/registrations.h"
#include "maintenance/registrations.h"
#include "support/qt/event_pump.h"

namespace lkui {

void addFormLookups(formbase::Registry& r) {
  lookups::registerAll(r);
  lookups::ui::registerAll(r);
  calllog::registerAll(r);
  inventory::registerAll(r);
  inventory::ui::registerAll(r);
  maintenance::registerAll(r);
  maintenance::forms::registerAll(r);
}

formbase::Registry formLookups() {
  formbase::Registry r;
  addFormLookups(r);
  return r;
}

WindowScript::WindowScript() {
  // The timer is served by whichever event loop is running, so looks go on while a test is blocked
  // in a picker's modal loop.
  connect(&timer_, &QTimer::timeout, this, [this] { look(); });
  timer_.start(10);
}

void WindowScript::look() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* d = qobject_cast<QDialog*>(w);
    if (!d || !d->isVisible()) continue;
    if (!qobject_cast<lookups::PickerWindow*>(d) && !qobject_cast<lookups::CalendarWindow*>(d)) continue;
    // The mark and the tick count are kept on the dialog itself, so a new window starts without
    // them even if it has an earlier one's name.
    if (d->property("scripted").toBool()) {
      // Still open long after its action: noted, and closed so that the test goes on.
      const int ticks = d->property("ticks").toInt() + 1;
      d->setProperty("ticks", ticks);
      // Testing for equality notes a window once. Thirty looks at 10 ms make about 300 ms, longer
      // when the event loop is busy.
      if (ticks == kStayTicks) {
        stayedOpen.push_back(d->objectName().toStdString());
        d->reject();
        return;
      }
      continue;
    }
    // Marked before the action runs, so a later look counts ticks for this window instead of
    // spending a second action on it.
    d->setProperty("scripted", true);
    shown.push_back(d->objectName().toStdString());
    if (auto* p = qobject_cast<lookups::PickerWindow*>(d)) headings.push_back(p->heading()->text().toStdString());
    // The action is taken off the queue before it is called, so it may add further actions to the
    // queue itself.
    WindowAction a = actions.empty() ? escape() : std::move(actions.front());
    if (!actions.empty()) actions.pop_front();
    a(d);
    return;  // one window per look: the action may have opened the next
  }
}

int rowOf(QTableView* list, const QString& text) {
  // A composite first column ("HIGH   3") is found by its first part.
  for (int r = 0; r < list->model()->rowCount(); ++r) {
    // The space after the text keeps a longer word from matching: "HIGH" finds "HIGH   3" but not
    // "HIGHER 3". The topmost match is returned.
    const QString shown = list->model()->index(r, 0).data().toString().trimmed();
    if (shown == text || shown.startsWith(text + ' ')) return r;
  }
  return -1;
}

QStringList column(QTableView* list, int c) {
  QStringList out;
  // Read from the model, so rows scrolled out of view are included.
  for (int r = 0; r < list->model()->rowCount(); ++r) out << list->model()->index(r, c).data().toString().trimmed();
  return out;
}

QStringList headers(QTableView* list) {
  QStringList out;
  for (int c = 0; c < list->model()->columnCount(); ++c)
    out << list->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return out;
}

WindowAction doubleClickRow(const QString& text) {
  return [text](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    const int r = rowOf(list, text);
    if (r < 0) {
      ADD_FAILURE() << "no row " << text.toStdString();
      // Without this the modal loop would keep waiting and the caller would not get control back;
      // the failure is already recorded.
      d->reject();
      return;
    }
    const QModelIndex at = list->model()->index(r, 0);
    // A row outside the visible part has its rectangle outside the viewport, and the clicks would
    // miss it, so scrolling comes before the rectangle is taken.
    list->scrollTo(at);
    const QPoint p = list->visualRect(at).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);  // the view wants the press first
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  };
}

WindowAction doubleClickEmpty() {
  return [](QDialog* d) {
    auto* list = d->findChild<QTableView*>("list");
    const QPoint p = list->viewport()->rect().center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, p);
  };
}

// `then` runs on the same dialog right after the click, for a button that leaves the window open
// for a further step; an empty one is skipped.
WindowAction pressButton(const QString& caption, WindowAction then) {
  return [caption, then](QDialog* d) {
    for (QPushButton* b : d->findChildren<QPushButton*>())
      if (QString(b->text()).remove(QLatin1Char('&')) == caption) {  // the caption as it reads
        b->click();
        if (then) then(d);
        return;
      }
    ADD_FAILURE() << "no button " << caption.toStdString();
    d->reject();
  };
}

WindowAction escape() {
  // Where the user types it: the list (or the calendar) has the focus.
  return [](QDialog* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); };
}

WindowAction closeBox() {
  return [](QDialog* d) { d->close(); };
}

void pump(int ms) { testsupport::pump(ms); }

// After a picker closed, the offscreen platform gives the form's window back its activation late.
void focus(QWidget* box) {
  // A widget gets the keyboard focus once its window is active, so the window comes first, then
  // the box, then a short pump to deliver the resulting events.
  box->window()->activateWindow();
  QApplication::setActiveWindow(box->window());
  box->setFocus();
  pump(5);
}

void press(QWidget* box, int key) {
  focus(box);
  QTest::keyClick(box, Qt::Key(key));
  pump();  // mapped and stuffed keys arrive as posted events
}

void rightClick(QWidget* box) {
  focus(box);
  QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, box->rect().center());
  // QTest's press sends the mouse event alone, so the context-menu event is built here, with the
  // position both in the box's coordinates and on the screen. sendEvent returns after the handler
  // has finished, so a menu run modally there closes before the release is sent.
  QContextMenuEvent e(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
  QApplication::sendEvent(box, &e);
  QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, box->rect().center());
  pump();
}

}  // namespace lkui
