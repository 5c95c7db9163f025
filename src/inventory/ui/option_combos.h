// The drop-down controls the family's forms place on coded records: the options of one numbered
// box of an option table, narrowed to the box of the bound field while the control has the
// focus; the crash report's township; and the editable option combo that completes what is typed
// and offers to add a value its table lacks. The form that places one has the record's table
// and the option table open in its data session under the names the control uses; the controls
// open and close no table.
#pragma once
#include <QComboBox>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "formbase/core/binding.h"

namespace inventory {

class OptionCombo : public QComboBox {
  Q_OBJECT
 public:
  struct Kind {
    std::string optionAlias;  // `oh1opt`, `copts`, `cr86opts`, or `town` for the township
    std::string recordAlias;  // the table made current again on leaving
    std::vector<std::string> columns;  // listed, left to right; the first is the value
    std::string boxField;              // empty: every row, no box
    std::function<std::optional<int>(std::string_view)> boxOf;
  };

  OptionCombo(Kind kind, formbase::DataSource data, std::string binding, QWidget* parent = nullptr);

  void setBinding(std::string binding);
  const std::string& binding() const { return binding_; }
  // The box the list was narrowed to when the control was last entered; none: every option.
  std::optional<int> box() const { return box_; }
  void enter();  // what gaining the focus does
  void leave();  // what losing it does

 protected:
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // Reads the list again from the option table as it stands, the bound value shown.
  void requery();
  virtual bool checkOnLeave() { return true; }
  xbase::Cursor* options() const;
  const Kind& kind() const { return kind_; }
  const formbase::DataSource& data() const { return data_; }
  void store(const std::string& value);

 private:
  Kind kind_;
  formbase::DataSource data_;
  std::string binding_;
  std::optional<int> box_;
};

// The controls by their class names. `options` and `sqlopt` list `oh1opt`, `cr87` `copts`,
// `cr86` `cr86opts`, `township` the townships of `town`.
OptionCombo* makeOptions(formbase::DataSource data, std::string binding = "oh1.severe", QWidget* parent = nullptr);
OptionCombo* makeSqlOpt(formbase::DataSource data, std::string binding = "severeb", QWidget* parent = nullptr);
OptionCombo* makeCulvertOptions(formbase::DataSource data, std::string binding = "culvert.roadid",
                                QWidget* parent = nullptr);
OptionCombo* makeAnswerOptions(formbase::DataSource data, std::string binding = "cr86.one", QWidget* parent = nullptr);
OptionCombo* makeTownship(formbase::DataSource data, std::string binding = "OH1.UNIT", QWidget* parent = nullptr);

// `account`: a drop-down list that becomes editable when typed into, completes the typed text
// from its list and, when left with a value its table lacks, asks to add it.
class AccountCombo : public OptionCombo {
  Q_OBJECT
 public:
  AccountCombo(formbase::DataSource data, std::string binding = "oh1.severe", QWidget* parent = nullptr);
  // The table and field the leave check searches and adds to ("oh1opt.option").
  void setListSource(std::string tableDotField) { listSource_ = std::move(tableDotField); }

  QString lastdisplayvalue;
  int lastselstart = 0;
  int lastsellength = 0;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  bool checkOnLeave() override;

 private:
  void typed(char key);
  std::string listSource_ = "oh1opt.option";
};

}  // namespace inventory
