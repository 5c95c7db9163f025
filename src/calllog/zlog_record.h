// Rules of the `zlog` record that the log forms run without widgets: the defaults of a new
// record, the due date from the priority, the work-code description, the route rule, the sign
// identifier, the open-call test and the page marks, and the duplicate of a record. Each works on
// the current records of the cursors it is given and writes into the log's pending changes.
#pragma once
#include <array>
#include <string>
#include <string_view>

#include "app_core/user_io.h"
#include "xbase/value.h"

namespace xbase {
class Cursor;
}

namespace calllog {

// Settings a new record takes (`cfcity`, `cfstate`, `cfzip`, `cftwp`, `cfuser`).
struct NewRecordSettings {
  std::string city, state, zip, twp, user;
};

// The day's date and the clock time ("hh:mm:ss", 24-hour) of one moment.
struct CallClock {
  xbase::Date today;
  std::string time;
  static CallClock now();
};

// The defaults of a record whose log number is blank: the next log number, then the settings and
// the clock. A record with a number is left alone. When the counter gives no number (locked,
// unwritable, missing, blank, zero or full) nothing is set and the clerk is told why, naming the
// counter table: the caller drops the record, so no call is stored without a number.
enum class NewRecordDefaults { LeftAlone, Set, NoNumber };
NewRecordDefaults applyNewRecordDefaults(xbase::Cursor& zlog, const std::string& dataFolder,
                                         const NewRecordSettings& settings, const CallClock& clock,
                                         app_core::UserIo& io);
// The settings and the clock of those defaults alone, for a caller that numbers the record itself.
void applyNewRecordSettings(xbase::Cursor& zlog, const NewRecordSettings& settings, const CallClock& clock);

// The priority confirmed: a priority `zprior` knows sets `datedue` to the call date plus its
// overdue days (empty with an empty call date); an unknown one leaves it. Only this rule moves the
// due date: a later change of the call date does not. True when the due date was set.
bool applyPriorityDueDate(xbase::Cursor& zlog, xbase::Cursor& zprior);

// The work code left: a known code copies its description. From the first box the code is looked
// up when `opno` is not blank; from the number box only when the number is not zero as well.
bool applyWorkCodeDescription(xbase::Cursor& zlog, xbase::Cursor& moptab, bool fromNumberBox);

// The route left with a blank road name: the lowest section code of that route gives the road
// name, and its locations when "From Loc." is blank. The road master keeps its order and place.
bool applyRouteRule(xbase::Cursor& zlog, xbase::Cursor& rdmast);

// `signid`: the sign identifier right-aligned in its 20 characters.
void rightAlignSign(xbase::Cursor& zlog);

// A call is open while its completion date is empty or on or before 01/01/2000.
bool isOpenCall(const xbase::Date& dated);

// A memo or path counts as filled when its first character is above a blank.
bool isFilled(std::string_view text);

// Captions of the five pages for the current record, with their "(ENTERED)" and "(DISPLAYED)" marks.
std::array<std::string, 5> pageCaptions(const xbase::Cursor& zlog);

// Create Duplicate Record: a copy of the current record, memo fields included, appended with the
// next log number and left current for the caller to commit. Refused with a message, nothing
// appended, when the counter gives no number.
bool duplicateLogRecord(xbase::Cursor& zlog, const std::string& dataFolder, app_core::UserIo& io);

}  // namespace calllog
