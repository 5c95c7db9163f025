// The work behind the System Variables form: reading, checking and writing what it changes.
//
// What the System Variables form does, without widgets: its working copies, the Last Log Number
// check, the Data Location rule and Confirm (settings file, markers, counters). The form binds
// its boxes to a SystemVariables object; tests drive the object directly as well.
//
// The counters of `znumber` are read when the form opens and committed at Confirm only where the
// user changed them, each under its record lock: a counter that another workstation advanced in
// the meantime keeps the stored value, and Confirm says so.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "shell/settings.h"

namespace shell {

struct RunContext;

// The leading number of a text, as the check reads it: blanks skipped, an optional sign, digits
// and a fraction; 0 when the text does not begin with a number.
double leadingNumber(std::string_view text);
// "Last Log Number" is accepted only when its leading number is above 0.
bool validLogNumber(std::string_view text);

inline constexpr const char* kLogNumberRefusal = "Log Number must be larger than ZERO";
inline constexpr const char* kDataLocationRefusal = "Data Location must fit in 45 characters";
inline constexpr const char* kPopupNotAvailable = "Popup selection is not available for this field";

// The question Confirm asks before saving a Data Location whose folder does not exist.
std::string missingFolderQuestion(const std::string& folder);
// The message shown as the form opens when the counter table cannot be read.
std::string countersUnavailable(const std::string& why);

// The settings that Confirm sets equal to the Data Location.
const std::vector<std::string>& folderSettings();  // cfi first, then cfb ... cfz

struct SysVarValues {
  std::string dataLocation;  // mcfi1, as typed (letter case kept)
  std::string city, state, zip, twp, user;  // copies of cfcity .. cfuser
  std::string matp, eqpp;  // the price sources; 3 blanks: no choice
  std::string lastWorkOrder, lastLog;  // the counters of znumber
  bool maximized = false;  // "Initial  Window Size"
  bool capsLock = false;   // "Caps Lock On?"
};

struct ConfirmOutcome {
  bool done = false;           // every step done: the form closes
  std::string refusal;         // a value that cannot be saved; nothing was written
  std::string failure;         // a step that failed, and why
  std::vector<std::string> notices;  // counters kept because another workstation changed them
};

class SystemVariables {
 public:
  explicit SystemVariables(RunContext& run);

  // Fills the working copies from the settings, the markers and the counters.
  void open();
  SysVarValues values;
  // The counters as read when the form opened; `countersError` when znumber could not be read
  // (then the counter boxes are off and Confirm leaves the counters alone).
  bool countersOpen() const { return countersOpen_; }
  const std::string& countersError() const { return countersError_; }

  // The owner's address, telephone and fax change in the settings as they are typed.
  void setOwnerField(const std::string& name, const std::string& value);

  // The browse sort order of `zlogopt`, written at once when chosen.
  std::string sortOrder() const { return sortOrder_; }
  std::string setSortOrder(const std::string& label);  // empty, or why it failed

  // The folder the typed Data Location names, when it does not exist; empty when it does.
  std::string missingDataFolder() const;

  ConfirmOutcome confirm();

  std::string controlPath = "control";  // the settings file, in the current folder

 private:
  RunContext& run_;
  bool countersOpen_ = false;
  std::string countersError_;
  std::string znumberPath_;
  std::string readLogno_, readWonum_;  // as read at opening
  std::string sortOrder_;
};

}  // namespace shell
