/*
 * Checks a log record's section code against the road master and copies the section's fields into
 * the log. When the code is missing and the clerk agrees, `roadlen` appends a buffered row, lets
 * the callback edit it, and commits it only after a fresh cursor shows that the code is not stored
 * yet. The log is written only from a section that was found or has just been committed, so a
 * declined, reverted or failed addition leaves it alone.
 */
#include "calllog/road_section_check.h"

#include <cstdio>

#include "app_core/repair_advice.h"
#include "data/field_text.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"
#include "xbase/error.h"
#include "xbase/number_text.h"

namespace calllog {
namespace {

using xbase::Value;

constexpr size_t kRouteWidth = 7;

// Seeks a section code in the `loccode` order, keeping the cursor's own order.
bool seekSection(xbase::Cursor& rdmast, const std::string& code) {
  std::string order = rdmast.order();
  rdmast.setOrder("loccode");
  bool found = rdmast.seek(Value::character(code));
  // The record number is taken before the order is switched back and gone to again afterwards, so
  // the row found is current whatever the change of order does to the position.
  uint32_t at = rdmast.recno();
  rdmast.setOrder(order);
  if (found) rdmast.gotoRecord(at);
  return found;
}

// Whether the code is stored now, as another workstation sees the table.
bool storedElsewhere(const xbase::Cursor& rdmast, const std::string& code) {
  // A separate cursor is opened because `rdmast` holds the uncommitted row with this very code,
  // and a seek through it could not tell that row from a stored one.
  xbase::OpenOptions ro;
  ro.readOnly = true;
  auto fresh = xbase::Cursor::open(rdmast.path(), "rdmast_check", ro);
  fresh->setOrder("loccode");
  return fresh->seek(Value::character(code));
}

}  // namespace

// Case counts, and a name shorter than five characters compares unequal without throwing.
bool keepsLogLocations(std::string_view company) { return company.substr(0, 5) == "Varno"; }

void copySectionIntoLog(const xbase::Cursor& rdmast, xbase::Cursor& zlog, std::string_view company) {
  data::replaceFitted(zlog, "route", rdmast.text("route"));
  data::replaceFitted(zlog, "rdname", rdmast.text("roadname"));
  if (!keepsLogLocations(company)) {
    data::replaceFitted(zlog, "location", xbase::rtrim(rdmast.text("fromloc")));
    data::replaceFitted(zlog, "toloc", xbase::rtrim(rdmast.text("toloc")));
  }
  data::replaceFitted(zlog, "twp", rdmast.text("twp"));
}

RoadCheck roadlen(xbase::Cursor& zlog, xbase::Cursor& rdmast, std::string_view company, app_core::UserIo& io,
                  const std::function<bool()>& editNewSection) {
  // The code and route in the road master's code page, as its keys are.
  std::string code = xbase::inPage(zlog.text("loccode"), rdmast.codePage()).bytes;
  if (data::isBlankText(code)) return RoadCheck::BlankCode;

  if (seekSection(rdmast, code)) {
    std::string route = xbase::inPage(zlog.text("route"), rdmast.codePage()).bytes;
    // For the code "0012345 010" a log route of "0012345" counts as up to date, and the road name,
    // township and locations are then left alone too. A blank or different route leads to the
    // copy.
    if (!data::isBlankText(route) && xbase::textEquals(route, code.substr(0, kRouteWidth))) return RoadCheck::Unchanged;
    copySectionIntoLog(rdmast, zlog, company);
    return RoadCheck::Copied;
  }

  std::string key = io.showAndWait("Road Section not found - Press Y to ADD");
  if (key != "Y" && key != "y") return RoadCheck::Declined;

  // The new row waits in a buffer until the dialog's answer; an unbuffered road master is
  // buffered for the time of the check.
  xbase::Buffering mode = rdmast.buffering();
  if (mode == xbase::Buffering::None) rdmast.setBuffering(xbase::Buffering::Row);
  struct Restore {
    xbase::Cursor& c;
    xbase::Buffering mode;
    ~Restore() {
      try {
        // Buffering is switched back only when no change is pending. Errors stop here because an
        // exception leaving a destructor would end the program.
        if (mode == xbase::Buffering::None && !c.hasPendingChanges()) c.setBuffering(mode);
      } catch (...) {
      }
    }
  } restore{rdmast, mode};

  rdmast.appendBlank();
  data::replaceFitted(rdmast, "route", code.substr(0, kRouteWidth));
  data::replaceFitted(rdmast, "loccode", code);
  data::replaceFitted(rdmast, "roadname", zlog.text("rdname"));
  io.show("Road Section was added to Road Master File");

  // Without a callback the addition is treated as reverted.
  bool keepedit = editNewSection ? editNewSection() : false;
  if (!keepedit) {
    if (rdmast.hasPendingChanges()) rdmast.revert();  // the dialog's own revert, should it not have run
    seekSection(rdmast, code);
    return RoadCheck::Reverted;
  }

  // Read back from the row because the dialog may have altered the code; the check must look for
  // the one about to be stored.
  std::string finalCode = rdmast.text("loccode").bytes;
  try {
    if (storedElsewhere(rdmast, finalCode)) {
      rdmast.revert();
      seekSection(rdmast, finalCode);
      io.showAndWait("Road Section " + xbase::rtrim(finalCode) +
                     " was added by another workstation meanwhile - its stored values are used");
      copySectionIntoLog(rdmast, zlog, company);
      return RoadCheck::StoredMeanwhile;
    }
    rdmast.commit();
  } catch (const xbase::XbaseError& e) {
    if (rdmast.hasPendingChanges()) rdmast.revert();
    seekSection(rdmast, code);
    io.showAndWait("Road Section was NOT added to Road Master File: " + app_core::engineErrorText(e));
    return RoadCheck::CommitFailed;
  }
  copySectionIntoLog(rdmast, zlog, company);
  return RoadCheck::Added;
}

RoadCheck roadlen(xbase::DataSession& session, std::string_view company, app_core::UserIo& io,
                  const std::function<bool()>& editNewSection) {
  RoadCheck result = roadlen(session.cursor("zlog"), session.cursor("rdmast"), company, io, [&] {
    session.select("rdmast");  // the dialog edits the road master's current row
    return editNewSection ? editNewSection() : false;
  });
  session.select("zlog");
  return result;
}

std::string roadWidthText(const xbase::Cursor& rdmast) {
  double width = rdmast.eof() || rdmast.bof() ? 0 : rdmast.number("width");
  return "Road Width-ROW " + xbase::fixedText(width, 10, 2);
}

}  // namespace calllog
