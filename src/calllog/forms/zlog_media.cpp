// The log entry form's media pages: the shared pictures, photo and PDF pages (log_media.h), and
// what only this form has on the GPS page: the date, notes and street address of the position,
// the position read from a photo's tags and the one from the receiver.
#include "calllog/forms/log_media.h"
#include "calllog/forms/zlog_form.h"
#include "calllog/position_sources.h"
#include "formbase/bound_controls.h"
#include "platform/gps/serial_gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace calllog {
namespace {

xbase::Date startDate(const std::string& stored) {
  xbase::Date d = xbase::Date::fromDtos(stored);
  return d.empty() ? xbase::Date::today() : d;
}

}  // namespace

void ZlogForm::appendMediaPages(formbase::FormSpec& s) {
  using namespace formbase;
  addPicturesPage(s, media_);
  addPositionBoxes(s, media_, "Photo:");
  s.fields.insert(s.fields.end(), {
                                      FieldSpec("zlog.gpsdate", "GPS Date:", date()).page(4),
                                      FieldSpec("zlog.gpsnotes", "Notes:", memo().tall(4)).page(4),
                                      FieldSpec("zlog.address", "Physical Address:", memo().tall(2)).width(60).page(4),
                                  });
  s.widgets.push_back(
      media_.button("selectGeocodedPhoto", "Select Geocoded Photo ", 4, [this] { selectGeocodedPhoto(); }, "zlog.latitude"));
  s.widgets.push_back(
      media_.button("retrieveGps", "Retrieve GPS Location", 4, [this] { retrieveGpsLocation(); }, "zlog.longitude"));
  addPhoto(s, media_);
  addPdfPage(s, media_);
}

void ZlogForm::selectGeocodedPhoto() {
  const QString path = media_.chooseFile("Select Image file ",
                                         "Browse image file (*.jpg *.gif *.ico *.bmp *.png *.psd *.tif *.j2k *.j2c "
                                         "*.pcx *.wmf *.wbmp *.tga *.pgx *.ras *.pnm)",
                                         "Browse");
  if (path.isEmpty() || !media_.storablePath(path)) return;
  fields().storeAll();
  takePhotoPosition(*mainTable(), path.toStdString(), startDate(setting("cfsysdate")), context().programFolder, io());
  refreshForm();
}

void ZlogForm::retrieveGpsLocation() {
  if (!receiver) receiver = std::make_unique<platform::SerialGpsReceiver>(setting("cfgpsdev"));
  xbase::Cursor* gpsdeflt = relatedTable("gpsdeflt");
  if (!gpsdeflt) return;
  gpsdeflt->first();
  fields().storeAll();
  calllog::retrieveGpsLocation(*mainTable(), *gpsdeflt, *receiver, startDate(setting("cfsysdate")),
                               context().programFolder, io());
  session().select("zlog");
  refreshForm();
}

}  // namespace calllog
