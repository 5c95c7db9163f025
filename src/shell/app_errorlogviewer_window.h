// Reading the program's error log.
//
// The error-log viewer `app_errorlogviewer`: the entries of the program's error log, read-only,
// drawn afresh each time it is shown, with Copy (the selection, else all) and Close.
#pragma once
#include <QWidget>

class QPlainTextEdit;

namespace shell {

class AppErrorlogviewerWindow : public QWidget {
  Q_OBJECT
 public:
  explicit AppErrorlogviewerWindow(QWidget* parent = nullptr);
  void reload();
  QPlainTextEdit* view() const { return view_; }
  QSize sizeHint() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QPlainTextEdit* view_;
};

}  // namespace shell
