// The road master form `kvroad`: its own page frame ("Road Section", "History", "GPS"), no
// caption or heading; its record bar steps select the road master first and number a road shown
// in add or edit mode while it still has 0; the history grid with its layout file; the GPS page's
// captures; the shortcut menu with "Create Duplicate Record".
#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "masters/master_form.h"
#include "masters/programs/road_position.h"

class QContextMenuEvent;

namespace formbase {
class RoadDet;
}
namespace platform {
class GpsReceiver;
}

namespace masters {

class KvroadForm : public MasterForm {
 public:
  explicit KvroadForm(const formbase::FormContext& c);
  ~KvroadForm() override;

  // The pages of its frame.
  enum Page { RoadSectionPage = 1, HistoryPage = 2, GpsPage = 3 };

  void refreshForm() override;
  bool navigate(std::string_view direction) override;

  // The shortcut menu's choice: 1 "Create Duplicate Record".
  void gridpop1(int choice);

  // Seams the tests set: the receiver (null: the serial receiver of the setting `cfgpsdev`) and
  // how long each of its two notices stays.
  std::unique_ptr<platform::GpsReceiver> receiver;
  std::chrono::milliseconds gpsNoticeTime{std::chrono::seconds(1)};

 protected:
  MasterSpec masterDeclaration() override;
  void positioncursor() override;
  void dispatchPopup(const std::string& binding, formbase::PopupKey key) override;
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  std::vector<formbase::WidgetSlot> positionButtons();

  // The record bar's steps.
  void beforeAdd();
  bool beforeEdit();
  void beforeBrowse();

  // History page.
  QWidget* historyGrid(QWidget* page);
  formbase::RoadDet* grid() const;
  std::string layoutFile() const;
  void gridpop(int choice);
  void gridorder();
  void gridsave();

  // GPS page.
  void captureGps(RoadEnd end);
  void retrieveAddress(RoadEnd end);

  void duplicateRoad();
  xbase::Date startDate() const;
};

}  // namespace masters
