// Changing the program's settings, the log's counters and the workstation's markers.
//
// The System Variables form `sysvarf` (System > "System Variables"): every setting a user may
// change, the log's two counters, the browse sort order and the window-size and Caps Lock
// markers; Confirm writes them, Abort drops them. A declared form on the entry-form base without
// a record bar: its boxes bind to variables of its own, which SystemVariables reads and writes.
// Modeless, in a sub-window of the main window.
#pragma once
#include <QString>
#include <string>

#include "formbase/kvform.h"
#include "formbase/core/variables.h"
#include "shell/sysvarf_logic.h"

class QPushButton;

namespace shell {

struct RunContext;

class SysvarfForm : public formbase::KvForm {
  Q_OBJECT
 public:
  // `registry`: the run's, through which the user box's pop-up key reaches its picker.
  explicit SysvarfForm(RunContext& run, const formbase::Registry* registry = nullptr, QWidget* parent = nullptr);

  SystemVariables& logic() { return logic_; }
  // The box or list by its name ("mcfi1", "mcfuser", "znumber.logno", "cfphone", ...).
  QWidget* control(const QString& name) const;
  QPushButton* confirmButton() const;
  QPushButton* abortButton() const;

  void confirm();
  void abort();

 signals:
  // Confirm ended with everything saved (the System menu is opened again then).
  void confirmed();

 protected:
  formbase::FormSpec declaration() override;

 private:
  void declareVariables();
  void collect();
  void closeForm();
  std::string value(const char* variable) const;

  // Declared before the base uses it in load(): the base only keeps its address until then.
  formbase::Variables vars_;
  RunContext& run_;
  SystemVariables logic_;
  bool refusing_ = false;
};

}  // namespace shell
