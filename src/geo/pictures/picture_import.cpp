/*
 * Turns a folder of pictures into log records. The folder is listed and the log opened before
 * anything is created, and a failure in either ends the run with a message. Then each picture
 * passes through a fixed sequence: take a number, append the record, apply the defaults, store the
 * path, read the tags, look up the address. The address lookup comes last because it reads the
 * coordinates that writePictureTags has just stored in the same record.
 */
#include "geo/pictures/picture_import.h"

#include <filesystem>

#include "app_core/folder_paths.h"
#include "app_core/repair_advice.h"
#include "calllog/log_numbering.h"
#include "calllog/position_sources.h"
#include "data/catalogue.h"
#include "data/field_text.h"
#include "geo/count_text.h"
#include "geo/photo_position.h"
#include "geo/reverse_geocoding.h"
#include "platform/picture/picture_tags.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace geo {
namespace {

using xbase::Value;

bool isJpgName(const std::string& name) {
  // Without this test the subtraction below would wrap around for a name under four characters.
  // Only the last four characters count, so "A.JPG" passes and "a.jpeg" does not.
  if (name.size() < 4) return false;
  std::string ext = name.substr(name.size() - 4);
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".jpg";
}

// The tags of one picture into its new record; an unreadable picture leaves 0, 0.
void writePictureTags(xbase::Cursor& zlog, const std::string& path, const xbase::Date& startDate) {
  PhotoPosition p;
  platform::PictureTags tags = platform::readPictureTags(path);
  if (tags.readable) p = readPhotoPosition(tags.tags, DmsReading::LeadingNumbers);
  if (p.date) {
    xbase::Date held = zlog.date("gpsdate");
    // The date only moves forward: a picture dated 2020 leaves a held 2024 date alone, while an
    // empty date takes the picture's.
    if (held.empty() || held < *p.date) zlog.replace("gpsdate", Value::ofDate(*p.date));
  }
  zlog.replaceText("gpsnotes", calllog::notesWithPositionAdded(zlog.memo("gpsnotes").bytes, startDate));
  // Both fields are written even without a position, and the zeros then keep kPicturePosition from
  // sending a request for this record.
  zlog.replace("longitude", Value::numeric(p.hasPosition ? p.longitude : 0));
  zlog.replace("latitude", Value::numeric(p.hasPosition ? p.latitude : 0));
}

}  // namespace

std::string importProgressText(int n) { return withCount(" ", n, " Records created in Callward File"); }

std::string importClosingText(int created) { return withCount(" ", created, " Callward File Records created"); }

std::string pictureFolderPrefix(const std::string& typed) {
  size_t start = typed.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : app_core::folderPrefix(typed.substr(start));
}

bool listPictures(const std::string& folderPrefix, std::vector<std::string>& names) {
  names.clear();
  std::error_code ec;
  std::filesystem::directory_iterator it(folderPrefix, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    // An entry whose type cannot be determined is kept, and the increment then overwrites that
    // error, so only a failure of the listing itself ends the loop and returns false.
    if (isJpgName(name) && !it->is_directory(ec)) names.push_back(name);
  }
  return !ec;
}

PictureImportRun importPictures(const PictureImportRequest& request, app_core::UserIo& io) {
  PictureImportRun run;
  std::string folder = pictureFolderPrefix(request.folder);
  if (folder.empty()) {
    io.message(kNoPictureFolder, " ", app_core::Icon::Exclamation);
    return run;
  }
  std::vector<std::string> names;
  if (!listPictures(folder, names)) {
    io.message("The Picture Folder " + folder + " cannot be read", " ", app_core::Icon::Exclamation);
    return run;
  }
  std::unique_ptr<xbase::Cursor> zlog;
  try {
    std::string path = xbase::findFileNoCase(request.dataFolder, data::table("zlog").fileName());
    // Thrown here so that a missing table and a failed open end in the same handler and message.
    if (path.empty()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "Callward File zlog not found");
    zlog = xbase::Cursor::open(path, "zlog");  // shared, every write straight to the table
  } catch (const xbase::XbaseError& e) {
    io.message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
    return run;
  }
  run.started = true;
  // Loaded once for the whole run; without a configuration the records are still created, only
  // without the address lookup.
  auto config = loadGeocodingConfig(request.programFolder);
  try {
    for (size_t i = 0; i < names.size(); ++i) {
      // Shown before the work, so this counts the picture being tried: if the third gets no
      // number, the text has said 3 while the closing message says 2.
      io.show(importProgressText(int(i) + 1));
      io.progress(long(i), long(names.size()));
      // Numbered before the append, so a counter that gives no number (held elsewhere, full,
      // blank) leaves no blank call behind: the import stops there, what it made stays.
      calllog::TakenNumber number = calllog::takeLogNumber(request.dataFolder, io);
      if (number.outcome != calllog::NumberOutcome::Given) {
        if (number.outcome == calllog::NumberOutcome::NoNumber) io.showAndWait(number.why);
        run.stoppedByLock = number.outcome == calllog::NumberOutcome::Locked;
        break;
      }
      zlog->appendBlank();
      data::replaceFitted(*zlog, "logno", number.value);
      calllog::applyNewRecordSettings(*zlog, request.settings, calllog::CallClock::now());
      std::string path = folder + names[i];
      zlog->replaceText("gpspic", xbase::fromUtf8(path, zlog->codePage()));
      if (request.showPicture) request.showPicture(path);
      writePictureTags(*zlog, path, request.startDate);
      if (config) reverseGeocode(*zlog, kPicturePosition, *config);
      ++run.created;
    }
  } catch (const xbase::XbaseError& e) {
    io.message(app_core::engineErrorText(e), " ", app_core::Icon::Exclamation);
  }
  // Reached after an early stop or a table error too, so the count is reported for a partial run.
  io.showAndWait(importClosingText(run.created));
  return run;
}

}  // namespace geo
