// What the log browse does with the one-record dialog's answer `keepedit`: commit the call's
// buffered change on true, revert it on false. A commit refused because another workstation
// changed or holds the call tells the clerk the edit was not saved and drops it.
#pragma once
#include "app_core/user_io.h"

namespace xbase {
class Cursor;
}

namespace calllog {

// True when the change was stored.
bool applyDialogAnswer(xbase::Cursor& zlog, bool keepedit, app_core::UserIo& io);

}  // namespace calllog
