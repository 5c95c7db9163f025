// Small builders the families' definition files share.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "lookups/picker_def.h"

namespace lookups {

// A picker's frame: what it is called, over what table and alias, in what order, picking what.
PickerDef picker(const char* name, const char* caption, const char* heading, const char* table, const char* alias,
                 const char* tag, const char* key);
// Columns from (field, heading) pairs; the picker's labels are their headings.
std::vector<Column> columns(std::initializer_list<std::pair<const char*, const char*>> list);
std::vector<std::string> headingsOf(const std::vector<Column>& c);
// Rules that store the key into the bound variable.
std::vector<KeyRule> storeRules(std::vector<NameTest> tests, const std::string& source = {});
// An inverted picker's main write-back: the key written into the field for exactly these binding
// names, stored into the named variable for every other one (no fallback write is left to make).
std::vector<KeyRule> invertedRules(std::initializer_list<const char*> writeNames);
// Copies from "target" or "target<-source" texts: a field named alone comes from the field of
// the same name.
std::vector<Copy> copies(std::initializer_list<const char*> list);
// The copies of `c`, then those of `more`.
std::vector<Copy> appended(std::vector<Copy> c, const std::vector<Copy>& more);

// One order of a family of pickers that list the same rows.
struct ListOrder {
  const char* name;          // the picker's name
  const char* tag;           // the order it opens in
  const char* caption = "";  // its sort button; empty: none
  const char* lead = "";     // the column its list leads with; empty: the family's columns as they stand
  const char* ownTag = "";   // what its own button orders by; empty: `tag`
};

// The family's definition once for each order: named and ordered as that order, its list led by
// the order's column (the rest as `def` lists them), the headings as its labels, and a sort button
// for each order with a caption, in the orders' sequence: its own re-orders in place, another's
// opens that order's picker.
std::vector<PickerDef> sameListInOrders(const PickerDef& def, std::initializer_list<ListOrder> orders);

}  // namespace lookups
