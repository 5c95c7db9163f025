// A path box: a text box for the path of a file or a folder, a button that opens the system's
// file or folder dialog, and what the box makes of the answer. Declared beside its button in
// one call:
//
//   const formbase::PathBox folder = formbase::pathBox(
//       FieldSpec("spics", "Picture Folder", text()).width(90),
//       {"cmdSelect", "&Select Directory"}, formbase::folderChoice("Select Directory").emptiedOnCancel(),
//       &chooseFolder);
//   s.fields = {folder.box};
//   s.widgets = {folder.button};
//
// A box and a button the form places itself (a button of the dialog's own row) are joined by
// choosesInto().
#pragma once
#include <functional>
#include <string>

#include <QString>

#include "formbase/core/field_declaration.h"
#include "formbase/form_declaration.h"

class QLineEdit;
class QPushButton;
class QWidget;

namespace formbase {

class BoundControl;

enum class Chooser { OpenFile, SaveFile, Folder };

// The dialog the button opens and what becomes of its answer. Modifiers chain:
// folderChoice("Select Directory").fromBox().withSlash()
struct PathChoice {
  Chooser kind = Chooser::Folder;
  std::string title;            // the dialog's title
  std::string filter;           // a file dialog's filter ("Tables (*.dbf *.DBF)")
  bool startAtBox = false;      // the dialog opens at the box's path
  bool cancelEmpties = false;   // a cancelled dialog empties the box; otherwise it keeps its path
  bool folderSlash = false;     // a folder goes into the box with its closing '/'
  // Why the box cannot take a chosen path (shown; the box keeps what it had); empty: it can.
  std::function<std::string(const QString& path)> refusal;
  std::function<void()> taken;  // after the box took a choice (and stored it, when bound)

  PathChoice fromBox() const { return with([](PathChoice& c) { c.startAtBox = true; }); }
  PathChoice emptiedOnCancel() const { return with([](PathChoice& c) { c.cancelEmpties = true; }); }
  PathChoice withSlash() const { return with([](PathChoice& c) { c.folderSlash = true; }); }
  PathChoice refusing(std::function<std::string(const QString&)> f) const {
    return with([&](PathChoice& c) { c.refusal = std::move(f); });
  }
  PathChoice then(std::function<void()> f) const { return with([&](PathChoice& c) { c.taken = std::move(f); }); }

 private:
  template <typename F>
  PathChoice with(F change) const {
    PathChoice c = *this;
    change(c);
    return c;
  }
};

PathChoice folderChoice(std::string title);
PathChoice openFileChoice(std::string title, std::string filter);
PathChoice saveFileChoice(std::string title, std::string filter);
// A table to open: the file dialog at the box's path, showing tables only.
PathChoice tableFileChoice(std::string title);

// The dialog, given the box's path: the chosen path, empty when cancelled. A form keeps one for
// each of its path boxes, empty for the system's; tests replace it.
using PathDialog = std::function<QString(const QString& current)>;

// The system's dialog of `choice` over `parent`.
QString systemPathDialog(const PathChoice& choice, QWidget* parent, const QString& current);

// `button` opens the dialog (`*dialog` where it is set, else the system's) and puts the answer
// into the box. A bound box stores it as one typed there, refused alike (a path its field's code
// page cannot hold).
void choosesInto(QPushButton* button, BoundControl& box, PathChoice choice, const PathDialog* dialog = nullptr);
void choosesInto(QPushButton* button, QLineEdit* box, PathChoice choice, const PathDialog* dialog = nullptr);

// The chooser button: its object name and caption.
struct PathButton {
  std::string name;
  std::string caption;
};

// A declared path box: the bound box, and its button on the same line after it.
struct PathBox {
  FieldSpec box;
  WidgetSlot button;
};
PathBox pathBox(FieldSpec box, PathButton button, PathChoice choice, const PathDialog* dialog = nullptr);

// An unbound path box named `name`, sixty characters wide, for a form that lays it out itself.
QLineEdit* pathLine(QWidget* parent, const char* name);

}  // namespace formbase
