// The System Variables form `sysvarf` (System > "System Variables"): every setting a user may
// change, the log's two counters, the browse sort order and the window-size and Caps Lock
// markers; Confirm writes them, Abort drops them. Opening it maps F10 to F5 for the rest of the
// run. Modeless, in a sub-window of the main window.
#pragma once
#include <QWidget>
#include <memory>
#include <string>

#include "shell/sysvar_logic.h"

class QComboBox;
class QKeyEvent;
class QGridLayout;
class QLineEdit;
class QPushButton;

namespace formbase {
class KeyPreview;
}

namespace shell {

class Application;
struct RunContext;

class SysVarForm : public QWidget {
  Q_OBJECT
 public:
  explicit SysVarForm(RunContext& run, QWidget* parent = nullptr);
  ~SysVarForm() override;

  SystemVariables& logic() { return logic_; }
  // The box or list bound to a name ("mcfi1", "mcfuser", "znumber.logno", "cfphone", ...).
  QWidget* control(const QString& binding) const;
  QPushButton* confirmButton() const { return confirm_; }
  QPushButton* abortButton() const { return abort_; }

  void confirm();
  void abort();

 signals:
  // Confirm ended with everything saved (the System menu is opened again then).
  void confirmed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* addBox(QGridLayout* grid, int row, const QString& label, const QString& binding, int width,
                    bool upper);
  QComboBox* addList(QGridLayout* grid, int row, const QString& label, const QString& binding,
                     const QStringList& items);
  void collect();
  void popup();
  void refuseLogNumber();
  void chooseFolder();
  void closeForm();
  QPushButton* accessKeyButton(const QKeyEvent& e) const;

  SystemVariables logic_;
  QLineEdit* dataLocation_ = nullptr;
  QLineEdit* lastLog_ = nullptr;
  QPushButton* confirm_ = nullptr;
  QPushButton* abort_ = nullptr;
  QPushButton* select_ = nullptr;
  std::unique_ptr<formbase::KeyPreview> keys_;
  bool refusing_ = false;
};

// System > "System Variables": opens the form, or brings the open one to the front.
void openSysvarf(Application& app);

}  // namespace shell
