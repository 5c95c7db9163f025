// A picker as data: its lookup table and alias, order, filter, list columns, sort buttons, the
// rules that write the picked value to the binding name, and the companion cases that copy more
// of the chosen row into the same record. One engine (write_back.h) carries out every definition;
// a hook is code only where data cannot say what a case does.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lookups/name_test.h"
#include "xbase/predicate.h"

namespace formbase {
class Registry;
}
namespace xbase {
class Cursor;
}

namespace lookups {

struct LookupContext;

struct Column {
  std::string field;    // the lookup cursor's field shown
  std::string heading;  // its heading in a grid; empty: none of its own
  // A column made of several fields; when set, `field` only names it.
  std::function<std::string(const xbase::Cursor&)> text;
};

struct SortButton {
  std::string caption;
  std::string tag;   // a re-order button: the tag set in place
  std::string twin;  // a twin button: the picker opened in this one's place
};

using PickerFilter =
    std::function<std::optional<xbase::Predicate>(const LookupContext&, const xbase::TableSchema&)>;

// A re-filter button: another filter on the open picker's list, from its first record.
struct FilterButton {
  std::string caption;
  PickerFilter filter;
};

// Where a rule's value goes.
enum class Target {
  Variable,  // stored into the variable the binding name names (a dotted name stores nothing)
  Field,     // replaced into the field the binding name names
  None,      // the bound name receives nothing (the rule only stores fixed variables)
};

struct FixedStore {
  std::string variable;  // a variable the picker names
  std::string source;    // the lookup field stored into it
};

// One test of the main write-back: the first rule whose test holds acts alone.
struct KeyRule {
  NameTest test;
  Target target = Target::Variable;
  std::string source;  // empty: the picker's key field
  std::vector<FixedStore> fixed;
};

enum class Mark {
  Always,
  WhenSet,     // only a source text above blanks, a number above zero
  WhenEmpty,   // only into a blank text, a zero number
  UnlessVarno, // not when the owner's name `cfcompany` begins with "Varno"
};

struct Copy {
  std::string target;  // field of the record the binding name's alias names
  std::string source;  // field of the chosen row
  Mark mark = Mark::Always;
  std::string text = {};  // when set, this fixed text is written in place of the source field
  std::string when = {};  // when set, the copy is made only while this field of the row is set
};

// For binding names equal to one of `names` (or passing one of `keywords`), the copies go into
// that alias's current record, or into the variables their targets name.
struct CompanionCase {
  std::vector<std::string> names;
  std::vector<Copy> copies;
  std::vector<NameTest> keywords = {};
  bool intoVariables = false;
};

// What a hook may use: the lookup cursor on the chosen row and the lookup's surroundings.
struct PickScope {
  const xbase::Cursor& row;
  LookupContext& ctx;
  std::string_view binding;
};

// Code for a case that the tables above cannot say; runs after the main write-back and the
// companions when its test holds.
struct PickHook {
  NameTest test;
  std::function<void(const PickScope&)> run;
};

// A table opened beside the lookup table and kept on the record whose `tag` key equals the listed
// row's `key` field; a copy whose source is "alias.field" reads it, blank where there is none.
struct Relation {
  std::string table;
  std::string alias;
  std::string tag;
  std::string key;
};

// What the add button's steps see: the picker alias on the new record (it stands among the
// caller's tables, unbuffered, so every write is stored at once), the lookup's surroundings and
// the binding name the picker was opened for.
struct AddScope {
  xbase::Cursor& record;
  LookupContext& ctx;
  std::string_view binding;
};

// A button that appends a record to the lookup table and edits it in the picker's record form,
// then closes the picker.
struct AddButton {
  std::string caption;  // "Add NEW Sign"
  // Takes the new record's key before anything is appended (a number from a counter, under its
  // lock); nullopt: nothing is appended and the picker stays open. Empty: the key stays blank.
  std::function<std::optional<xbase::Value>(LookupContext&)> reserveKey;
  // Fills the appended record, after its key, before the record form opens.
  std::function<void(const AddScope&)> fill;
  // After the record form closes, the new key goes into the field these exact binding names
  // name; any other name receives nothing. Empty: an add button without write-back.
  std::vector<std::string> writeBack;
};

struct PickerDef {
  std::string name;     // `getroad`
  std::string caption;  // "Select Road Section"
  std::string heading;
  std::string table;    // lookup table of the data folder
  std::string alias;    // the picker's own work area
  std::string tag;      // initial order; empty: record order
  // The listed records; empty: every record not marked deleted.
  PickerFilter filter;
  std::vector<Column> columns;
  std::vector<std::string> labels;  // the heading labels above the list, left to right
  std::vector<SortButton> buttons;  // beside the sort label
  std::string sortLabel = "Sort by:";
  std::string note;  // a line of its own above the list ("Right Mouse Click to Edit ...")
  std::vector<FilterButton> filterButtons;
  bool fullScreen = false;  // the window opens filling the screen
  std::string key;                  // the value picked
  std::vector<KeyRule> rules;
  bool fallbackReplace = true;  // no rule held: the key replaces the bound field
  std::vector<CompanionCase> companions;
  std::vector<PickHook> hooks;
  // A lookup table outside the data folder (the import's source log): opens it in its order, or
  // says why not and answers null; never a table of the data folder. Unset: `table` there.
  std::function<std::unique_ptr<xbase::Cursor>(const LookupContext&)> openTable = {};
  // The filter names a field of the caller's current record: it is set again, and the list goes
  // to its first record, each time the picker becomes active.
  bool filterOnActivate = false;
  std::optional<AddButton> add;
  // The record form (`signa`) that the add button and the edit click (a right click on the
  // list) open on the picker alias's current record; empty: no edit click.
  std::string recordForm;
  std::vector<Relation> related;
  // A read-only line under the list; empty function: none.
  std::function<std::string(const LookupContext&)> footer;
};

// The picker of that name in the lookup's registry; null when there is none (or no registry).
const PickerDef* findPicker(const LookupContext& ctx, std::string_view name);

// The families' definitions, one file each.
void addRoadPickers(std::vector<PickerDef>& out);
void addConstituentPickers(std::vector<PickerDef>& out);
void addWorkCodePickers(std::vector<PickerDef>& out);
void addMasterPickers(std::vector<PickerDef>& out);  // township, department, priority, user
void addLogPickers(std::vector<PickerDef>& out);
// The log's date picker `getzlogb`, the model of the import's pickers.
PickerDef logDatePicker();
void addCodeTablePickers(std::vector<PickerDef>& out);  // city, road class, surface type

// Files a family's definitions in the registry under their names; a name already there keeps its
// first definition.
void putPickers(formbase::Registry& registry, void (*family)(std::vector<PickerDef>&));

// The message when a picker's lookup table is missing or cannot be opened.
std::string missingTableMessage(std::string_view table);

}  // namespace lookups
