// The password dialog and the gate's three tries.
#include "shell/password_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/widget_user_io.h"
#include "shell/password.h"

namespace shell {

// Keeps a reference to `stored`, not a copy, so the caller's string must outlive the dialog.
PasswordDialog::PasswordDialog(const std::string& stored, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      stored_(stored) {
  setObjectName("password");
  setWindowTitle("Please Enter Password");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel("Please Enter password to Begin Program", this);
  heading->setObjectName("Label1");
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  heading->setFont(f);
  layout->addWidget(heading);
  entry_ = new QLineEdit(this);
  entry_->setObjectName("entry");
  entry_->setEchoMode(QLineEdit::Password);
  entry_->setMaxLength(kPasswordMaxLength);
  entry_->setAttribute(Qt::WA_InputMethodEnabled, false);
  layout->addWidget(entry_);
  // Tab normally moves the focus before the box handles it as a key, so the filter catches it
  // first and treats it like Enter.
  entry_->installEventFilter(this);
  connect(entry_, &QLineEdit::returnPressed, this, &PasswordDialog::finish);
  entry_->setFocus();
}

bool PasswordDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == entry_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {  // leaving the box is an entry too
      finish();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog sends both Esc and a window close through here; until finish() has set finished_, the
// call does nothing and the dialog stays open.
void PasswordDialog::reject() {
  if (finished_) QDialog::reject();
}

// Checks the entry once and closes the dialog either way: accept() on a match, reject() otherwise.
// The flag makes a second Enter or Tab on the same dialog do nothing, so one dialog is one try.
void PasswordDialog::finish() {
  if (finished_) return;
  finished_ = true;
  const bool ok = passwordMatches(stored_, entry_->text());
  entry_->setText(QString());  // the entry is not kept, not even in the box's undo history
  if (ok) {
    accept();
    return;
  }
  // Passing: the next try's first key belongs to the password box.
  platform::WidgetUserIo(this).show("Sorry - incorrect password");
  QDialog::reject();
}

// Builds a new dialog for each try, because finished_ is never set back. Esc does not use up a
// try, since the dialog stays open until an entry has been checked. All the tries compare with the
// same `stored` text; the file is not read again in between.
bool runPasswordGate(const std::string& stored, QWidget* parent) {
  for (int attempt = 0; attempt < 3; ++attempt) {
    PasswordDialog dialog(stored, parent);
    if (dialog.exec() == QDialog::Accepted) return true;
  }
  platform::WidgetUserIo(parent).showAndWait("Contact Administrator for Password");
  return false;
}

}  // namespace shell
