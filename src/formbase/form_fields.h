// The declarations a form is made of: its tables, its fields (binding, label, entry rule, width,
// page, status text) and its pages. A form subclass is mostly one of these tables; the bases
// build the labelled boxes, the record bar and the key handling from it.
//
//   const formbase::FieldTable kFields = {
//     //  binding            label              entry                       width page
//     {"rdmast.route",    "Route:",         upper().picker(kRouteHint), 7,    1},
//     {"rdmast.phone",    "Phone:",         mask("999-999-9999"),       12,   1},
//     {"rdmast.length",   "Length:",        number("9,999,999.99")},
//     {"rdmast.recnum",   "",               readOnly()},
//     {"rdmast.notes",    "Notes:",         memo()},
//   };
#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace formbase {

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

  // Modifiers, chainable: upper().picker("...")
  Entry picker(std::string statusText, bool byRightClick = true) const {
    Entry e = *this;
    e.hint = std::move(statusText);
    e.rightClick = byRightClick;
    return e;
  }
  Entry status(std::string statusText) const { return picker(std::move(statusText), false); }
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

// Where a field goes on its page: in a column of the page (0 = left), on a line of its own or
// after the previous field on the same line.
enum class Place { NewLine, SameLine };

struct FieldSpec {
  std::string binding;  // "zlog.logno" (alias.field, lower case) or a variable ("mrdname5")
  std::string label;    // "Log #:"; empty: no label
  Entry entry;
  int width = 0;        // characters shown; 0: the field's own width
  int page = 1;         // page of a page frame, from 1
  int column = 0;
  Place place = Place::NewLine;

  FieldSpec(std::string bindingName, std::string labelText = {}, Entry entryRule = {}, int widthChars = 0,
            int pageNumber = 1, int columnNumber = 0, Place placement = Place::NewLine)
      : binding(std::move(bindingName)),
        label(std::move(labelText)),
        entry(std::move(entryRule)),
        width(widthChars),
        page(pageNumber),
        column(columnNumber),
        place(placement) {}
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
};

struct FormSpec {
  std::string name;     // object name of the form: "kvmoptab"
  std::string caption;  // window caption: "MOPTAB"
  std::string heading;  // Label1: "Work Code Table File"
  std::vector<TableSpec> tables;  // the first one is the main table unless `mainAlias` says
  std::string mainAlias;
  FieldTable fields;
  std::vector<std::string> pages;  // captions of the page frame's pages (kvframe)
  int firstPage = 1;
  bool secondPopup = false;  // F6 (and F11) start the second lookup (work codes, road master)
  bool textBoxTest = true;   // the pop-up keys want a text box ("Place cursor in textbox first")
  bool normalOnActivate = false;  // back to normal size each time the form is activated
};

}  // namespace formbase
