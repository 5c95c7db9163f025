// Path boxes (see path_box.h).
#include "formbase/path_box.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include "formbase/bound_controls.h"
#include "formbase/form_io.h"

namespace formbase {
namespace {

// Counted in average characters of the box's own font, so pathLine() grows with the font: at 7
// pixels a character the box is at least 420 wide.
constexpr int kPathLineChars = 60;

PathChoice choiceOf(Chooser kind, std::string title, std::string filter = {}) {
  PathChoice c;
  c.kind = kind;
  c.title = std::move(title);
  c.filter = std::move(filter);
  return c;
}

// Runs the dialog and puts its answer into `box`; `bound`, where the box is one, stores it.
void choose(QPushButton* button, QLineEdit* box, BoundControl* bound, const PathChoice& choice,
            const PathDialog* dialog) {
  const QString current = box->text();
  QWidget* form = formOf(button);  // the dialog shows over the form, as the form's own do
  // `dialog` is followed at each click, so a function the form assigns after connecting is still
  // used, and what it points to must outlive the connection. Null or an empty function means the
  // system's dialog.
  QString chosen = dialog && *dialog ? (*dialog)(current)
                                     : systemPathDialog(choice, form ? form : button->window(), current);
  // An empty answer is a cancel. With cancelEmpties it runs on as an empty path, past the slash
  // and the refusal, and clears the box.
  if (chosen.isEmpty() && !choice.cancelEmpties) return;
  // Added before the refusal is asked, so that sees the path as the box would hold it:
  // "/data/pics" becomes "/data/pics/", while "/" stays as it is.
  if (!chosen.isEmpty() && choice.folderSlash && !chosen.endsWith('/')) chosen += '/';
  if (choice.refusal && !chosen.isEmpty())
    if (const std::string why = choice.refusal(chosen); !why.empty()) {
      FormIo(button).show(QString::fromStdString(why));
      return;
    }
  // store() is given no path, so the text must be in the box first.
  box->setText(chosen);
  if (bound && !bound->store()) return;  // refused as a typed path would be; the box says why
  if (choice.taken) choice.taken();
}

}  // namespace

PathChoice folderChoice(std::string title) { return choiceOf(Chooser::Folder, std::move(title)); }
PathChoice openFileChoice(std::string title, std::string filter) {
  return choiceOf(Chooser::OpenFile, std::move(title), std::move(filter));
}
PathChoice saveFileChoice(std::string title, std::string filter) {
  return choiceOf(Chooser::SaveFile, std::move(title), std::move(filter));
}

PathChoice tableFileChoice(std::string title) {
  return openFileChoice(std::move(title), "Tables (*.dbf *.DBF)").fromBox();
}

QString systemPathDialog(const PathChoice& choice, QWidget* parent, const QString& current) {
  const QString title = QString::fromStdString(choice.title);
  const QString start = choice.startAtBox ? current : QString();
  const QString filter = QString::fromStdString(choice.filter);
  switch (choice.kind) {
    case Chooser::OpenFile: return QFileDialog::getOpenFileName(parent, title, start, filter);
    case Chooser::SaveFile: return QFileDialog::getSaveFileName(parent, title, start, filter);
    // A folder has no filter and is asked for after the switch.
    case Chooser::Folder: break;
  }
  return QFileDialog::getExistingDirectory(parent, title, start);
}

void choosesInto(QPushButton* button, BoundControl& box, PathChoice choice, const PathDialog* dialog) {
  auto* line = qobject_cast<QLineEdit*>(box.widget());
  if (!line) return;
  // With `line` as the context object, Qt drops the connection when the text box is destroyed.
  // `box` is kept by address, so it must live as long as the text box.
  QObject::connect(button, &QPushButton::clicked, line, [button, line, bound = &box, choice = std::move(choice), dialog] {
    choose(button, line, bound, choice, dialog);
  });
}

void choosesInto(QPushButton* button, QLineEdit* box, PathChoice choice, const PathDialog* dialog) {
  QObject::connect(button, &QPushButton::clicked, box, [button, box, choice = std::move(choice), dialog] {
    choose(button, box, nullptr, choice, dialog);
  });
}

PathBox pathBox(FieldSpec box, PathButton button, PathChoice choice, const PathDialog* dialog) {
  WidgetSlot slot;
  slot.name = button.name;
  // Page and binding are read here because `box` is moved away in the return.
  slot.page = box.pageNumber;
  slot.after = box.binding;
  slot.sameLine = true;
  slot.make = [caption = button.caption](QWidget* page) {
    auto* b = new QPushButton(QString::fromStdString(caption), page);
    // In a QDialog a push button is otherwise auto-default, and Enter in a text box could open the
    // file dialog.
    b->setAutoDefault(false);
    return b;
  };
  // The captured choice is copied for each button, not moved out, so the slot can be used more
  // than once.
  slot.withBox = [choice = std::move(choice), dialog](QWidget* made, BoundControl& bound) {
    if (auto* b = qobject_cast<QPushButton*>(made)) choosesInto(b, bound, choice, dialog);
  };
  return {std::move(box), std::move(slot)};
}

QLineEdit* pathLine(QWidget* parent, const char* name) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setMinimumWidth(box->fontMetrics().averageCharWidth() * kPathLineChars);
  return box;
}

}  // namespace formbase
