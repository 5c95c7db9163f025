// The System Variables form's working copies and its Confirm.
#include "shell/sysvarf_logic.h"
#include "app_core/repair_advice.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "shell/paths.h"
#include "shell/run_context.h"
#include "xbase/cursor.h"
#include "xbase/error.h"
#include "xbase/number_text.h"
#include "xbase/value.h"

namespace shell {
namespace {

namespace fs = std::filesystem;

// Loads the editable settings, marker files and counters into working copies and writes the
// changed ones back. open() fills `values` and remembers the counters as read; the caller edits
// `values`, may ask missingDataFolder(), then calls confirm(). That checks the values first, then
// writes counters, markers and the settings file in that order, and replaces the run's settings
// last. Owner fields and the sort order bypass `values` and take effect as soon as they are set.
constexpr size_t kLognoWidth = 10;
constexpr size_t kWonumWidth = 16;

struct DefaultWidth {
  const char* name;
  size_t width;
};
// The order must match the `copies` arrays in open() and confirm(), which pair with this table by
// index: entry 1, `cfstate` with width 2, goes with values.state.
constexpr DefaultWidth kDefaults[] = {{"cfcity", 20}, {"cfstate", 2}, {"cfzip", 12}, {"cftwp", 3}, {"cfuser", 30}};

// Makes the marker from the template `mrkcopy` of the data folder (an empty file when there is
// none), or leaves it when it is there already; or deletes it.
std::string setMarker(const std::string& programFolder, const std::string& dataFolder, const char* marker, bool on) {
  const fs::path target = markerPath(programFolder, marker);
  std::error_code ec;
  if (!on) {
    // Removing a marker that is not there sets no error, so switching off twice succeeds.
    fs::remove(target, ec);
    return ec ? "Cannot delete " + target.string() + ": " + ec.message() : std::string();
  }
  if (fs::exists(target, ec)) return {};
  const fs::path source = markerPath(dataFolder, "mrkcopy");
  if (fs::exists(source, ec)) {
    // skip_existing leaves a marker that appeared since the check above as it is, without an
    // error.
    fs::copy_file(source, target, fs::copy_options::skip_existing, ec);
  } else {
    FILE* f = std::fopen(target.c_str(), "wb");
    if (!f) return "Cannot create " + target.string();
    std::fclose(f);
  }
  return ec ? "Cannot create " + target.string() + ": " + ec.message() : std::string();
}

}  // namespace

// Collects the longest numeric prefix and converts only that. "  12a" gives 12, "1.2.3" stops at
// the second point and gives 1.2, and a sign or point without any digit gives 0.
double leadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  return digits ? xbase::readNumber(number) : 0.0;
}

// Empty text and "A12" read as 0 and are refused, as is "-5"; "0.5" passes because the test is
// only above 0.
bool validLogNumber(std::string_view text) { return leadingNumber(text) > 0; }

std::string missingFolderQuestion(const std::string& folder) {
  return "The Data Location " + folder + " does not exist. Save it all the same?";
}

std::string countersUnavailable(const std::string& why) {
  return "The counter table znumber cannot be used (" + why +
         "); Last Work Order Number and Last Log Number cannot be changed here.";
}

// Tries the typed folder in a copy of the settings, so the run keeps its current data folder while
// the question is open. An empty resolved folder means the current one and is tested and reported
// as ".", since an empty result here means nothing is missing.
std::string SystemVariables::missingDataFolder() const {
  const FolderEntry entry = dataLocationEntry(values.dataLocation);
  if (!entry.ok) return {};  // refused for its length first
  Settings probe = run_.settings;
  probe.setText("cfi", entry.stored);
  const std::string folder = shell::dataFolder(probe);
  std::error_code ec;
  if (fs::is_directory(folder.empty() ? "." : folder, ec)) return {};
  return folder.empty() ? "." : folder;
}

const std::vector<std::string>& folderSettings() {
  static const std::vector<std::string> names = {"cfi", "cfb", "cfc", "cfs", "cfg", "cfbu",
                                                 "cff", "cft", "cfm", "cfv", "cfz"};
  return names;
}

SystemVariables::SystemVariables(RunContext& run) : run_(run) {}

void SystemVariables::open() {
  const Settings& s = run_.settings;
  values.dataLocation = trimRight(s.text("cfi"));
  std::string* copies[] = {&values.city, &values.state, &values.zip, &values.twp, &values.user};
  for (size_t i = 0; i < 5; ++i) *copies[i] = padTo(s.text(kDefaults[i].name), kDefaults[i].width);
  values.matp = s.has("cfmatp") ? s.text("cfmatp") : "   ";
  values.eqpp = s.has("cfeqpp") ? s.text("cfeqpp") : "   ";
  const std::string program = run_.programFolder();
  values.maximized = markerExists(program, "maxk");
  values.capsLock = markerExists(program, "capslock");

  znumberPath_ = run_.tablePath("znumber.dbf");
  // Cleared first and set again only after both counters are read, so a failure halfway leaves the
  // counters closed.
  countersOpen_ = false;
  countersError_.clear();
  try {
    auto cursor = xbase::Cursor::open(znumberPath_, "znumber", {.readOnly = true});
    // An empty table is thrown as an error so that it takes the same path as an unreadable one.
    if (!cursor->first()) throw xbase::XbaseError(xbase::ErrorCode::NotFound, "znumber holds no record");
    // The padded text is kept for comparison in confirm(), which pads the typed value to the same
    // width; the box gets the trimmed one.
    readLogno_ = padTo(cursor->text("logno").bytes, kLognoWidth);
    readWonum_ = padTo(cursor->text("lstwonum").bytes, kWonumWidth);
    values.lastLog = trimRight(readLogno_);
    values.lastWorkOrder = trimRight(readWonum_);
    countersOpen_ = true;
  } catch (const std::exception& e) {
    countersError_ = app_core::engineErrorText(e);
  }
  try {
    auto cursor = xbase::Cursor::open(run_.tablePath("zlogopt.dbf"), "zlogopt", {.readOnly = true});
    // An empty or unreadable table just gives an empty sort order and does not affect the
    // counters.
    sortOrder_ = cursor->first() ? trimRight(cursor->text("sortby").bytes) : std::string();
  } catch (const std::exception&) {
    sortOrder_.clear();
  }
}

// Changes only the settings in memory; they reach the file when confirm() saves its copy of them.
void SystemVariables::setOwnerField(const std::string& name, const std::string& value) {
  run_.settings.setText(name, value);
}

std::string SystemVariables::setSortOrder(const std::string& label) {
  try {
    xbase::advanceCounter(run_.tablePath("zlogopt.dbf"), "sortby",
                          [&](const xbase::Value&) { return std::optional(xbase::Value::character(label)); });
    // Reached only when the write did not throw, so sortOrder() keeps the earlier choice after a
    // failure.
    sortOrder_ = label;
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

ConfirmOutcome SystemVariables::confirm() {
  ConfirmOutcome out;
  // Values that cannot be saved stop Confirm before anything is written.
  const FolderEntry folder = dataLocationEntry(values.dataLocation);
  if (!folder.ok) {
    out.refusal = kDataLocationRefusal;
    return out;
  }
  const std::string logno = padTo(values.lastLog, kLognoWidth);
  const std::string wonum = padTo(xbase::rtrim(values.lastWorkOrder), kWonumWidth);
  // Without the counters lastLog stays empty and would read as 0, so the check is skipped to let
  // the other settings be saved.
  if (countersOpen_ && !validLogNumber(logno)) {
    out.refusal = kLogNumberRefusal;
    return out;
  }

  // The counters the user changed, each under its record lock.
  if (countersOpen_) {
    struct Counter {
      const char* field;
      const char* label;
      // Points at the member so that the remembered value is updated after a write; a second
      // Confirm following a later failure then passes over a counter already saved.
      std::string* read;
      std::string typed;
    };
    Counter counters[] = {{"logno", "Last Log Number", &readLogno_, logno},
                          {"lstwonum", "Last Work Order Number", &readWonum_, wonum}};
    for (Counter& c : counters) {
      if (xbase::textEquals(c.typed, *c.read)) continue;  // not changed here
      try {
        bool kept = false;
        std::string stored;
        // Compares the value stored now with the one read at opening. Opened at 100 and typed 150:
        // if 100 is still stored, 150 is written; if 120 is found, nothing is written and the
        // notice names 120.
        xbase::advanceCounter(znumberPath_, c.field, [&](const xbase::Value& now) -> std::optional<xbase::Value> {
          if (!xbase::textEquals(now.text, *c.read)) {
            kept = true;
            stored = xbase::rtrim(now.text);
            return std::nullopt;
          }
          return xbase::Value::character(c.typed);
        });
        if (kept) {
          out.notices.push_back(std::string(c.label) + " was changed by another workstation to " + stored +
                                " after this form was opened; that number was kept");
          *c.read = padTo(stored, c.typed.size());
        } else {
          *c.read = c.typed;
        }
      } catch (const std::exception& e) {
        out.failure = std::string(c.label) + " could not be saved: " + e.what();
        return out;
      }
    }
  }

  // Works on a copy, which already holds the owner fields, so a failed marker or save leaves the
  // run's settings as they were.
  Settings next = run_.settings;
  for (const std::string& name : folderSettings()) next.setText(name, folder.stored);
  // Trimmed only where the setting exists, so Confirm does not add it.
  if (next.has("cfbakdrv")) next.setText("cfbakdrv", trimBoth(next.text("cfbakdrv")));
  const std::string* copies[] = {&values.city, &values.state, &values.zip, &values.twp, &values.user};
  for (size_t i = 0; i < 5; ++i) next.setText(kDefaults[i].name, padTo(*copies[i], kDefaults[i].width));
  next.setText("cfmatp", values.matp);
  next.setText("cfeqpp", values.eqpp);

  // Markers lie in the program folder; the template comes from the data folder as it stands.
  const std::string program = run_.programFolder();
  const std::string data = run_.dataFolder();
  for (auto [marker, on] : {std::pair{"maxk", values.maximized}, std::pair{"capslock", values.capsLock}}) {
    if (std::string why = setMarker(program, data, marker, on); !why.empty()) {
      out.failure = why;
      return out;
    }
  }
  try {
    next.save(controlPath);
  } catch (const std::exception& e) {
    out.failure = std::string("The settings could not be saved: ") + e.what();
    return out;
  }
  // Must follow the save: the run takes the new values, including the new data folder, only once
  // the file holds them.
  run_.settings = std::move(next);
  out.done = true;
  return out;
}

}  // namespace shell
