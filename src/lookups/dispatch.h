// Dispatchers as ordered tables of cases. A case holds on an exact binding name or a keyword at a
// position; the first case that holds is carried out: a picker opened, a number program run, or,
// for a case guarded by a table of the family, the table's file tested first and its message said
// when it is missing. No case: "Popup selection is not available for this field". The caller's
// selected work area is selected again before the dispatcher returns.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "lookups/name_test.h"

namespace formbase {
class Registry;
}

namespace lookups {

struct LookupContext;

// What a case does, when a rule settles it from the settings: as a case's own fields, or a
// message said in place of opening anything; all empty: nothing, silently.
struct DispatchAction {
  std::string picker;
  std::string program;
  std::string guardTable;
  std::string guardMessage;
  std::string message;
};

struct DispatchCase {
  NameTest test;
  std::string picker;   // the picker opened
  std::string program;  // or the number program run
  std::string guardTable;    // when set, the table whose file must be in the data folder
  std::string guardMessage;  // said when it is not
  // When set, decides the action in place of the fields above.
  std::function<DispatchAction(const LookupContext&)> rule = {};
};

// A case that opens a picker; one that opens it only where `table`'s file is in the data folder,
// saying `message` where it is not; one that runs a number program.
inline DispatchCase pick(NameTest test, std::string picker) { return {std::move(test), std::move(picker), "", "", ""}; }
inline DispatchCase guarded(NameTest test, std::string picker, std::string table, std::string message) {
  return {std::move(test), std::move(picker), "", std::move(table), std::move(message)};
}
inline DispatchCase program(NameTest test, std::string name) { return {std::move(test), "", std::move(name), "", ""}; }

// The parts' cases one after another, in order.
std::vector<DispatchCase> joined(std::initializer_list<std::vector<DispatchCase>> parts);
// The road keywords the log, road and sign forms' dispatchers share: a name beginning "unit",
// "rout" or "road"; and a range variable's "rout", "rdnam" or "twp" after its first letter.
std::vector<DispatchCase> roadKeywordCases();
std::vector<DispatchCase> roadRangeCases();

struct Dispatcher {
  std::string name;
  std::vector<DispatchCase> cases;
};

// The action a case takes under the context's settings.
DispatchAction actionOf(const DispatchCase& c, const LookupContext& ctx);

// The case that takes `binding`; null when none does.
const DispatchCase* findCase(const Dispatcher& d, std::string_view binding);
void dispatch(const Dispatcher& d, const std::string& popfield, LookupContext& ctx);

// The dispatcher of that name in the lookup's registry; null when there is none (or no registry).
const Dispatcher* findDispatcher(const LookupContext& ctx, std::string_view name);
// Files this subsystem's dispatchers (`kbrfpop`, `poproad`, ...) in the registry; a name already
// there keeps its first table.
void putDispatchers(formbase::Registry& registry);
// Runs a dispatcher by name; an unknown dispatcher says "Feature not available.", and so does a
// program case whose program the registry lacks.
void dispatch(std::string_view dispatcher, const std::string& popfield, LookupContext& ctx);

}  // namespace lookups
