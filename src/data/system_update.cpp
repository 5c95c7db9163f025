/*
 * Walks a fixed list of tables and merges, replaces or installs the shipped ones in turn, judging
 * by file presence and record length what a table needs. updkbrf looks for the marker, asks the
 * user, prepares the folders and hands over to Updater, whose run picks a method by the step's
 * rule. New contents first go to a work table beside the target, are counted, and only then are
 * renamed over it. Failures travel as exceptions up to updkbrf, which pairs the reason with the
 * table that Updater last set as current.
 */
#include "data/system_update.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

#include "data/work_table.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace data {
namespace {

using xbase::Cursor;
using xbase::ErrorCode;
using xbase::XbaseError;

// Merge carries the old live records into the shipped layout, Replace drops the old contents,
// InstallWhenMissing leaves a present table alone, and RoadCounter also numbers the road sections
// after installing.
enum class Rule { Merge, Replace, InstallWhenMissing, RoadCounter };

struct Step {
  const char* progress;  // shown before the first table of a group
  const char* table;
  Rule rule;
  // Lets a merge remove the old memo file when the shipped layout has no memo field any more;
  // while the new table has one, the flag changes nothing.
  bool deleteOldMemo = false;
};

// The order matters for rdrec: its step numbers the road sections of rdmast, which must have been
// through its own merge by then. A null progress text leaves the previous group's text showing.
const Step kSteps[] = {
    {"Work Code File", "moptab", Rule::Merge},
    {"Road Master File", "rdmast", Rule::Merge},
    {"Constituent File", "zname", Rule::Merge, true},
    {"Township File", "town", Rule::Merge},
    {"Callward Files", "zlog", Rule::Merge, true},
    {nullptr, "zloghist", Rule::Merge, true},
    {nullptr, "dfilter", Rule::Merge},
    {nullptr, "znumber", Rule::Merge, true},
    {nullptr, "zdept", Rule::Merge},
    {nullptr, "zuser", Rule::Merge},
    {nullptr, "mail", Rule::Merge},
    {nullptr, "zprior", Rule::Merge},
    {"Import Parameters File", "kbrfparm", Rule::Merge},
    {nullptr, "bucds", Rule::Merge},
    {nullptr, "mergelst", Rule::Merge},
    {nullptr, "worddocs", Rule::Merge},
    {nullptr, "rdhist", Rule::Merge, true},
    {"Road Class Table File", "rdclass", Rule::Merge},
    {"Road Type Table File", "rdtype", Rule::Merge},
    {nullptr, "rdrec", Rule::RoadCounter},
    {nullptr, "zlogopt", Rule::Replace},
    {nullptr, "xlsfile", Rule::InstallWhenMissing},
    {nullptr, "filestat", Rule::Replace},
    {nullptr, "gpsport", Rule::Replace},
    {nullptr, "gpsbaud", Rule::Replace},
    {nullptr, "gpsdeflt", Rule::Replace},
};

// The update stops at the first table it cannot treat.
struct Stop {
  // Worded as a clause, since updkbrf puts it after "was not updated because".
  std::string reason;
};

// Why a table in use stops the update: one of the program's own forms holds it, or another program.
std::string inUse(const std::string& path, const app_core::UserIo& io) {
  const std::string own = io.formHolding(path);
  return own.empty() ? "it is in use" : "it is in use (Close the " + own + " form first)";
}

std::unique_ptr<Cursor> openExclusive(const std::string& path, const app_core::UserIo& io) {
  xbase::OpenOptions ex;
  ex.exclusive = true;
  try {
    return Cursor::open(path, {}, ex);
  } catch (const XbaseError& e) {
    if (e.code() == ErrorCode::InUse || e.code() == ErrorCode::Locked) throw Stop{inUse(path, io)};
    throw Stop{e.what()};
  }
}

std::unique_ptr<Cursor> openReadOnly(const std::string& path) {
  xbase::OpenOptions ro;
  ro.readOnly = true;
  return Cursor::open(path, {}, ro);
}

void removeCompanion(const std::string& dbfPath, const char* ext) {
  std::string file = xbase::findCompanion(dbfPath, ext);
  if (!file.empty()) std::remove(file.c_str());
}

// A work copy in the target's folder, in the older format and without an index, checked for
// its record count; the caller renames it into place.
std::string workCopy(Cursor& source, const std::string& targetPath, uint32_t expected) {
  std::string folder = folderPrefixOf(targetPath);
  std::string work = joinPath(folder, freshWorkTableName(folder) + ".dbf");
  try {
    source.copyTo(work, xbase::TableVariant::Legacy);
    // The count comes from the file read back, not from the copy call, so a short copy shows up.
    // Its files are then deleted before the error goes on.
    auto check = openReadOnly(work);
    uint32_t got = liveCount(*check);
    if (got != expected)
      throw Stop{"the copy holds " + std::to_string(got) + " of " + std::to_string(expected) + " records"};
  } catch (...) {
    deleteTableFiles(work);
    throw;
  }
  return work;
}

// Puts a checked copy of `source` at `targetPath`, replacing a table there (its stale index goes).
void installCopy(Cursor& source, const std::string& targetPath) {
  uint32_t expected = liveCount(source);
  std::string work = workCopy(source, targetPath, expected);
  // The new table claims no index; the old one's index goes only once the old table is gone.
  renameTableOver(work, targetPath);
  removeCompanion(targetPath, ".cdx");
}

void appendBlankRecord(const std::string& path, const app_core::UserIo& io) {
  auto c = openExclusive(path, io);
  c->appendBlank();
  if (c->buffering() != xbase::Buffering::None) c->commit();
  c->close();
}

class Updater {
 public:
  Updater(const Folders& folders, app_core::UserIo& io) : folders_(folders), io_(io) {
    shippedFolder_ = joinPath(folders.program, kUpdateFolder);
    backupFolder_ = joinPath(folders.program, kBackupFolder);
  }

  void run(UpdateReport& report) {
    const long total = long(std::size(kSteps));
    long done = 0;
    for (const auto& step : kSteps) {
      if (step.progress) io_.show(step.progress);
      // done counts the steps finished before this one, so the first of the 26 steps reports 0 and
      // the last 25.
      io_.progress(done++, total);
      current_ = step.table;
      const TableDef& def = table(step.table);
      switch (step.rule) {
        case Rule::Merge: merge(def, step.deleteOldMemo); break;
        case Rule::Replace: replace(def); break;
        case Rule::InstallWhenMissing: installWhenMissing(def); break;
        case Rule::RoadCounter: roadCounter(def, report); break;
      }
    }
  }

  const std::string& current() const { return current_; }

 private:
  std::string folderFor(const TableDef& def) const {
    return def.folder == Folder::Program ? folders_.program : folders_.data;
  }
  // Both lookups ignore case and give an empty string when the file is not there, which the rules
  // use as their presence test.
  std::string shipped(const TableDef& def) const { return xbase::findFileNoCase(shippedFolder_, def.fileName()); }
  std::string existing(const TableDef& def) const { return xbase::findFileNoCase(folderFor(def), def.fileName()); }

  void merge(const TableDef& def, bool deleteOldMemo) {
    std::string from = shipped(def);
    if (from.empty()) return;
    std::string target = existing(def);
    auto fresh = openReadOnly(from);
    if (target.empty()) {
      target = joinPath(folderFor(def), def.fileName());
      installCopy(*fresh, target);
      fresh->close();
      if (def.name == "znumber") appendBlankRecord(target, io_);
      return;
    }
    auto old = openExclusive(target, io_);  // held until the table is replaced
    // Equal record length is taken as an unchanged layout: the table stays as it is and no backup
    // is written.
    if (old->schema().recordLength() == fresh->schema().recordLength()) return;

    // The old records are safe in oldvorel, checked, before the table is replaced.
    uint32_t oldLive = liveCount(*old);
    // An earlier backup is reused under the spelling found, so it is overwritten instead of
    // gaining a twin that differs only in case.
    std::string backup = xbase::findFileNoCase(backupFolder_, def.fileName());
    if (backup.empty()) backup = joinPath(backupFolder_, def.fileName());
    std::string backupWork = workCopy(*old, backup, oldLive);
    renameTableOver(backupWork, backup);
    // The backup is opened under its final name, counted again and then used as the source of the
    // append, so the records carried over are the ones that were kept.
    auto saved = openReadOnly(backup);
    if (liveCount(*saved) != oldLive) throw Stop{"its copy in " + std::string(kBackupFolder) + " is incomplete"};

    uint32_t shippedLive = liveCount(*fresh);
    // The merge is built in a work table that starts with the shipped records. The target keeps
    // its old contents until the rename below, so a failure here costs only the work table.
    std::string work = workCopy(*fresh, target, shippedLive);
    try {
      auto w = openExclusive(work, io_);
      w->appendFrom(*saved);
      uint32_t total = liveCount(*w);
      // With 3 shipped and 120 old live records the result must hold 123; if the append drops one,
      // the update stops before the target is replaced.
      if (total != shippedLive + oldLive)
        throw Stop{"only " + std::to_string(total) + " of " + std::to_string(shippedLive + oldLive) +
                   " records could be carried over"};
      // When neither the shipped nor the old kbrfparm had a live record, one blank record is
      // added. This comes after the count check, which it would otherwise upset.
      if (def.name == "kbrfparm" && total == 0) {
        w->appendBlank();
        if (w->buffering() != xbase::Buffering::None) w->commit();
      }
      w->close();
    } catch (...) {
      deleteTableFiles(work);
      throw;
    }
    bool newHasMemo = fresh->hasMemo();
    saved->close();
    fresh->close();
    renameTableOver(work, target);  // a memo file of the new table replaces the old one
    // The old index describes the replaced records, so it goes too; the closing message asks the
    // user to index the data files again.
    removeCompanion(target, ".cdx");
    if (deleteOldMemo && !newHasMemo) removeCompanion(target, ".fpt");
    old->close();
  }

  void replace(const TableDef& def) {
    std::string from = shipped(def);
    if (from.empty()) return;
    std::string target = existing(def);
    // Stays null when there is no old table. Otherwise it holds the old one exclusively until the
    // new one is in place, and a table in use stops the update before anything is copied.
    std::unique_ptr<Cursor> lock;
    if (!target.empty())
      lock = openExclusive(target, io_);
    else
      target = joinPath(folderFor(def), def.fileName());
    auto fresh = openReadOnly(from);
    installCopy(*fresh, target);
    if (lock) lock->close();
  }

  void installWhenMissing(const TableDef& def) {
    std::string from = shipped(def);
    if (from.empty() || !existing(def).empty()) return;
    auto fresh = openReadOnly(from);
    installCopy(*fresh, joinPath(folderFor(def), def.fileName()));
  }

  void roadCounter(const TableDef& def, UpdateReport& report) {
    // A counter already present ends the step, so sections are numbered only in a run that found
    // it missing.
    if (!existing(def).empty()) return;
    std::string from = shipped(def);
    if (!from.empty()) {
      auto fresh = openReadOnly(from);
      installCopy(*fresh, joinPath(folderFor(def), def.fileName()));
    }
    // Looked up again because the counter may not have been shipped; numbering needs both the
    // counter and the road table.
    if (existing(def).empty() || existing(table("rdmast")).empty()) return;
    // A failure from here on concerns the road table, so that is the name the report must give.
    current_ = "rdmast";
    try {
      report.roads = assrdrec(folders_);
      report.roadsNumbered = true;
    } catch (const XbaseError& e) {
      if (e.code() == ErrorCode::InUse || e.code() == ErrorCode::Locked) throw Stop{"it is in use"};
      throw Stop{e.what()};
    }
  }

  const Folders& folders_;
  app_core::UserIo& io_;
  std::string shippedFolder_, backupFolder_, current_;
};

}  // namespace

UpdateReport updkbrf(const Folders& folders, app_core::UserIo& io) {
  UpdateReport report;
  std::string shippedFolder = joinPath(folders.program, kUpdateFolder);
  // The marker file, not the folder alone, shows that an update is there; without it the report
  // goes back with ran false.
  if (xbase::findFileNoCase(shippedFolder, markerFileName("runupd")).empty()) {
    io.showAndWait("System Update Directory Not Present -- Press Any Key");
    io.stuffKey("ALT+S");
    return report;
  }
  std::string key = io.showAndWait("Press Y to Confirm System Update");
  if (key != "Y" && key != "y") {
    io.stuffKey("ALT+S");
    return report;
  }
  report.ran = true;
  Updater updater(folders, io);
  try {
    std::error_code ec;
    std::filesystem::create_directories(joinPath(folders.program, kBackupFolder), ec);
    if (ec) throw Stop{"the folder " + std::string(kBackupFolder) + " cannot be made"};
    std::string marker = xbase::findFileNoCase(shippedFolder, markerFileName("mrkcopy"));
    if (!marker.empty()) {
      std::filesystem::copy_file(marker, joinPath(folders.data, markerFileName("mrkcopy")),
                                 std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) throw Stop{ec.message()};
    }
    updater.run(report);
    report.completed = true;
  } catch (const Stop& s) {
    report.reason = s.reason;
  } catch (const std::exception& e) {
    report.reason = e.what();
  }
  // Shown even when a later table stopped the update, since the numbering has been done by then.
  if (report.roadsNumbered && report.roads.historyLeft > 0)
    io.message(std::to_string(report.roads.historyLeft) +
                   " Road History rows kept their old road record number: it was 0, shared by several road "
                   "sections, or of no road section.",
               " ", app_core::Icon::Exclamation);
  if (report.completed) {
    io.showAndWait("System Update Completed - Please run Index Data Files");
  } else {
    report.stoppedAt = updater.current();
    // Empty when the failure came before the first step, for example while making the backup
    // folder; there is then no table to name.
    if (report.stoppedAt.empty())
      io.showAndWait("System Update Incomplete - " + report.reason + " -- Press Any Key");
    else
      io.showAndWait("System Update Incomplete - " + report.stoppedAt + " was not updated because " + report.reason +
                     ". The tables before it were updated. -- Press Any Key");
  }
  io.stuffKey("ALT+S");
  return report;
}

}  // namespace data
