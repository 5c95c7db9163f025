/*
 * Settles the buffered edit of one call, leaving no change pending: it is committed, or reverted
 * on a false answer or a failed commit.
 */
#include "calllog/dialog_answer.h"

#include "app_core/repair_advice.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace calllog {

bool applyDialogAnswer(xbase::Cursor& zlog, bool keepedit, app_core::UserIo& io) {
  if (!keepedit) {
    zlog.revert();
    return false;
  }
  try {
    zlog.commit();
    return true;
  } catch (const xbase::XbaseError& e) {
    // The revert comes first, so nothing is pending while the message waits.
    zlog.revert();
    if (e.code() == xbase::ErrorCode::Conflict)
      io.showAndWait("This call was changed at another workstation while you edited it - your edit was not saved");
    else
      io.showAndWait(app_core::engineErrorText(e, " - your edit was not saved"));
    return false;
  }
}

}  // namespace calllog
