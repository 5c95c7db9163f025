#include "xbase/scan.h"

#include <dirent.h>

#include <algorithm>
#include <cstring>

#include "xbase/cdx_check.h"
#include "xbase/cdx_journal.h"
#include "xbase/dbf_header.h"
#include "xbase/error.h"
#include "xbase/fpt_file.h"
#include "xbase/lock_scheme.h"
#include "xbase/table.h"
#include "xbase/table_files.h"

namespace xbase {
namespace {

bool endsWithNoCase(const std::string& s, const std::string& suffix) {
  if (s.size() < suffix.size()) return false;
  return lowerAscii(s.substr(s.size() - suffix.size())) == suffix;
}

std::string records(uint64_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

struct MemoFault {
  uint32_t recno;
  const FieldDef* field;
  std::string why;
};

constexpr const char* kLeftover = ": left by an interrupted save";

// The next writer's recovery, run on its own; false when the table cannot be opened for it.
bool recoverTable(const std::string& dbfPath) {
  try {
    OpenOptions o;
    o.exclusive = true;
    Table::open(dbfPath, o)->recover();
    return true;
  } catch (const XbaseError&) {
    return false;
  }
}

}  // namespace

TableScan scanTable(const std::string& dbfPath, bool repair) {
  TableScan out;
  out.table = fileNameOf(dbfPath);
  if (repair) {
    // A journal file without a mark naming it is only litter, which closing the index removes.
    std::string cdx = findCompanion(dbfPath, ".cdx");
    bool leftovers = !scanTable(dbfPath, false).leftovers.empty();
    if ((leftovers || (!cdx.empty() && fileExists(journalPathFor(cdx)))) && recoverTable(dbfPath) && leftovers)
      out.repairs.push_back("mended what an interrupted save left, as the next writer does");
  }
  std::string marker = swapMarkerPath(dbfPath);
  if (fileExists(marker)) {
    if (repair) {
      finishPendingInstall(dbfPath);
      out.repairs.push_back("finished the interrupted installation of its new files");
    }
    out.problems.push_back("an interrupted pack or copy left its new files half installed");
  }
  std::unique_ptr<FileHandle> f;
  try {
    f = openFile(dbfPath, repair ? OpenMode::ReadWrite : OpenMode::ReadOnly);
  } catch (const XbaseError& e) {
    out.problems.push_back(std::string("cannot be opened: ") + e.what());
    return out;
  }
  // A repair needs the table to itself; a check only keeps exclusive users out.
  if (!f->tryLock(kOpenLockByte, 1, repair ? LockKind::Exclusive : LockKind::Shared)) {
    out.skipped = true;
    out.problems.push_back(repair ? "is in use by another workstation; left alone"
                                  : "is open exclusively by another workstation; not checked");
    return out;
  }
  DbfHeader h;
  try {
    h = readDbfHeader(*f, out.table);
  } catch (const XbaseError& e) {
    std::string what = e.what();
    std::string prefix = out.table + " is damaged: ";
    out.problems.push_back(what.rfind(prefix, 0) == 0 ? "the header is damaged: " + what.substr(prefix.size()) : what);
    if (repair) out.unrepaired.push_back("cannot be repaired: its header cannot be read");
    return out;
  }

  // Count and size are read under the header lock so an append in progress elsewhere is not
  // mistaken for damage.
  LockScheme scheme = lockSchemeFor(h.variant(), h.hasStructuralIndex(), h.headerLength, h.recordLength);
  bool headerLocked = repair || lockWithTimeout(*f, scheme.headerByte(), 1, LockKind::Shared, std::chrono::seconds(2));
  uint64_t size = f->size();
  h.recordCount = readDbfRecordCount(*f);
  if (headerLocked && !repair) f->unlock(scheme.headerByte(), 1);
  uint64_t data = size > h.headerLength ? size - h.headerLength : 0;
  uint32_t held = uint32_t(std::min<uint64_t>(data / h.recordLength, 0xFFFFFFFFu));
  bool countWrong = held != h.recordCount;
  if (held < h.recordCount)
    out.problems.push_back("the header counts " + records(h.recordCount) + " but the file holds only " +
                           std::to_string(held));
  else if (held > h.recordCount)
    out.leftovers.push_back("the file holds " + records(held) + " but the header counts only " +
                            std::to_string(h.recordCount) + kLeftover);
  else if (size > h.endOffset() + 1)
    out.leftovers.push_back("part of a record lies past the last one" + std::string(kLeftover));
  uint32_t count = std::min(held, h.recordCount);
  bool markerMissing = false;
  if (!countWrong && size <= h.endOffset() + 1) {
    uint8_t b = 0;
    markerMissing = f->readAt(h.endOffset(), &b, 1) != 1 || b != dbf::kEndOfFile;
    if (markerMissing) out.problems.push_back("the end-of-file marker is missing");
  }

  std::unique_ptr<FptFile> fpt;
  std::vector<MemoFault> memoFaults;
  if (h.schema.hasMemo()) {
    std::string fptPath = findCompanion(dbfPath, ".fpt");
    if (fptPath.empty()) {
      out.problems.push_back("its memo file is missing");
    } else {
      try {
        fpt = FptFile::open(openFile(fptPath, repair ? OpenMode::ReadWrite : OpenMode::ReadOnly), fileNameOf(fptPath));
      } catch (const XbaseError& e) {
        out.problems.push_back(std::string("its memo file cannot be read: ") + e.what());
      }
    }
  }
  uint32_t memoCount = count;
  if (fpt) {
    std::string rec(h.recordLength, '\0');
    for (uint32_t r = 1; r <= memoCount; ++r) {
      if (f->readAt(h.recordOffset(r), rec.data(), rec.size()) != rec.size()) break;
      for (const auto& fd : h.schema.fields()) {
        if (!isMemoType(fd.type)) continue;
        uint32_t block = readMemoRef(fd, reinterpret_cast<const uint8_t*>(rec.data()), h.variant());
        if (block == 0) continue;
        std::string why = fpt->check(block);
        if (!why.empty()) {
          memoFaults.push_back({r, &fd, why});
          if (r <= count)
            out.problems.push_back("record " + std::to_string(r) + ", field " + fd.name + ": " + why);
        }
      }
    }
  }

  // The index check (cdx_check.h): its lines name the table or the index file.
  bool indexBad = false;
  for (std::string line : checkIndex(dbfPath, &out.leftovers)) {
    indexBad = true;
    std::string own = out.table + ": ";
    if (line.rfind(own, 0) == 0) line = line.substr(own.size());
    else line = "index " + line;
    out.problems.push_back(line);
  }

  if (!repair || out.problems.empty()) return out;
  try {
    for (const char* ext : {".dbf", ".fpt", ".cdx"}) {
      std::string p = std::string(ext) == ".dbf" ? dbfPath : findCompanion(dbfPath, ext);
      if (!p.empty() && fileExists(p)) copyFileContents(p, p + ".bak", true);
    }
    out.repairs.push_back("copied its files aside (" + out.table + ".bak)");
    if (held < h.recordCount) {
      h.recordCount = held;
      stampToday(h);
      writeDbfCounts(*f, h);
      out.repairs.push_back("record count set to " + std::to_string(held) + " from the file size");
    } else if (held > h.recordCount) {  // never counted: dropped, as the next writer does
      out.repairs.push_back("dropped the records past the count");
    }
    if (countWrong || markerMissing) {
      f->truncate(h.endOffset());
      uint8_t eof = dbf::kEndOfFile;
      f->writeAt(h.endOffset(), &eof, 1);
      out.repairs.push_back("end-of-file marker restored");
    }
    std::string rec(h.recordLength, '\0');
    for (const auto& m : memoFaults) {
      if (m.recno > h.recordCount) continue;
      readExact(*f, h.recordOffset(m.recno), rec.data(), rec.size(), "A record");
      writeMemoRef(*m.field, reinterpret_cast<uint8_t*>(rec.data()), h.variant(), 0);
      f->writeAt(h.recordOffset(m.recno), rec.data(), rec.size());
      out.repairs.push_back("record " + std::to_string(m.recno) + ", field " + m.field->name +
                            ": memo pointer past the memo file cleared");
    }
    f->sync();
  } catch (const XbaseError& e) {
    out.unrepaired.push_back(std::string("the repair stopped: ") + e.what());
    return out;
  }
  if (indexBad) {  // after the records are mended, so the rebuilt index holds all of them
    try {
      repairIndex(dbfPath);
      out.repairs.push_back("index rebuilt from its tag definitions");
    } catch (const XbaseError& e) {
      out.unrepaired.push_back(std::string("the index cannot be repaired: ") + e.what());
    }
  }
  return out;
}

std::vector<TableScan> scanFolder(const std::string& folder, bool repair) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = ::readdir(d)) {
      std::string n = e->d_name;
      if (endsWithNoCase(n, ".dbf") && fileExists(joinFolder(folder, n))) names.push_back(n);
    }
    ::closedir(d);
  } else {
    throw XbaseError(ErrorCode::NotFound, "Data folder " + folder + " not found");
  }
  std::sort(names.begin(), names.end());
  std::vector<TableScan> out;
  for (const auto& n : names) out.push_back(scanTable(joinFolder(folder, n), repair));
  return out;
}

std::vector<std::string> reportLines(const TableScan& scan) {
  std::vector<std::string> lines;
  for (const auto& p : scan.problems) lines.push_back(scan.table + ": " + p);
  for (const auto& l : scan.leftovers) lines.push_back(scan.table + ": " + l);
  for (const auto& r : scan.repairs) lines.push_back(scan.table + ": repaired: " + r);
  for (const auto& r : scan.unrepaired) lines.push_back(scan.table + ": " + r);
  return lines;
}

}  // namespace xbase
