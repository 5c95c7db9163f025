/*
 * Keeps a small text file in the data folder as proof that a Save is under way, and completes the
 * constituent row of a Save that stopped. `write` creates the file, locks it and syncs the call
 * number and caller fields to disk; `done` deletes it, while plain destruction leaves it behind.
 * `finishConstituentNotes` goes through the files left in the folder, skips those it cannot lock,
 * parses the others and looks for the call in the log. If the call still matches, `updatemail`
 * runs and is committed before the note is deleted.
 */
#include "calllog/constituent_note.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cerrno>
#include <optional>
#include <vector>

#include "calllog/constituent_update.h"
#include "data/catalogue.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/file_io.h"

namespace calllog {
namespace {

// zname-HOST-PID-SEQUENCE.pending: the writer's host and process tell a note left half-written
// by a process of this machine that is gone.
constexpr std::string_view kPrefix = "zname-";
constexpr std::string_view kSuffix = ".pending";
constexpr std::string_view kFirstLine = "constituent note 1";
constexpr std::string_view kLastLine = "end";

// What makes the caller of a call: every field `updatemail` reads.
constexpr const char* kCallerFields[] = {"fname", "lname", "cname", "phone", "phone2", "zip",     "city",
                                         "state", "ad1",   "ad2",   "fax",   "email",  "vendorno"};

// Returns the field's bytes at full width, blanks included and without code page conversion, so
// that a noted value and a stored one can be compared exactly. A field the table lacks gives an
// empty string.
std::string rawField(const xbase::Cursor& c, const char* name) {
  const xbase::FieldDef* f = c.schema().find(name);
  if (!f) return {};
  return std::string(reinterpret_cast<const char*>(c.record()) + f->offset, f->length);
}

// In hex, a line break or an equals sign inside a field cannot disturb the note's line format. The
// letter J, byte 74, becomes "4a".
std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) out += digits[b >> 4], out += digits[b & 15];
  return out;
}

// Accepts just what `hex` writes: an even number of digits, letters in lower case. "4a" gives 4
// and 10, and 4 << 4 | 10 is 74 again.
std::optional<std::string> unhex(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  auto value = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
  std::string out;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = value(text[i]), lo = value(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += char(hi << 4 | lo);
  }
  return out;
}

struct Note {
  std::string logno;
  std::vector<std::pair<std::string, std::string>> caller;  // field, raw bytes
};

// The closing line is written last, so its presence tells `parse` that the text is whole.
std::string noteText(const xbase::Cursor& zlog) {
  std::string text = std::string(kFirstLine) + "\nlogno=" + hex(rawField(zlog, "logno")) + "\n";
  for (const char* f : kCallerFields) text += std::string(f) + "=" + hex(rawField(zlog, f)) + "\n";
  return text + std::string(kLastLine) + "\n";
}

// Null for a note cut short (its writer stopped before its Save committed anything).
std::optional<Note> parse(const std::string& text) {
  std::vector<std::string_view> lines;
  std::string_view rest(text);
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    // Even the last line must end in a line break; a remainder without one means the note was cut.
    if (nl == std::string_view::npos) return std::nullopt;
    lines.push_back(rest.substr(0, nl));
    rest.remove_prefix(nl + 1);
  }
  // Three lines are the minimum: the opening line, the call number and the closing line.
  if (lines.size() < 3 || lines.front() != kFirstLine || lines.back() != kLastLine) return std::nullopt;
  Note n;
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    size_t eq = lines[i].find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto value = unhex(lines[i].substr(eq + 1));
    if (!value) return std::nullopt;
    std::string name(lines[i].substr(0, eq));
    // The call number must be the first line after the opening; the later ones are taken as caller
    // fields in the order found.
    if (i == 1) {
      if (name != "logno") return std::nullopt;
      n.logno = *value;
    } else {
      n.caller.emplace_back(std::move(name), std::move(*value));
    }
  }
  return n;
}

// Characters other than letters and digits become underscores, so a dash in the host name cannot
// be mistaken for a separator: "pc-7" turns into "pc_7". The buffer is zeroed and one byte is held
// back, which keeps the name terminated even when it is cut.
std::string hostName() {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return "host";
  std::string out;
  for (const char* p = host; *p; ++p) out += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return out.empty() ? "host" : out;
}

// The counter keeps several notes of one process apart, as in zname-pc_7-4120-0.pending and
// zname-pc_7-4120-1.pending.
std::string noteName() {
  static std::atomic<unsigned> sequence{0};
  return std::string(kPrefix) + hostName() + "-" + std::to_string(::getpid()) + "-" +
         std::to_string(sequence.fetch_add(1)) + std::string(kSuffix);
}

// A note written by a process of this machine that no longer runs.
bool writerGone(const std::string& name) {
  std::string prefix = std::string(kPrefix) + hostName() + "-";
  // A process number means nothing on another machine, so notes of other hosts are never reported
  // as abandoned.
  if (name.compare(0, prefix.size(), prefix) != 0) return false;
  long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
  // Signal 0 tests for the process without sending anything. Only ESRCH says it is gone; a refusal
  // for lack of permission means that it exists.
  return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// The names are gathered before any note is handled, so deletions do not disturb the directory
// scan. A folder that cannot be opened counts as having no notes.
std::vector<std::string> noteNames(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return names;
  while (dirent* e = ::readdir(d)) {
    std::string_view n(e->d_name);
    if (n.size() > kPrefix.size() + kSuffix.size() && n.substr(0, kPrefix.size()) == kPrefix &&
        n.substr(n.size() - kSuffix.size()) == kSuffix)
      names.emplace_back(n);
  }
  ::closedir(d);
  return names;
}

std::string readWhole(xbase::FileHandle& f) {
  std::string text(size_t(f.size()), '\0');
  // Shrinks the text to the bytes really read, in case the file became shorter after its size was
  // taken.
  text.resize(f.readAt(0, text.data(), text.size()));
  return text;
}

// The call the note names, as it stands in the log: its record holds the noted caller.
bool findCall(xbase::Cursor& zlog, const Note& n) {
  auto holdsCaller = [&] {
    if (rawField(zlog, "logno") != n.logno) return false;
    for (const auto& [field, raw] : n.caller)
      if (rawField(zlog, field.c_str()) != raw) return false;
    return true;
  };
  // With a logno tag just the run of records with that number is examined; without one the whole
  // log is read. On success the cursor stays on the matching call, which `updatemail` then reads.
  bool indexed = false;
  for (const auto& t : zlog.tags()) indexed |= xbase::equalsNoCase(t.name, "logno");
  if (indexed) {
    zlog.setOrder("logno");
    for (bool ok = zlog.seek(xbase::Value::character(n.logno)); ok && !zlog.eof(); ok = zlog.skip(1)) {
      if (rawField(zlog, "logno") != n.logno) break;
      if (holdsCaller()) return true;
    }
    return false;
  }
  for (zlog.first(); !zlog.eof(); zlog.skip(1))
    if (holdsCaller()) return true;
  return false;
}

}  // namespace

ConstituentNote::ConstituentNote(std::string path, std::unique_ptr<xbase::FileHandle> file)
    : path_(std::move(path)), file_(std::move(file)) {}

ConstituentNote::~ConstituentNote() = default;

std::unique_ptr<ConstituentNote> ConstituentNote::write(const std::string& dataFolder, const xbase::Cursor& zlog) {
  std::string path = data::joinPath(dataFolder, noteName());
  auto file = xbase::openFile(path, xbase::OpenMode::CreateNew);
  // Locked before it says anything: a finisher leaves a note alone while its writer runs.
  if (!file->tryLock(0, 1, xbase::LockKind::Exclusive))
    throw xbase::XbaseError(xbase::ErrorCode::Locked, "The note " + path + " is locked by another workstation");
  try {
    std::string text = noteText(zlog);
    file->writeAt(0, text.data(), text.size());
    // The note must be on disk before the caller commits, or a stop between the two commits could
    // leave no trace.
    file->sync();
  } catch (...) {
    // Without this a failed write would leave a partial note behind.
    xbase::removeFile(path);
    throw;
  }
  return std::unique_ptr<ConstituentNote>(new ConstituentNote(std::move(path), std::move(file)));
}

void ConstituentNote::done() {
  if (!file_) return;
  // The file goes while the lock is still held, so a finisher that gets the lock next finds the
  // path missing. A second call does nothing, since the handle is gone.
  xbase::removeFile(path_);
  file_.reset();
}

size_t finishConstituentNotes(const std::string& dataFolder) {
  std::vector<std::string> names = noteNames(dataFolder);
  if (names.empty()) return 0;
  std::unique_ptr<xbase::Cursor> zlog, zname;
  size_t written = 0;
  for (const std::string& name : names) {
    const std::string path = data::joinPath(dataFolder, name);
    std::unique_ptr<xbase::FileHandle> file;
    try {
      file = xbase::openFile(path, xbase::OpenMode::ReadWrite);
    } catch (const xbase::XbaseError&) {
      continue;  // finished by somebody else meanwhile
    }
    // A refused lock means the note is in use. The path is tested again after locking because the
    // note may have been deleted between opening and locking it.
    if (!file->tryLock(0, 1, xbase::LockKind::Exclusive) || !xbase::fileExists(path)) continue;
    std::optional<Note> note = parse(readWhole(*file));
    if (!note) {
      // Cut short: its Save had not begun to commit. Only a note whose writer is known to be gone
      // goes; one just being written looks the same for a moment.
      if (writerGone(name)) xbase::removeFile(path);
      continue;
    }
    // The tables are opened at the first complete note and reused for the later ones; a folder
    // with nothing to finish never touches them.
    if (!zlog) {
      xbase::OpenOptions ro;
      ro.readOnly = true;
      zlog = xbase::Cursor::open(xbase::findFileNoCase(dataFolder, data::table("zlog").fileName()), "zlog", ro);
      zname = xbase::Cursor::open(xbase::findFileNoCase(dataFolder, data::table("zname").fileName()), "zname");
      // Table buffering holds the field replacements back until the commit below.
      zname->setBuffering(xbase::Buffering::Table);
    }
    if (findCall(*zlog, *note)) {
      if (updatemail(*zlog, *zname).key != ConstituentKey::None) {
        zname->commit();
        ++written;
      }
    }
    // Deleting comes after the commit: if that throws, the note survives and a later call tries
    // again. A note without a matching call is deleted as well.
    xbase::removeFile(path);
  }
  return written;
}

}  // namespace calllog
