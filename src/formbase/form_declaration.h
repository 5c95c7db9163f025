// The declarations a form is made of beyond its fields (core/field_declaration.h): its pages, the
// widgets that are not bound boxes, its own buttons and the hooks around the record bar's steps.
// A form subclass is mostly one of these tables; the bases build the pages, the record bar and
// the key handling from it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "formbase/core/field_declaration.h"

class QWidget;

namespace formbase {

// A widget of a page that is not a bound box: a grid, a picture, a PDF view, a button. The form
// makes it (`make` gets the page as parent) when the page is built; it goes below the field
// named in `after` (on the same line with `sameLine`), or below all fields when `after` is empty.
struct WidgetSlot {
  std::string name;  // object name of the widget
  int page = 1;
  std::function<QWidget*(QWidget* page)> make;
  std::string after;  // a binding of the same page; empty: below the fields
  bool sameLine = false;
  int stretch = 0;    // share of spare height (a grid takes the room)
  // Given the widget just made and the box of `after`: a button that acts on that box.
  std::function<void(QWidget* made, BoundControl& box)> withBox;
};

// A page of the page frame: its caption, or a rule that gives the caption on each refresh
// (" (ENTERED)" while its memo is filled), and what the form does as the user turns to the page
// and away from it.
struct PageSpec {
  std::string caption;
  std::function<std::string()> captionRule;
  std::function<void()> entered;
  std::function<void()> left;
  PageSpec(std::string text) : caption(std::move(text)) {}  // NOLINT: a caption is a page
  PageSpec(const char* text) : caption(text) {}              // NOLINT
  PageSpec(std::string text, std::function<std::string()> rule) : caption(std::move(text)), captionRule(std::move(rule)) {}
};

// A button of the form's own button row (forms without a record bar: Confirm, Abort). Its
// caption's access key works before the menu bar's.
struct ButtonSpec {
  std::string name;     // object name ("Confirm")
  std::string caption;  // "&Confirm"
  std::function<void()> clicked;
};

// Form-wide hooks around the record bar's steps and the form's activation; each is optional.
struct FormHooks {
  std::function<void()> beforeAdd;     // a form that browses under a filter drops it here
  std::function<void()> addRefused;    // AddRec gave false
  std::function<bool()> beforeSave;    // false: the Save is abandoned, the form stays in edit mode
  std::function<void()> beforeBrowse;
  std::function<bool()> beforeEdit;    // false: Edit is abandoned
  std::function<void()> afterRevert;
  std::function<void()> afterSave;
  std::function<void()> afterNavigate;
  std::function<void()> activated;     // the form's window became the active one
  std::function<void()> shown;         // the form was shown, each time it is
};

// A step with an empty hook goes on.
inline bool hookAllows(const std::function<bool()>& hook) { return !hook || hook(); }
inline void runHook(const std::function<void()>& hook) {
  if (hook) hook();
}

struct FormSpec {
  std::string name;     // object name of the form: "kvmoptab"
  std::string caption;  // window caption: "MOPTAB"
  std::string heading;  // Label1: "Work Code Table File"
  std::vector<TableSpec> tables;  // the first one is the main table unless `mainAlias` says
  std::string mainAlias;
  FieldTable fields;
  std::vector<PageSpec> pages;  // the page frame's pages (kvframe)
  std::vector<WidgetSlot> widgets;
  std::vector<ButtonSpec> buttons;  // a button row below the pages
  FormHooks hooks;
  bool recordBar = true;  // false: no record bar; the form stays in edit mode (settings dialogs)
  int firstPage = 1;
  bool secondPopup = false;  // F6 (and F11) start the second lookup (work codes, road master)
  std::string dispatcher;    // what F5 runs ("kbrfpop"); empty: "not available" unless overridden
  std::string dispatcher2;   // what F6 runs; setting it lets F6 start the second lookup
  bool textBoxTest = true;   // the pop-up keys want a text box ("Place cursor in textbox first")
  // Without the text-box test: the keys still want a bound control of any kind (a drop-down or
  // memo box passes its binding name, a button says "Place cursor in textbox first").
  bool boundControlTest = false;
  bool normalOnActivate = false;  // back to normal size each time the form is activated
  // The focus entering the record bar selects the main table, so that the bar's steps act on it
  // after work in a grid of another table.
  bool barSelectsMain = false;
};

}  // namespace formbase
