// The start-up password gate: the dialog "Please Enter Password" (one masked box of at most 10
// characters, no close box, always on top) checked against `pword`, opened at most three times.
#pragma once
#include <QDialog>
#include <string>

class QLineEdit;

namespace shell {

class PasswordDialog : public QDialog {
  Q_OBJECT
 public:
  // `stored`: the text of `pword`.
  PasswordDialog(const std::string& stored, QWidget* parent = nullptr);
  QLineEdit* entry() const { return entry_; }

  void reject() override;  // Esc and the window manager's close: the dialog closes only after an entry

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void finish();
  const std::string& stored_;
  QLineEdit* entry_;
  bool finished_ = false;
};

// True when one of three entries matched; after the third wrong one shows
// "Contact Administrator for Password" and gives false: the program then ends.
bool runPasswordGate(const std::string& stored, QWidget* parent = nullptr);

}  // namespace shell
