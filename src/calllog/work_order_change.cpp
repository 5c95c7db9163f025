/*
 * Renumbers a work order across several tables in two phases. The first opens the tables that are
 * present, checks that the field exists and can hold the new number, collects the matching
 * records, asks before joining a number already in use, and locks the records; a refusal or error
 * there ends the run before anything is written. The second goes through the same table list,
 * writes the locked records, and unlocks and closes each table when it is done.
 */
#include "calllog/work_order_change.h"

#include <memory>

#include "app_core/repair_advice.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

constexpr size_t kWidth = 16;

// A table taking part, with the numbers of the records to change. `def` points into the static
// vector of `workOrderFields()`, which keeps it valid, and the write loop compares that pointer to
// pair open tables with list entries.
struct Present {
  const WorkOrderField* def;
  std::unique_ptr<xbase::Cursor> cursor;
  std::vector<uint32_t> matching;
};

bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Record numbers whose field equals `value` (whole-string; deleted records are hidden).
std::vector<uint32_t> recordsHolding(xbase::Cursor& c, const char* field, const std::string& value) {
  std::vector<uint32_t> out;
  c.setOrder("");
  for (c.first(); !c.eof(); c.skip(1))
    if (xbase::textEquals(c.text(field).bytes, value)) out.push_back(c.recno());
  return out;
}

}  // namespace

const std::vector<WorkOrderField>& workOrderFields() {
  static const std::vector<WorkOrderField> fields{
      {"Updating Callward", "zlog", "wonumber"},   {"Updating Orvane", "project", "workord"},
      {"Updating Hestrel", "rm3head", "project"},  {nullptr, "rm3det", "project"},
      {"Updating Accounting", "butran", "project"}, {nullptr, "bu2", "project"},
      {nullptr, "buinv", "project"},               {"Updating Accounts Receivable", "ttran", "workord"},
      {"Updating KZP", "rsal", "project"},
  };
  return fields;
}

bool chgwonum(const std::string& dataFolder, const std::string& from, const std::string& to, app_core::UserIo& io) {
  if (isBlank(from)) {
    io.showAndWait("Enter the Work Order Number to Change From - nothing was changed");
    return false;
  }
  const std::string newNumber = xbase::rtrim(to);
  std::vector<Present> tables;
  std::vector<std::string> skipped;  // "buinv.dbf (project)": a family table of an older layout
  try {
    // Every present table is opened and checked before anything is written.
    for (const auto& def : workOrderFields()) {
      std::string file = std::string(def.table) + ".dbf";
      std::string path = xbase::findFileNoCase(dataFolder, file);
      if (path.empty()) continue;
      Present p{&def, nullptr, {}};
      try {
        p.cursor = xbase::Cursor::open(path, "chgfile");
      } catch (const xbase::XbaseError& e) {
        // Only a table in use gets its own message; other errors go on to the outer handler, which
        // reports them with the same "nothing was changed" ending.
        if (e.code() != xbase::ErrorCode::InUse) throw;
        io.showAndWait(file + " is in use by another workstation - nothing was changed");
        return false;
      }
      const xbase::FieldDef* f = p.cursor->schema().find(def.field);
      // A module's table of another layout holds no work-order number to change: the rest of
      // the family still changes, and the user is told which table was left.
      if (!f || f->type != xbase::FieldType::Character) {
        skipped.push_back(file + " (" + def.field + ")");
        continue;
      }
      // The length is taken without trailing blanks: "12345   " counts as 5 characters, so it fits
      // a field of 5 but not one of 4.
      if (newNumber.size() > f->length) {
        io.showAndWait("Work Order Number " + newNumber + " does not fit the " + std::to_string(f->length) +
                       " characters of " + def.field + " in " + file + " - nothing was changed");
        return false;
      }
      tables.push_back(std::move(p));
    }

    bool anyMatching = false;
    for (auto& p : tables) {
      p.matching = recordsHolding(*p.cursor, p.def->field, from);
      anyMatching = anyMatching || !p.matching.empty();
    }
    // Asked only when records would join another number's.
    if (anyMatching && !isBlank(to) && !xbase::textEquals(from, to)) {
      bool used = false;
      for (auto& p : tables) used = used || !recordsHolding(*p.cursor, p.def->field, to).empty();
      if (used) {
        std::string key = io.showAndWait("Work Order Number " + newNumber +
                                         " is already used - its records will be joined - Press Y to Confirm");
        if (key != "Y" && key != "y") return false;
      }
    }

    // Every matching record is locked before the first write: one locked elsewhere stops it all.
    for (auto& p : tables) {
      std::vector<uint32_t> held;
      for (uint32_t r : p.matching) {
        p.cursor->gotoRecord(r);
        if (!p.cursor->lockRecord()) {
          // Locks already taken in all the tables are released before the message waits for a key,
          // so other workstations are not held up while it is open.
          for (auto& q : tables) q.cursor->unlockAll();
          io.showAndWait(std::string(p.def->table) + ".dbf is locked by another workstation - nothing was changed");
          return false;
        }
        // Read again under the lock: another workstation may have changed it since the look.
        p.cursor->gotoRecord(r);
        if (xbase::textEquals(p.cursor->text(p.def->field).bytes, from)) held.push_back(r);
      }
      // Records whose number changed since the scan drop out of the list but stay locked until
      // `unlockAll`.
      p.matching = std::move(held);
    }
  } catch (const xbase::XbaseError& e) {
    io.showAndWait(app_core::engineErrorText(e, " - nothing was changed"));
    return false;
  }

  size_t next = 0;
  for (const auto& def : workOrderFields()) {
    // Shown even when the table is absent or was skipped, since the test for that comes after it.
    if (def.notice) io.show(def.notice);
    // `tables` holds just the usable entries, in list order, so one index is enough. If "project"
    // is missing, `next` stays at 1 after "zlog" until "rm3head" comes up and matches.
    if (next >= tables.size() || tables[next].def != &def) continue;
    Present& p = tables[next++];
    try {
      for (uint32_t r : p.matching) {
        p.cursor->gotoRecord(r);
        p.cursor->replace(p.def->field, xbase::Value::character(newNumber));
      }
    } catch (const xbase::XbaseError& e) {
      io.showAndWait(app_core::engineErrorText(e, std::string(" - ") + p.def->table + ".dbf was not changed in full"));
      for (auto& q : tables) q.cursor->unlockAll();
      return false;
    }
    p.cursor->unlockAll();
    p.cursor->close();
  }
  if (!skipped.empty()) {
    std::string list;
    for (const auto& s : skipped) list += (list.empty() ? "" : ", ") + s;
    io.showAndWait("These tables have no work order field and were skipped: " + list);
  }
  io.showAndWait("Work Order Number " + xbase::padRight(from, kWidth) + " has been changed to " +
                 xbase::padRight(to, kWidth));
  return true;
}

}  // namespace calllog
