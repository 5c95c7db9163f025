// The road master form's GPS page: the FROM and TO positions taken from the receiver and turned
// into street addresses, or the addresses fetched again for the positions typed. The four buttons
// work only in add or edit mode; what they write waits in the road's pending changes.
#include <QPushButton>

#include "formbase/bound_controls.h"
#include "formbase/form_user_io.h"
#include "masters/kvroad_form.h"
#include "platform/gps/serial_gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace masters {

std::vector<formbase::WidgetSlot> KvroadForm::positionButtons() {
  KvroadForm* self = this;
  auto button = [self](const char* name, const char* caption, const char* after, std::function<void()> clicked) {
    return formbase::WidgetSlot{.name = name,
                                .page = GpsPage,
                                .make = [self, caption, clicked](QWidget* page) {
                                  auto* b = new QPushButton(caption, page);
                                  QObject::connect(b, &QPushButton::clicked, self, clicked);
                                  return static_cast<QWidget*>(b);
                                },
                                .after = after,
                                .sameLine = true};
  };
  return {
      button("retrieveGpsFrom", "Retrieve GPS FROM Location", "rdmast.longitude1", [self] { self->captureGps(RoadEnd::From); }),
      button("retrieveFrom", "Retrieve FROM Location", "rdmast.longitude1", [self] { self->retrieveAddress(RoadEnd::From); }),
      button("retrieveGpsTo", "Retrieve GPS TO Location", "rdmast.longitude2", [self] { self->captureGps(RoadEnd::To); }),
      button("retrieveTo", "Retrieve TO Location", "rdmast.longitude2", [self] { self->retrieveAddress(RoadEnd::To); }),
  };
}

void KvroadForm::captureGps(RoadEnd end) {
  xbase::Cursor* road = mainTable();
  xbase::Cursor* gpsdeflt = session().find("gpsdeflt");
  if (!editing() || !road || road->eof() || !gpsdeflt) return;
  if (!receiver) receiver = std::make_unique<platform::SerialGpsReceiver>(context().settingText("cfgpsdev"));
  // What was typed goes into the buffer before the capture adds to it.
  if (!fields().storeAll()) return;
  gpsdeflt->first();
  formbase::FormUserIo io;
  captureRoadPosition(*road, *gpsdeflt, *receiver, end, startDate(), context().programFolder, io, gpsNoticeTime);
  session().select("rdmast");
  refreshForm();
}

void KvroadForm::retrieveAddress(RoadEnd end) {
  xbase::Cursor* road = mainTable();
  if (!editing() || !road || road->eof()) return;
  if (!fields().storeAll()) return;
  session().select("rdmast");
  retrieveRoadAddress(*road, end, context().programFolder);
  refreshForm();
}

}  // namespace masters
