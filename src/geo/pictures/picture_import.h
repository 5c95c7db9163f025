// The picture import (`getpicsf`'s work): every "*.jpg" of one folder, in any letter case and in
// the order the folder lists them, becomes a new call of `zlog`, numbered by the log counter,
// given the settings' defaults and the clock's date, time and contact date, the picture's path,
// its own date ("DateTime", never raised to the start-up date) and position, a note, and then the
// street address through `revgpsf`. Each record is written straight to the table.
//
// Picture tags are outside input: a picture that cannot be read keeps its record with 0, 0 and
// the import goes on. A blank or unreadable folder creates nothing. A log counter still locked
// after the wait stops the import; the records made so far stay and are counted.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "app_core/user_io.h"
#include "calllog/zlog_record.h"
#include "xbase/value.h"

namespace geo {

struct PictureImportRequest {
  std::string folder;  // as typed in the folder box (`spics`)
  std::string dataFolder, programFolder;
  calllog::NewRecordSettings settings;  // `cfcity`, `cfstate`, `cfzip`, `cftwp`, `cfuser`
  xbase::Date startDate;                // `cfsysdate`, the date of the note
  std::function<void(const std::string& path)> showPicture;  // the picture being made into a call
};

struct PictureImportRun {
  bool started = false;  // false: no folder, or it or the log could not be read (the clerk was told)
  int created = 0;
  bool stoppedByLock = false;
};

PictureImportRun importPictures(const PictureImportRequest& request, app_core::UserIo& io);

// The folder box's value as a folder prefix: trimmed, a backslash read as "/", a final "/" added;
// empty when blank.
std::string pictureFolderPrefix(const std::string& typed);
// The names of the folder's "*.jpg" files, any letter case, in the folder's own order; false when
// the folder cannot be listed.
bool listPictures(const std::string& folderPrefix, std::vector<std::string>& names);

// " " + n in 5 characters + " Records created in Callward File".
std::string importProgressText(int n);
// " " + the count in 5 characters + " Callward File Records created".
std::string importClosingText(int created);

inline constexpr const char* kNoPictureFolder = "Please Enter the Picture Folder";

}  // namespace geo
