// The boxes a declared field becomes: a text box (text, upper case, masks, numbers, dates), a
// memo box, a check box or a drop-down list, each bound to a field of the current record or a
// variable. Boxes show the buffered value (table bytes read by the table's code page) and write
// what is typed back into the buffer when they are left, and whenever the form asks (before
// Save). What a box cannot store as shown (a character the code page lacks, a control character
// in a one-line box, a digit past the number's positions, text past the field's width) is
// refused with a word as it is typed or pasted, never changed unseen.
// Every bound widget carries its binding name in the property "binding".
#pragma once
#include <memory>
#include <optional>
#include <string>

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "formbase/core/binding.h"
#include "formbase/core/entry_rules.h"
#include "formbase/form_declaration.h"
#include "xbase/table_text.h"

class QWidget;

class QValidator;

namespace formbase {

inline constexpr const char* kBindingProperty = "binding";

class BoundControl {
 public:
  BoundControl(FieldSpec spec, EntryKind kind, DataSource source);
  // Cuts the box's links back to this control: a box that loses the focus while it is destroyed
  // must not write through a control that is gone.
  virtual ~BoundControl();
  BoundControl(const BoundControl&) = delete;
  BoundControl& operator=(const BoundControl&) = delete;

  const FieldSpec& spec() const { return spec_; }
  const Binding& binding() const { return binding_; }
  EntryKind kind() const { return kind_; }
  virtual QWidget* widget() const = 0;

  // Shows the bound value (blank when there is no record).
  virtual void load() = 0;
  // Writes the shown value when it was changed since load(), then runs the field's onConfirm;
  // false when the value was refused (the user has been told; the box keeps what was typed).
  bool store();
  // The field's `valid` check, then store(); a refusal is shown and the box takes the focus back.
  bool accept();
  // A picker wrote a new value into the bound field or variable: the box shows it and the field's
  // onConfirm runs, as for the value typed and confirmed. The leave rule and the check follow
  // when the box is left, as they do after typing.
  void picked();
  virtual bool dirty() const = 0;
  // What the box shows, as the user reads it ("" for a check box).
  virtual QString text() const { return {}; }
  // A single-line text box: the pop-up keys work there.
  virtual bool isTextBox() const { return false; }
  // The box shows that the table holds no readable value here (unreadableText()).
  bool showsUnreadable() const { return !fault_.empty(); }

  // Add or edit mode on, or view mode; declared read-only and disabled boxes stay so, and so do
  // boxes the field's style rule makes read-only or disabled. Boxes that cannot be typed into
  // look so.
  void setEditable(bool on);
  bool editable() const { return editable_; }
  // Runs the field's style rule again (colour, read-only, caption mark) for the present mode.
  void restyle();
  void setLabel(QWidget* label) { label_ = label; }
  // The name the user reads the box by in messages: its label without the colon, or the label
  // of the line it stands on (the To box of a range), or the field's name.
  std::string caption() const;
  void setCaption(std::string lineLabel) { caption_ = std::move(lineLabel); }

  // The box was entered or left by the user (Tab, a click): the field's hooks and its check.
  void entered();
  void left();
  // The steps of leaving the box, at once, for a button that does not take the focus: the check
  // (a refusal keeps the focus and gives false), the store and the leave rule.
  bool leaveNow();

 protected:
  // What the box itself refuses of what it shows (a character its table cannot hold, a number
  // outside its range), said in UTF-8; empty when it takes it. Checked before the field's `valid`.
  virtual std::string entryRefusal() const { return {}; }
  // Writes the shown value (dirty() holds); false when refused.
  virtual bool write() = 0;
  // For load(): what is wrong with the bound value's bytes (empty when readable), kept for
  // showsUnreadable() and put in the box's tip.
  std::string checkReadable();
  virtual void applyEditable(bool on) = 0;
  std::optional<xbase::Value> readValue() const { return source_.read(binding_); }
  // Writes through the binding; a refusal is reported and gives false.
  bool writeValue(const xbase::Value& v);
  const xbase::FieldDef* field() const { return source_.field(binding_); }
  xbase::CodePage codePage() const { return source_.codePage(binding_); }
  friend std::unique_ptr<BoundControl> makeControl(const FieldSpec&, const DataSource&, QWidget*, const QString&);
  // Links from the box to this control, cut when the control goes.
  void keep(QMetaObject::Connection c) { connections_.push_back(std::move(c)); }
  void keep(QObject* helper) { helpers_.emplace_back(helper); }
  QObject* guard() const { return guard_; }  // a context that goes with the control

  FieldSpec spec_;
  Binding binding_;
  EntryKind kind_;
  DataSource source_;
  bool editable_ = false;

 private:
  QString refusal() const;  // entryRefusal(), else the field's `valid`
  void refuse(const QString& why);
  void takeFocus();

  QObject* guard_ = nullptr;  // context of the deferred refusal; goes with the control
  bool modeOn_ = false;     // the form's mode allows typing
  bool refusing_ = false;   // a refusal is on its way: the box takes the focus back
  std::string fault_;       // the shown value cannot be read
  FieldStyle style_;
  QPointer<QWidget> label_;
  QString labelText_;
  std::string caption_;
  std::vector<QMetaObject::Connection> connections_;
  std::vector<QPointer<QObject>> helpers_;
};

// The entry kind a field really gets: number, date, check box and memo follow the field's type
// unless the declaration says otherwise; a variable follows its value's kind.
EntryKind effectiveKind(const Entry& entry, const xbase::FieldDef* field, const std::optional<xbase::Value>& var);

// Creates the box for a declared field under `parent`, named `objectName`.
std::unique_ptr<BoundControl> makeControl(const FieldSpec& spec, const DataSource& source, QWidget* parent,
                                          const QString& objectName);

// A table's text (bytes in its code page) to screen text, trailing blanks removed, and back.
// The validator of a text mask's boxes ("999-999-9999"), for editors made elsewhere (grid cells).
QValidator* maskValidator(std::string mask, QObject* parent);

QString screenText(const xbase::TableText& text);
// What a box or a grid cell shows for a value its field cannot hold (a date, number or logical
// field whose bytes are none): kept as it is until the user types a new one.
QString unreadableText();
QString unreadableTip(const std::string& fault);
xbase::TableText tableText(const QString& text, xbase::CodePage page);
// A value as the grids show it: text as screen text, numbers by the field's picture, dates as
// MM/DD/YYYY, logicals as Y or N; other kinds empty.
QString cellText(const xbase::Value& v, const xbase::FieldDef& f, xbase::CodePage page);
// Text typed into a grid cell as a value of the field; nullopt when it is no value of the field.
std::optional<xbase::Value> cellValue(const QString& typed, const xbase::FieldDef& f, xbase::CodePage page);
// Why a cell of the field under `heading` does not take the typed text as it is (a character
// its table cannot hold, text past the field's width, a number past its positions, no date),
// in UTF-8; empty when it takes it.
std::string cellRefusal(const QString& typed, const xbase::FieldDef& f, xbase::CodePage page, const std::string& heading);

}  // namespace formbase
