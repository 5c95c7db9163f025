// The one-record dialog's road section check: the log form's `roadlen`, run only when the section
// code differs from the one the box got the focus with, and copying the locations its own way:
// "from-to" of the section, cut to the location's 30 characters, into `location`, and never
// `toloc`.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "calllog/road_section_check.h"

namespace calllog {

// `lastCode` is `lstrdsec`, the code as the box got the focus: unchanged, nothing runs (Unchanged).
RoadCheck dialogRoadlen(xbase::Cursor& zlog, xbase::Cursor& rdmast, const std::string& lastCode,
                        std::string_view company, app_core::UserIo& io, const std::function<bool()>& editNewSection);

}  // namespace calllog
