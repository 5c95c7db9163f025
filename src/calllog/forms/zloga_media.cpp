// The one-record dialog's media pages: the shared pictures and PDF pages (log_media.h), and its
// GPS page, where a picture is chosen without reading its tags and the position is shown on the
// globe as a KML view opened by the desktop's handler.
#include <QFileInfo>

#include "calllog/forms/zloga_dialog.h"
#include "app_core/repair_advice.h"
#include "calllog/globe_view.h"
#include "formbase/bound_controls.h"
#include "platform/viewer.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace calllog {

void ZlogaDialog::appendMediaPages(formbase::FormSpec& s) {
  addPicturesPage(s, media_);
  addPositionBoxes(s, media_, "GPS Picture:");
  s.widgets.push_back(media_.button("selectGpsPicture", "Select GPS Picture ", 4,
                                    [this] { media_.selectFile("gpspic", "Select GPS Picture"); }, "zlog.latitude"));
  s.widgets.push_back(media_.button("displayOnGlobe", "Display on Google Earth", 4, [this] { displayOnGlobe(); },
                                    "zlog.longitude"));
  s.widgets.push_back(media_.button("saveGlobeImage", "Save Image From Google Earth", 4, [this] { saveGlobeImage(); },
                                    "zlog.gpspic"));
  addPhoto(s, media_);
  addPdfPage(s, media_);
}

void ZlogaDialog::displayOnGlobe() {
  fields().storeAll();
  const xbase::Cursor& zlog = *mainTable();
  std::string path;
  try {
    // The position as it stands, 0 included.
    path = writeGlobeView(context().programFolder, zlog.text("logno").bytes, zlog.number("latitude"), zlog.number("longitude"));
  } catch (const xbase::XbaseError& e) {
    io_.message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
    return;
  }
  const QString file = QFileInfo(QString::fromStdString(path)).absoluteFilePath();
  const QString why = platform::openInViewer(file);
  if (!why.isEmpty()) io_.message(platform::fileNotShown(file, why).toStdString(), " ", app_core::Icon::Information);
}

void ZlogaDialog::saveGlobeImage() { io_.showAndWait(kGlobeImageUnavailable); }

}  // namespace calllog
