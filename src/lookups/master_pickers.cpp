// The township, department, priority and user pickers, each over its master table.
#include "lookups/picker_def.h"
#include "lookups/picker_helpers.h"
#include "xbase/cursor.h"
#include "xbase/field.h"

namespace lookups {
namespace {

// Builds four picker definitions as plain data and moves them into the caller's list. Each starts
// from one frame in which the table's name also serves as alias and the caption as heading, then
// gets its columns, labels and rules. The rules are tried in order and the first that holds acts
// alone, so their sequence is part of the meaning. A name that passes no rule falls to the
// default, where the key replaces the bound field.
PickerDef masterPicker(const char* name, const char* caption, const char* table, const char* tag, const char* key) {
  return picker(name, caption, caption, table, table, tag, key);
}

KeyRule replaceWith(NameTest t, const char* field) { return {std::move(t), Target::Field, field, {}}; }
KeyRule storeOf(NameTest t, const char* field) { return {std::move(t), Target::Variable, field, {}}; }

}  // namespace

void addMasterPickers(std::vector<PickerDef>& out) {
  PickerDef twp = masterPicker("gettwp", "Select Township", "town", "tname", "unit");
  twp.columns = columns({{"unit", "Township"}, {"tname", ""}, {"city", "City"}, {"state", "State"}, {"zip", "Zip"}});
  twp.labels = headingsOf(twp.columns);
  twp.rules = storeRules({begins("unit"), at(2, "unit"), at(3, "unit"), at(2, "twp")});
  // Neither oh1.unit nor mail.twp passes a rule above, so the fallback writes unit into the bound
  // field; these cases add the rest of the address from the same row.
  twp.companions = {{{"oh1.unit"}, copies({"city<-tname"})}, {{"mail.twp"}, copies({"city", "state", "zip"})}};

  PickerDef dept = masterPicker("getzdept", "Select Department", "zdept", "department", "department");
  dept.columns = columns({{"department", "Department"}, {"supervisor", "Supervisor"},
                          {"supertitle", "Supervisor Title"}, {"deptabr", "Abbr."}});
  dept.labels = headingsOf(dept.columns);
  // Order matters here: "deptb2" and "depte2" also begin with "dept", and "fdept", "tdept" and
  // both zdept names have "dept" at 2. Placed after those general rules, they would get the full
  // department stored instead of their own source or target.
  dept.rules = {
      replaceWith(exact("inv.dept"), "deptabr"),       replaceWith(exact("buappadj.dept"), "deptabr"),
      replaceWith(exact("invsub.dept"), "department"), storeOf(begins("deptb2"), "deptabr"),
      storeOf(begins("depte2"), "deptabr"),            replaceWith(exact("zdept.department"), "department"),
      replaceWith(exact("zdept.deptabr"), "deptabr"),  storeOf(begins("fdept"), "deptabr"),
      storeOf(begins("tdept"), "deptabr"),             storeOf(at(2, "dept"), "department"),
      storeOf(begins("dept"), "department"),           replaceWith(exact("buexp.dept"), "deptabr"),
      replaceWith(exact("burec.dept"), "deptabr"),     replaceWith(exact("butran.dept"), "deptabr"),
      replaceWith(exact("bu2.dept"), "deptabr"),       replaceWith(exact("buinv.dept"), "deptabr"),
  };

  PickerDef prior = masterPicker("getprior", "Select Priority", "zprior", "assignment", "assignment");
  // One text per row: the priority, a blank, the overdue days right-aligned in three.
  prior.columns = {{"assignment", "Priority", [](const xbase::Cursor& c) {
                      return c.text("assignment").bytes + " " + xbase::formatNumber(c.number("overdue_in"), 3, 0);
                    }}};
  // Set by hand because the single column carries two values; headingsOf would give only
  // "Priority".
  prior.labels = {"Priority", "Overdue In"};
  // A table field with "prio" at 2 ("zprior.assignment") takes the variable branch and so
  // receives nothing: the priority form only refreshes.
  prior.rules = storeRules({at(2, "prio")});

  PickerDef user = masterPicker("getzuser", "Select User", "zuser", "", "id");  // in record order
  user.columns = columns({{"id", "User ID"}, {"lastname", "Last Name"}, {"firstname", "First Name"}});
  user.labels = headingsOf(user.columns);
  // Positions count from 1, so at(4, "user") needs three characters before the keyword: "xyzuser"
  // passes, plain "user" does not.
  user.rules = storeRules({at(2, "who"), at(2, "take"), at(4, "user")});

  for (PickerDef* d : {&twp, &dept, &prior, &user}) out.push_back(std::move(*d));
}

}  // namespace lookups
