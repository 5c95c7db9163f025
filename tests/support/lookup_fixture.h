// A data folder for the lookups' tests: catalogue and family tables made from rows, the caller's
// open tables with a current record in its buffer, the run's variables, and a scripted picker
// host that records which picker opened for which binding name and chooses a row or Esc.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "support/recording_io.h"
#include "support/table_helpers.h"
#include "support/lookups/registry_with.h"
#include "support/temp_folder.h"
#include "formbase/core/variables.h"
#include "lookups/date_picker.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_session.h"
#include "xbase/data_session.h"

namespace lkt {

using th::N;
using th::Row;
using th::S;
using xbase::Value;

// What the scripted host does with a shown picker.
using PickerAction = std::function<lookups::PickerResult(lookups::PickerSession&)>;

struct Shown {
  std::string picker;
  std::string binding;
};

class ScriptedHost : public lookups::PickerHost {
 public:
  std::vector<Shown> shown;
  std::deque<PickerAction> actions;  // one per picker shown; none left: Esc
  std::vector<std::shared_ptr<lookups::DatePicker>> calendars;
  std::function<void(lookups::DatePicker&)> onCalendar;  // a modal calendar's choice

  lookups::PickerResult run(lookups::PickerSession& p) override;
  void showCalendar(std::shared_ptr<lookups::DatePicker> picker) override;
};

// The row whose `field` holds `value` (trailing blanks aside), then the double click.
PickerAction pickWhere(std::string field, std::string value);
PickerAction pickFirst();
PickerAction escape();
PickerAction pressButton(size_t index);
// The add button; a picker that could add nothing stays open, then Esc.
PickerAction pressAdd();
// The edit click on the row whose `field` holds `value`, then `then` in the picker that stayed open.
PickerAction editClick(std::string field, std::string value, PickerAction then);
// The trimmed texts of a field over the picker's list, top to bottom; the list is back at its top.
std::vector<std::string> listed(lookups::PickerSession& p, const std::string& field);  // a twin button ends the picker; a re-order one keeps it: then Esc

// What a lookup must leave as it found it in a caller's cursor.
struct CursorPlace {
  uint32_t recno = 0;
  std::string order;
  bool filtered = false;
  bool pending = false;  // changes waiting in its buffer
  bool operator==(const CursorPlace&) const = default;
};
CursorPlace placeOf(const xbase::Cursor& c);
void PrintTo(const CursorPlace& p, std::ostream* os);

struct LookupFixture {
  testsupport::TempFolder folder{"lk"};
  xbase::DataSession session;
  formbase::Variables vars;
  std::string popfield1;
  testing_io::RecordingIo io;
  ScriptedHost host;
  // The lookups' own pickers and dispatchers; a test that needs another subsystem's files them too.
  formbase::Registry registry;
  lookups::LookupContext ctx;

  LookupFixture();
  // A table of the catalogue or of the family's modules, in the data folder.
  void table(const std::string& name, const std::vector<th::RowSpec>& rows = {});
  // Opens a table among the caller's tables, buffered, on a new blank record filled with `row`.
  xbase::Cursor& caller(const std::string& name, const Row& row = {}, std::string alias = {});
  std::string text(const std::string& binding);  // trimmed text of a field or variable
  Value value(const std::string& binding);
  void declare(const std::string& name, Value v = Value::character("")) { vars.declare(name, std::move(v)); }
  // Dispatches and answers the picker shown with `action`.
  void run(const std::string& dispatcher, const std::string& binding, PickerAction action = escape());
  // Opens a picker directly with `action`.
  void pick(const std::string& picker, const std::string& binding, PickerAction action);
};

}  // namespace lkt
