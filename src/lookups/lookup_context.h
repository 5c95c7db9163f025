// What one lookup works with: the calling form's context (its open tables and variables, where
// write-backs land; the data folder, where pickers open their lookup tables; the settings the
// pickers read; the run's registry), the user's messages, and the host that shows a picker. The Qt
// program fills one per pop-up key from the form; tests fill one over a fixture folder and script
// the host.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app_core/user_io.h"
#include "formbase/core/form_context.h"

namespace xbase {
class DataSession;
}

namespace lookups {

class PickerSession;
class DatePicker;

// How a shown picker ended.
struct PickerResult {
  enum class Kind { Cancelled, Picked, Twin, Added };
  Kind kind = Kind::Cancelled;
  std::string twin;  // Kind::Twin: the picker to open in its place

  static PickerResult cancelled() { return {}; }
  static PickerResult picked() { return {Kind::Picked, {}}; }
  static PickerResult twinOf(std::string name) { return {Kind::Twin, std::move(name)}; }
  static PickerResult added() { return {Kind::Added, {}}; }  // the add button has done its work
};

// The windows over the core. `run` shows a list picker modally and returns when it closes; on
// Picked the lookup cursor stands on the chosen row. `showCalendar` shows a date picker: a modal
// one has closed when it returns, a modeless one stays with the host, which calls closeUp later.
class PickerHost {
 public:
  virtual ~PickerHost() = default;
  virtual PickerResult run(PickerSession& picker) = 0;
  virtual void showCalendar(std::shared_ptr<DatePicker> picker) = 0;
};

struct LookupContext;

// A number program a dispatcher case runs instead of a picker (`wonumass`), with the binding name;
// the folder that owns it files it under its name in the run's registry.
struct LookupProgram {
  std::function<void(LookupContext& ctx, const std::string& binding)> run;
};

struct LookupContext {
  LookupContext() { form.curapp = "F"; }
  // The calling form's context: its folders, settings, owner's name and module letter (by
  // default "F"), its open tables (`session`, where write-backs land), its variables and the
  // run's registry, through which the lookup finds its pickers, dispatchers, record forms and
  // programs.
  formbase::FormContext form;
  std::string* popfield1 = nullptr;  // the key handlers' last binding name (the calendar pickers' target)
  app_core::UserIo* io = nullptr;
  PickerHost* host = nullptr;
  // A launcher's folder prefix for one table, in place of the data folder, while it runs.
  std::map<std::string, std::string, std::less<>> tableFolders;

  formbase::Variables& vars() const;
  std::string tablePath(const std::string& table) const;  // data folder (or the table's own) + "<table>.dbf"
  bool tableExists(const std::string& table) const;
  void show(const std::string& text) const;     // transient message
  void message(const std::string& text) const;  // message box
};

inline constexpr const char* kNotAvailable = "Popup selection is not available for this field";
inline constexpr const char* kFeatureNotAvailable = "Feature not available.";

}  // namespace lookups
