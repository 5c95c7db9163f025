// `roadlen`, the road section check run when the "Road Sec:" box of a log form is left: a known
// section fills the log's route, road name, township and locations; a missing one may be added to
// the road master and completed in the road section dialog, whose answer arrives as `keepedit`.
// A section added here is committed on its own, so the log record can still be reverted.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "app_core/user_io.h"

namespace xbase {
class Cursor;
class DataSession;
}

namespace calllog {

enum class RoadCheck {
  BlankCode,       // no section code: no lookup
  Copied,          // a known section filled the log
  Unchanged,       // a known section whose route the log already has
  Declined,        // a missing section, not added
  Added,           // added, saved in the dialog and copied into the log
  Reverted,        // added, reverted in the dialog: no trace of it
  StoredMeanwhile, // another workstation stored the code meanwhile: its section is used
  CommitFailed,    // the new section could not be stored: reported, nothing copied
};

// True for the customer branch whose locations never come from the road master: a company name
// whose first five characters are exactly "Varno".
bool keepsLogLocations(std::string_view company);

// Copies the current section of `rdmast` into the log: route, road name, township, and the
// locations unless `keepsLogLocations(company)`.
void copySectionIntoLog(const xbase::Cursor& rdmast, xbase::Cursor& zlog, std::string_view company);

// The check. `rdmast` is the caller's road master (its order is kept); `editNewSection` opens the
// road section dialog on the appended row and returns its `keepedit`. Afterwards the road master
// stands on the log's section, or past its end when there is none.
RoadCheck roadlen(xbase::Cursor& zlog, xbase::Cursor& rdmast, std::string_view company, app_core::UserIo& io,
                  const std::function<bool()>& editNewSection);

// The log form's call: its `zlog` and `rdmast` work areas; the log is selected again afterwards.
RoadCheck roadlen(xbase::DataSession& session, std::string_view company, app_core::UserIo& io,
                  const std::function<bool()>& editNewSection);

// "Road Width-ROW " and the right of way of the section the road master stands on (10 characters,
// 2 decimals; 0.00 past its last record), shown after every check.
std::string roadWidthText(const xbase::Cursor& rdmast);

}  // namespace calllog
