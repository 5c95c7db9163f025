// Builders for the definitions (see picker_helpers.h).
#include "lookups/picker_helpers.h"

#include <algorithm>

namespace lookups {

// Builds picker definitions from short literal lists, so that a family's file reads as a table. A
// frame comes first, then columns, labels, rules and copies are made separately and assigned to
// it. A finished definition can also be multiplied into one picker for each sort order, linked to
// each other by twin buttons.
PickerDef picker(const char* name, const char* caption, const char* heading, const char* table, const char* alias,
                 const char* tag, const char* key) {
  PickerDef d;
  d.name = name;
  d.caption = caption;
  d.heading = heading;
  d.table = table;
  d.alias = alias;
  d.tag = tag;
  d.key = key;
  return d;
}

std::vector<Column> columns(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<Column> c;
  for (auto [f, h] : list) c.push_back({f, h, {}});
  return c;
}

std::vector<std::string> headingsOf(const std::vector<Column>& c) {
  std::vector<std::string> h;
  for (const Column& col : c)
    if (!col.heading.empty()) h.push_back(col.heading);
  return h;
}

std::vector<KeyRule> storeRules(std::vector<NameTest> tests, const std::string& source) {
  std::vector<KeyRule> r;
  // An empty source stands for the picker's key field.
  for (NameTest& t : tests) r.push_back({std::move(t), Target::Variable, source, {}});
  return r;
}

std::vector<Copy> copies(std::initializer_list<const char*> list) {
  std::vector<Copy> out;
  for (std::string s : list) {
    // "city<-tname" splits at 4 into target "city" and, two characters further on, source "tname".
    const size_t arrow = s.find("<-");
    if (arrow == std::string::npos)
      out.push_back({s, s, Mark::Always});
    else
      out.push_back({s.substr(0, arrow), s.substr(arrow + 2), Mark::Always});
  }
  return out;
}

std::vector<Copy> appended(std::vector<Copy> c, const std::vector<Copy>& more) {
  c.insert(c.end(), more.begin(), more.end());
  return c;
}

std::vector<KeyRule> invertedRules(std::initializer_list<const char*> writeNames) {
  std::vector<KeyRule> r;
  for (const char* n : writeNames) r.push_back({exact(n), Target::Field, {}, {}});
  // It has to stay last, since the first rule that holds acts alone and this one would hide those
  // after it.
  r.push_back({at(1, ""), Target::Variable, {}, {}});  // an empty keyword holds for every name
  return r;
}

std::vector<PickerDef> sameListInOrders(const PickerDef& def, std::initializer_list<ListOrder> orders) {
  std::vector<PickerDef> out;
  for (const ListOrder& o : orders) {
    PickerDef d = def;
    d.name = o.name;
    d.tag = o.tag;
    const std::string lead = o.lead;
    // The stable partition moves the lead column to the front and keeps the others in sequence; an
    // empty lead matches no named column and changes nothing.
    std::stable_partition(d.columns.begin(), d.columns.end(), [&](const Column& c) { return c.field == lead; });
    d.labels = headingsOf(d.columns);
    for (const ListOrder& b : orders) {
      if (*b.caption == '\0') continue;
      // Both loops walk the same list by reference, so equal addresses mean the button belongs to
      // the picker being built.
      if (&b == &o)
        d.buttons.push_back(SortButton{b.caption, *b.ownTag ? b.ownTag : b.tag, ""});
      else
        d.buttons.push_back(SortButton{b.caption, "", b.name});
    }
    out.push_back(std::move(d));
  }
  return out;
}

}  // namespace lookups
