// Showing where a call or a sign lies on the web map.
//
// The map windows `viewmapf` (the current call of `zlog`) and `viewgoo2` (the current sign of
// `sign2`): a small window of its own with the description list `cboDescrip` and the button
// `cmdMostrar`, which opens the desktop's browser on the web map's address for the selected row
// (geo/map_address.h). The position is read once, when the window opens. One map window at a
// time: opening one closes the one before. Nothing is written: no page file, no click log, no key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QUrl>
#include <QWidget>

#include "formbase/core/form_context.h"
#include "geo/map_address.h"

class QComboBox;
class QPushButton;

namespace xbase {
class Cursor;
}

namespace geo {

// One row of the window's list: what it says, where it is, how near the map comes.
struct MapRow {
  std::string description;  // UTF-8
  double latitude = 0, longitude = 0;
  int zoom = 0;
};

class ViewmapfWindow : public QWidget {
  Q_OBJECT
 public:
  // `modal`: the modal window it is opened over, if any.
  ViewmapfWindow(const QString& caption, const QString& buttonCaption, std::vector<MapRow> rows,
                 MapAddressSetting setting, QWidget* modal = nullptr);

  QComboBox* descriptions() const { return cboDescrip; }
  QPushButton* showButton() const { return cmdMostrar; }
  // The address the button opens for the selected row; empty when the settings give none.
  QUrl selectedAddress() const;
  void showMap();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QComboBox* cboDescrip;
  QPushButton* cmdMostrar;
  std::vector<MapRow> rows_;
  MapAddressSetting setting_;
};

// Instead of QDesktopServices::openUrl(): tests catch the address here; empty restores it.
void setOpenAddressHook(std::function<void(const QUrl&)> hook);

// The open map window (`omiform`), or null.
ViewmapfWindow* openMapWindow();

// Each opens its window over the current record, shows it without waiting and returns it.
ViewmapfWindow* viewmapf(const xbase::Cursor& zlog, const formbase::FormContext& context);
ViewmapfWindow* viewgoo2(const xbase::Cursor& sign2, const formbase::FormContext& context);

}  // namespace geo
