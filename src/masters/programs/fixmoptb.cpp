/*
 * Asks for a Y, opens the work code table exclusively, then walks it once, comparing each record
 * with the one before. The result tells a refused or failed run (ran false) from a run that found
 * nothing (ran true, removed 0). The table is open only between the two prompts.
 */
#include "masters/programs/fixmoptb.h"

#include <memory>

#include "app_core/repair_advice.h"
#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace masters {

FixmoptbResult fixmoptb(const std::string& dataFolder, app_core::UserIo& io) {
  FixmoptbResult r;
  const std::string key = io.showAndWait(kFixmoptbConfirm);
  if (key != "Y" && key != "y") return r;

  const std::string path = xbase::findFileNoCase(dataFolder, data::table("moptab").fileName());
  std::unique_ptr<xbase::Cursor> moptab;
  try {
    xbase::OpenOptions ex;
    ex.exclusive = true;
    moptab = xbase::Cursor::open(path, "moptab", ex);
  } catch (const xbase::XbaseError& e) {
    // Held by another form or workstation: nothing may be marked.
    const std::string own = io.formHolding(path);
    io.showAndWait(e.code() != xbase::ErrorCode::InUse ? app_core::engineErrorText(e)
                   : own.empty()                      ? std::string(kWorkCodesInUse)
                                                      : std::string(kWorkCodesInUse) + " - Close the " + own + " form first");
    return r;
  }
  // Only neighbours are compared, so equal pairs must lie side by side.
  moptab->setOrder("workcode");
  moptab->first();
  if (!moptab->eof()) {
    // Whole-text opno (case counts), numeric opcode.
    std::string opno = moptab->get("opno").text;
    double opcode = moptab->get("opcode").number;
    for (moptab->skip(1); !moptab->eof(); moptab->skip(1)) {
      const std::string no = moptab->get("opno").text;
      const double code = moptab->get("opcode").number;
      if (no == opno && code == opcode) {
        moptab->deleteRecord();
        ++r.removed;
      }
      // Carried forward after a deletion too: of three equal records the second and third go, and
      // removed grows by 2.
      opno = no;
      opcode = code;
    }
  }
  // Ends the exclusive hold before the last message waits for a key.
  moptab.reset();
  r.ran = true;
  io.showAndWait(kFixmoptbDone);
  return r;
}

}  // namespace masters
