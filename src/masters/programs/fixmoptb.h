// The duplicate work code removal: after a "Y", every work code whose (opno, opcode) repeats the
// record before it in `workcode` order is marked deleted, so the earliest of each run stays.
// Nothing is packed; the index rebuild does that. Without widgets: the user through `io`.
#pragma once
#include <string>

#include "app_core/user_io.h"

namespace masters {

inline constexpr const char* kFixmoptbConfirm = "Press Y to Confirm";
inline constexpr const char* kFixmoptbDone =
    "DUPLICATES HAVE BEEN REMOVED FROM THE WORK CODE FILE. PLEASE REINDEX";
inline constexpr const char* kWorkCodesInUse = "Work Code File is in use";

struct FixmoptbResult {
  bool ran = false;  // the table was gone through
  int removed = 0;   // records marked deleted
};

FixmoptbResult fixmoptb(const std::string& dataFolder, app_core::UserIo& io);

}  // namespace masters
