#include "data/index_rebuild.h"

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>

#include "data/data_cleanup.h"
#include "data/rebuild_repairs.h"
#include "data/road_numbering.h"
#include "app_core/repair_advice.h"
#include "xbase/key_encoding.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"
#include "xbase/table_files.h"

namespace data {
namespace {

using xbase::Cursor;
using xbase::ErrorCode;
using xbase::XbaseError;

// The run's order; a null table is the leftover clean-up. Two steps word their texts their own way.
struct Step {
  const char* table;
  const char* inUseText = nullptr;
  const char* progressText = nullptr;
};
const Step kSteps[] = {
    {"dfilter"}, {"zlog"}, {"zuser"}, {"zdept"}, {"zprior"}, {"moptab"}, {"rdmast"}, {"town"}, {"zname"},
    {nullptr},   {"mail"}, {"rdhist"}, {"rdclass"}, {"rdtype"},
    {"bucds", " Voucher Custom Code Table File in Use-Can Not Index", " Voucher Custom Code Table File"},
    {"filestat", "File listing File in Use-Can Not Index"},
};

const Step& stepOf(const std::string& name) {
  for (const auto& s : kSteps)
    if (s.table && name == s.table) return s;
  throw XbaseError(ErrorCode::NotFound, "No index program for " + name);
}

bool inUseError(const XbaseError& e) { return e.code() == ErrorCode::InUse || e.code() == ErrorCode::Locked; }

// The in-use test and the exclusive open in one: the lock taken here is held until the step ends.
// The old index is not read: whatever its state, the step builds a new one beside it.
std::unique_ptr<Cursor> openExclusive(const std::string& path, const std::string& alias, bool& inUse,
                                      std::string& error) {
  xbase::OpenOptions ex;
  ex.exclusive = true;
  ex.ignoreIndex = true;
  try {
    return Cursor::open(path, alias, ex);
  } catch (const XbaseError& e) {
    if (inUseError(e))
      inUse = true;
    else
      error = app_core::engineErrorText(e);
  }
  return nullptr;
}

// openExclusive for a step: a table in use is shown (`inUseText`, else the standard text) and
// skipped, one that fails is reported; either gives null.
std::unique_ptr<Cursor> openForStep(const std::string& path, const TableDef& def, const char* inUseText, app_core::UserIo& io,
                                    RebuildReport& report) {
  bool inUse = false;
  std::string error;
  auto c = openExclusive(path, def.name, inUse, error);
  if (c) return c;
  if (inUse) {
    io.show(inUseText ? inUseText : def.indexName + " in Use-Can Not Index");
    const std::string own = io.formHolding(path);
    report.skipped.push_back(own.empty() ? def.indexName : def.indexName + " (Close the " + own + " form first)");
  } else {
    report.failed.push_back(def.indexName + ": " + error);
  }
  return nullptr;
}

// Every tag's key is formed on this table's fields before anything is written, so a table
// that cannot be indexed is left as it was, its old index and flag included.
void requireTagsFit(const Cursor& c, const std::vector<xbase::TagDef>& tags) {
  for (const auto& t : tags) xbase::KeyBuilder(t.keyExpr, t.forExpr, c.schema());
}

// The new index in place of the old. When the table was already changed (packed, repaired)
// and the build fails, the old index no longer fits its records: the flag is cleared so the
// table opens without it, and the failure says so.
void replaceIndex(Cursor& c, const std::vector<xbase::TagDef>& tags, bool changed) {
  try {
    c.replaceIndex(tags);
  } catch (const XbaseError& e) {
    if (!changed) throw;
    try {
      c.clearIndexFlag();
    } catch (const XbaseError&) {
    }
    throw XbaseError(e.code(), std::string(e.what()) +
                                   " The table now opens without its index; run Index Data Files again.");
  }
}

// One pass over the table: counts the records marked deleted and repairs the live ones. A
// repair of a record the pack removes would be lost anyway, so repairing before the pack gives
// what repairing after it gives, with one pass less over the table. `repaired` counts the
// records changed.
uint32_t countDeletedAndRepair(Cursor& c, bool (*repair)(Cursor&), uint32_t& repaired) {
  uint32_t n = 0;
  c.setShowDeleted(true);
  c.setOrder("");
  for (c.first(); !c.eof(); c.skip(1)) {
    if (c.deleted())
      ++n;
    else if (repair && repair(c))
      ++repaired;
  }
  return n;
}

void dfilterStep(const Folders& folders, app_core::UserIo& io, RebuildReport& report) {
  const TableDef& def = table("dfilter");
  std::string path = xbase::findFileNoCase(folders.program, def.fileName());
  if (path.empty()) return;
  auto c = openForStep(path, def, nullptr, io, report);
  if (!c) return;
  io.show("Indexing " + def.indexName + " -- Please Wait");
  requireTagsFit(*c, def.tags);
  c->setShowDeleted(true);
  c->pack();
  replaceIndex(*c, def.tags, true);
  c->close();
}

void tableStep(const Folders& folders, const Step& step, app_core::UserIo& io, RebuildReport& report) {
  const TableDef& def = table(step.table);
  const std::string& n = def.indexName;
  io.show("Indexing " + n + " -- Please Wait");
  std::string path = xbase::findFileNoCase(folders.data, def.fileName());
  if (path.empty()) {
    report.missing.push_back(n + " (" + joinPath(folders.data, def.fileName()) + ")");
    return;
  }
  auto c = openForStep(path, def, step.inUseText, io, report);
  if (!c) return;
  io.show(step.progressText ? step.progressText : n);
  requireTagsFit(*c, def.tags);
  bool (*repair)(Cursor&) = def.name == "zlog" ? repairLogRecord : def.name == "moptab" ? repairWorkCodeRecord : nullptr;
  uint32_t repaired = 0;
  bool packed = countDeletedAndRepair(*c, repair, repaired) > 0;
  if (packed) {
    io.show("File Maintenance In Progress - Please Wait");
    c->pack();
  }
  // An index file no flag claims (left by the update or the conversion) is replaced as well.
  replaceIndex(*c, def.tags, packed || repaired > 0);
  c->close();
  if (def.name == "rdmast") {
    std::string rdrec = xbase::findFileNoCase(folders.data, table("rdrec").fileName());
    repairRoadNumbers(path, rdrec.empty() ? joinPath(folders.data, table("rdrec").fileName()) : rdrec);
  }
}

}  // namespace

void rebuildTable(const Folders& folders, const std::string& name, app_core::UserIo& io, RebuildReport& report) {
  try {
    if (name == "dfilter")
      dfilterStep(folders, io, report);
    else
      tableStep(folders, stepOf(name), io, report);
  } catch (const XbaseError& e) {
    const TableDef* def = findTable(name);
    report.failed.push_back((def ? def->indexName : name) + ": " +
                            app_core::engineErrorText(e));
  } catch (const std::exception& e) {
    const TableDef* def = findTable(name);
    report.failed.push_back((def ? def->indexName : name) + ": " + e.what());
  }
}

RebuildReport kbrfidx(const Folders& folders, app_core::UserIo& io) {
  RebuildReport report;
  std::error_code ec;
  if (!std::filesystem::is_directory(folders.data.empty() ? "." : folders.data, ec)) {
    // Every table would be missing: say the one thing that is.
    report.folderMissing = true;
    io.clear();
    io.message("The data folder " + folders.data + " does not exist. Nothing was indexed.", " ", app_core::Icon::Exclamation);
    io.stuffKey("ALT+S");
    return report;
  }
  const long total = long(std::size(kSteps));
  long done = 0;
  for (const auto& step : kSteps) {
    io.progress(done++, total);
    if (step.table) {
      rebuildTable(folders, step.table, io, report);
      continue;
    }
    for (auto& kept : delwork(folders)) report.leftoversKept.push_back(std::move(kept));
  }
  io.clear();
  std::string note;
  if (!report.skipped.empty()) {
    note = "These files were in use and were not indexed:";
    for (const auto& s : report.skipped) note += "\n" + s;
  }
  if (!report.missing.empty()) {
    if (!note.empty()) note += "\n\n";
    note += "These files were not found and were not indexed:";
    for (const auto& s : report.missing) note += "\n" + s;
  }
  if (!report.failed.empty()) {
    if (!note.empty()) note += "\n\n";
    note += "These files could not be indexed:";
    for (const auto& s : report.failed) note += "\n" + s;
  }
  if (!note.empty()) io.message(note, " ", app_core::Icon::Exclamation);
  io.show("Indexing completed");
  io.stuffKey("ALT+S");
  return report;
}

}  // namespace data
