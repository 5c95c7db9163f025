// What a form's fields and tables are, without widgets: each field's binding, label, entry rule,
// width, page and status text, and the tables the form opens. A form declaration is mostly a
// table of these; the bases build the labelled boxes from it.
//
//   const formbase::FieldTable kFields = {
//     //         binding          label      entry                        layout
//     FieldSpec("rdmast.route",  "Route:",  upper().picker(kRouteHint)).width(7),
//     FieldSpec("rdmast.phone",  "Phone:",  mask("999-999-9999")).width(12).page(2),
//     FieldSpec("rdmast.length", "Length:", number("9,999,999.99")).column(1),
//     FieldSpec("rdmast.recnum", "",        readOnly()).sameLine(),
//     {"rdmast.notes", "Notes:", memo()},
//   };
//
// A field may carry named functions: what happens when its box is entered, left or confirmed,
// the check that refuses a value (the box keeps the focus and the user reads why) and a style
// rule; a table its relation and filter.
//
//   FieldSpec("zlog.state", "State:", upper()).width(2)
//       .validate([](const BoundControl& b) { return known(b.text()) ? "" : "Unknown state"; })
//       .leave([this](BoundControl&) { fillCounty(); });
#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "xbase/predicate.h"

namespace formbase {

class BoundControl;

enum class EntryKind {
  Text,     // any characters, stored as typed
  Upper,    // upper case
  Mask,     // a text mask such as "999-999-9999" (entry_rules.h)
  Number,   // a number; `mask` "9,999,999.99" or empty for the field's width and decimals
  Date,     // MM/DD/YYYY
  Logical,  // a check box
  Memo,     // a multi-line box (not a text box for the pop-up keys)
  List,     // a drop-down list of fixed values (`items`)
};

struct Entry {
  EntryKind kind = EntryKind::Text;
  std::string mask;
  std::vector<std::string> items;
  bool readOnly = false;  // shown, never editable
  bool disabled = false;  // shown greyed, never focused
  std::string hint;       // status-bar text ("Press F10 or RIGHT MOUSE CLICK to select")
  bool rightClick = false;  // a right click on the box acts as F10
  int lines = 0;            // Memo: a box of that many lines (a path); 0: it grows with the page
  // The pop-up keys in this box say that it has no selection, without asking the dispatcher
  // (whose cases may take the box's name for another caller's box).
  bool noSelection = false;
  // Text and upper case: typing stops at this many characters, though a longer value a picker
  // wrote still shows whole; 0: the field's or the box's width.
  int typedChars = 0;

  // Modifiers, chainable: upper().picker("...")
  Entry picker(std::string statusText, bool byRightClick = true) const {
    Entry e = *this;
    e.hint = std::move(statusText);
    e.rightClick = byRightClick;
    return e;
  }
  Entry status(std::string statusText) const { return picker(std::move(statusText), false); }
  Entry tall(int lineCount) const {
    Entry e = *this;
    e.lines = lineCount;
    return e;
  }
  Entry readonly() const {
    Entry e = *this;
    e.readOnly = true;
    return e;
  }
  Entry greyed() const {
    Entry e = *this;
    e.disabled = true;
    return e;
  }
  Entry withoutSelection() const {
    Entry e = *this;
    e.noSelection = true;
    return e;
  }
  Entry typing(int chars) const {
    Entry e = *this;
    e.typedChars = chars;
    return e;
  }
};

inline Entry entryOf(EntryKind kind, std::string maskText = {}) {
  Entry e;
  e.kind = kind;
  e.mask = std::move(maskText);
  return e;
}
inline Entry text() { return {}; }
inline Entry upper() { return entryOf(EntryKind::Upper); }
inline Entry mask(std::string m) { return entryOf(EntryKind::Mask, std::move(m)); }
inline Entry number(std::string picture = {}) { return entryOf(EntryKind::Number, std::move(picture)); }
inline Entry date() { return entryOf(EntryKind::Date); }
inline Entry logical() { return entryOf(EntryKind::Logical); }
inline Entry memo() { return entryOf(EntryKind::Memo); }
inline Entry list(std::vector<std::string> items) {
  Entry e = entryOf(EntryKind::List);
  e.items = std::move(items);
  return e;
}
inline Entry readOnly() { return Entry{}.readonly(); }
inline Entry disabled() { return Entry{}.greyed(); }

// How a box looks beyond its entry rule, decided afresh each time the form is refreshed.
struct FieldStyle {
  bool readOnly = false;   // shown, not editable
  bool disabled = false;   // greyed, never focused
  std::string colour;      // background, "#rrggbb"; empty: the default
  bool colourInViewMode = false;  // the colour tells a state: shown on a box that cannot be typed into too
  std::string captionMark; // appended to the label ("*" for a required field)
  std::string tip;         // tool tip (why the box is off)
};

// The functions a field may name. Each gets the box it is about.
struct FieldHooks {
  std::function<void(BoundControl&)> onFocus;    // the box was entered
  std::function<void(BoundControl&)> onLeave;    // the box was left with an accepted value
  std::function<void(BoundControl&)> onConfirm;  // a changed value went into the field or variable
  // Empty to accept what the box shows, else the refusal: the value is not stored, the box keeps
  // the focus and the text is shown in the message window.
  std::function<std::string(const BoundControl&)> valid;
  std::function<FieldStyle(const BoundControl&)> style;
};

// Where a field goes on its page: in a column of the page (0 = left), on a line of its own or
// after the previous field on the same line, or in the grid cell right of the previous field's,
// so the boxes so placed line up under one another (the To boxes of a selection's ranges).
enum class Place { NewLine, SameLine, NextCell };

struct FieldSpec {
  std::string binding;  // "zlog.logno" (alias.field, lower case) or a variable ("mrdname5")
  std::string label;    // "Log #:"; empty: no label
  Entry entry;
  // Layout, set by name: FieldSpec(...).width(7).page(2).column(1).sameLine()
  int widthChars = 0;   // characters shown; 0: the field's own width
  int pageNumber = 1;   // page of a page frame, from 1
  int columnNumber = 0;
  Place place = Place::NewLine;

  FieldSpec(std::string bindingName, std::string labelText = {}, Entry entryRule = {})
      : binding(std::move(bindingName)), label(std::move(labelText)), entry(std::move(entryRule)) {}

  FieldHooks hooks;
  bool editModeOnly = false;  // greyed and skipped outside add and edit mode
  std::string objectName;     // the box's object name when the form names it; empty: from the binding
  std::string heading;        // a column heading over the box, on a row of its own ("From")
  std::string labelHeading;   // the same over the label column ("Include")

  FieldSpec width(int chars) && { return with([&](FieldSpec& s) { s.widthChars = chars; }); }
  FieldSpec page(int number) && { return with([&](FieldSpec& s) { s.pageNumber = number; }); }
  FieldSpec column(int number) && { return with([&](FieldSpec& s) { s.columnNumber = number; }); }
  FieldSpec placed(Place where) && { return with([&](FieldSpec& s) { s.place = where; }); }
  FieldSpec sameLine() && { return std::move(*this).placed(Place::SameLine); }
  FieldSpec nextCell() && { return std::move(*this).placed(Place::NextCell); }

  FieldSpec focus(std::function<void(BoundControl&)> f) && { return with([&](FieldSpec& s) { s.hooks.onFocus = std::move(f); }); }
  FieldSpec leave(std::function<void(BoundControl&)> f) && { return with([&](FieldSpec& s) { s.hooks.onLeave = std::move(f); }); }
  FieldSpec confirm(std::function<void(BoundControl&)> f) && { return with([&](FieldSpec& s) { s.hooks.onConfirm = std::move(f); }); }
  FieldSpec validate(std::function<std::string(const BoundControl&)> f) && {
    return with([&](FieldSpec& s) { s.hooks.valid = std::move(f); });
  }
  FieldSpec styled(std::function<FieldStyle(const BoundControl&)> f) && {
    return with([&](FieldSpec& s) { s.hooks.style = std::move(f); });
  }
  FieldSpec editOnly() && { return with([](FieldSpec& s) { s.editModeOnly = true; }); }
  FieldSpec named(std::string name) && { return with([&](FieldSpec& s) { s.objectName = std::move(name); }); }
  FieldSpec headed(std::string text) && { return with([&](FieldSpec& s) { s.heading = std::move(text); }); }
  FieldSpec labelHeaded(std::string text) && {
    return with([&](FieldSpec& s) { s.labelHeading = std::move(text); });
  }

 private:
  template <typename F>
  FieldSpec with(F change) {
    change(*this);
    return std::move(*this);
  }
};
using FieldTable = std::vector<FieldSpec>;

// One table of a form's data environment. The file is found in the data folder.
struct TableSpec {
  std::string alias;  // "zlog"
  std::string file;   // "zlog.dbf"; empty: alias + ".dbf"
  std::string order;  // tag to set at open; empty: record order
  bool buffered = true;   // changes wait for Save (UpdateRows) or Revert
  bool readOnly = false;  // a view that does not send updates
  std::chrono::milliseconds lockWait{5000};
  // A relation into another table of the form, set before the first positioning: after each
  // move of this table the child (by alias) seeks `relationKey` in its order.
  std::string relationChild;
  std::string relationKey;
  // A filter the table stands under from the start (a browse's bounds).
  std::function<xbase::Predicate()> filter;
};

}  // namespace formbase
