/*
 * Shows a position on the web map through a small window whose button turns the selected row into
 * an address for the browser. viewmapf() and viewgoo2() each build one row from the current record
 * and pass it to open(), which puts the new window in place of the one before. The window keeps
 * its own copy of the row, so moving the cursor later does not change what it shows.
 */
#include "geo/forms/viewmapf_window.h"

#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "formbase/form_messages.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"

namespace geo {
namespace {

std::function<void(const QUrl&)>& openHook() {
  static std::function<void(const QUrl&)> hook;
  return hook;
}

// The QPointer turns null by itself when the window is deleted, so openMapWindow() does not return
// a dangling pointer.
QPointer<ViewmapfWindow>& omiform() {
  static QPointer<ViewmapfWindow> window;
  return window;
}

// The window's list holds six decimals (N12.6).
double sixDecimals(double v) { return std::round(v * 1e6) / 1e6; }

std::string trimmed(const xbase::Cursor& c, const char* field) { return xbase::toUtf8(xbase::rtrim(c.text(field))); }

ViewmapfWindow* open(const QString& caption, const QString& button, MapRow row, const formbase::FormContext& context) {
  // With no window open the pointer is null and the delete does nothing.
  delete omiform().data();  // one map window at a time
  // A latitude of 41.12345678 goes on as 41.123457.
  row.latitude = sixDecimals(row.latitude);
  row.longitude = sixDecimals(row.longitude);
  auto* w = new ViewmapfWindow(caption, button, {row},
                          mapAddressSetting(context.settingText(kMapHostSetting), context.settingText(kMapPatternSetting)),
                          QApplication::activeModalWidget());
  // Closing the window deletes it, so a caller must not use the returned pointer after that.
  w->setAttribute(Qt::WA_DeleteOnClose);
  omiform() = w;
  // The size has to be settled before the move, because the centring uses rect().
  w->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) w->move(screen->availableGeometry().center() - w->rect().center());
  w->show();
  w->raise();
  w->activateWindow();
  return w;
}

}  // namespace

void setOpenAddressHook(std::function<void(const QUrl&)> hook) { openHook() = std::move(hook); }

ViewmapfWindow* openMapWindow() { return omiform().data(); }

ViewmapfWindow::ViewmapfWindow(const QString& caption, const QString& buttonCaption, std::vector<MapRow> rows,
                     MapAddressSetting setting, QWidget* modal)
    : QWidget(modal, Qt::Window), rows_(std::move(rows)), setting_(std::move(setting)) {
  // Over a modal window (the sign form) the map belongs to it: it opens in front of it and takes
  // clicks while the rest of the program waits. When that window goes, the map stays, a window of
  // its own again.
  if (modal) {
    // The map is a child of the modal window and would be deleted with it; the filter lets it
    // leave in time.
    modal->installEventFilter(this);
    // A modal window that stays on top would cover the map, so the map takes the same flag.
    if (modal->windowFlags() & Qt::WindowStaysOnTopHint) setWindowFlag(Qt::WindowStaysOnTopHint);
  }
  setObjectName(QStringLiteral("MiForm"));
  setWindowTitle(caption);
  cboDescrip = new QComboBox(this);
  cboDescrip->setObjectName(QStringLiteral("cboDescrip"));
  for (const auto& r : rows_) cboDescrip->addItem(QString::fromStdString(r.description));
  cboDescrip->setCurrentIndex(0);
  cboDescrip->setMinimumContentsLength(40);  // a road and a name read whole
  cboDescrip->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cmdMostrar = new QPushButton(buttonCaption, this);
  cmdMostrar->setObjectName(QStringLiteral("cmdMostrar"));
  auto* box = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  row->addWidget(cboDescrip, 1);
  row->addWidget(cmdMostrar);
  box->addLayout(row);
  connect(cmdMostrar, &QPushButton::clicked, this, [this] { showMap(); });
}

bool ViewmapfWindow::eventFilter(QObject* watched, QEvent* event) {
  // Hiding is the moment to leave the modal window, before its destructor can delete its children.
  if (watched == parentWidget() && event->type() == QEvent::Hide) {
    watched->removeEventFilter(this);
    // setParent() hides the widget, so its place and visibility are read first and restored
    // afterwards.
    const QRect at = geometry();
    const bool shown = isVisible();
    // Qt::Window alone replaces the old flags, which also drops a stay-on-top flag taken from the
    // modal window.
    setParent(nullptr, Qt::Window);
    setGeometry(at);
    if (shown) show();
  }
  return QWidget::eventFilter(watched, event);
}

QUrl ViewmapfWindow::selectedAddress() const {
  int i = cboDescrip->currentIndex();
  // The list was filled in the order of rows_, so its index is the row's; an empty list has index
  // -1.
  if (i < 0 || size_t(i) >= rows_.size()) return {};
  const MapRow& r = rows_[size_t(i)];
  std::string address = mapAddress(setting_, r.latitude, r.longitude, r.zoom);
  return address.empty() ? QUrl() : QUrl(QString::fromStdString(address));
}

void ViewmapfWindow::showMap() {
  QUrl url = selectedAddress();
  if (!url.isValid() || url.isEmpty()) {
    formbase::messageBox(this, QStringLiteral("The map address settings cfmaphost and cfmappattern are not valid"),
                         QStringLiteral(" "), formbase::MessageIcon::Exclamation);
    return;
  }
  if (openHook()) openHook()(url);
  else QDesktopServices::openUrl(url);
}

ViewmapfWindow* viewmapf(const xbase::Cursor& zlog, const formbase::FormContext& context) {
  MapRow row;
  // "OAK ROAD", "ANN" and "LEE" give "OAK ROAD-ANN LEE"; three blank fields leave "- ".
  row.description = trimmed(zlog, "rdname") + "-" + trimmed(zlog, "fname") + " " + trimmed(zlog, "lname");
  // Cut as a QString so that 60 counts characters; cutting the UTF-8 bytes could split one in two.
  row.description = QString::fromStdString(row.description).left(60).toStdString();
  row.latitude = zlog.number("latitude");
  row.longitude = zlog.number("longitude");
  row.zoom = 20;
  return open(QStringLiteral("Location on Google Maps"), QStringLiteral("Show Map"), row, context);
}

// A sign is shown from further away than a call: zoom 14 against 20.
ViewmapfWindow* viewgoo2(const xbase::Cursor& sign2, const formbase::FormContext& context) {
  MapRow row{"Mark1", sign2.number("latitude"), sign2.number("longitude"), 14};
  return open(QStringLiteral("Example with Google Maps"), QStringLiteral("Show map"), row, context);
}

}  // namespace geo
