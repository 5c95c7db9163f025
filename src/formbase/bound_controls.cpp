// The boxes of declared fields (see bound_controls.h).
#include "formbase/bound_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QFontMetrics>
#include <QLineEdit>
#include <QAbstractScrollArea>
#include <QPlainTextEdit>
#include <QValidator>

#include <utility>

#include "formbase/form_messages.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/error.h"

namespace formbase {

QString screenText(const xbase::TableText& text) {
  return QString::fromStdString(xbase::toUtf8({xbase::rtrim(text.bytes), text.page}));
}

xbase::TableText tableText(const QString& text, xbase::CodePage page) {
  return xbase::fromUtf8(text.normalized(QString::NormalizationForm_C).toStdString(), page);
}

QString unreadableText() { return QStringLiteral("unreadable"); }

QString unreadableTip(const std::string& fault) {
  return QStringLiteral("The table holds no value of this field here: it %1. It is kept as it is unless you type a "
                        "new one.")
      .arg(QString::fromStdString(fault));
}

QString cellText(const xbase::Value& v, const xbase::FieldDef& f, xbase::CodePage page) {
  switch (v.kind) {
    case xbase::ValueKind::Character: return screenText({v.text, page});
    case xbase::ValueKind::Numeric: return QString::fromStdString(formatNumberText(v.number, numberRuleForField(f)));
    case xbase::ValueKind::Date:
    case xbase::ValueKind::DateTime: return QString::fromStdString(formatDateText(v.date));
    case xbase::ValueKind::Logical: return v.logical ? QStringLiteral("Y") : QStringLiteral("N");
    default: return {};
  }
}

std::optional<xbase::Value> cellValue(const QString& typed, const xbase::FieldDef& f, xbase::CodePage page) {
  std::string t = typed.toStdString();
  switch (f.type) {
    case xbase::FieldType::Character:
    case xbase::FieldType::Memo: return xbase::Value::character(tableText(typed, page).bytes);
    case xbase::FieldType::Date: {
      auto d = parseDateText(t);
      if (!d) return std::nullopt;
      return xbase::Value::ofDate(*d);
    }
    case xbase::FieldType::Logical:
      return xbase::Value::boolean(!t.empty() && std::string("YyTt").find(t[0]) != std::string::npos);
    default: {
      auto n = parseNumberText(t, numberRuleForField(f));
      if (!n) return std::nullopt;
      return xbase::Value::numeric(*n);
    }
  }
}

std::string cellRefusal(const QString& typed, const xbase::FieldDef& f, xbase::CodePage page, const std::string& heading) {
  const QString text = typed.normalized(QString::NormalizationForm_C);
  const std::string utf8 = text.toStdString();
  switch (f.type) {
    case xbase::FieldType::Character:
    case xbase::FieldType::Memo: {
      const bool oneLine = f.type == xbase::FieldType::Character;
      if (std::string what = unstorableText(utf8, page, oneLine); !what.empty()) return heading + " cannot hold " + what;
      if (oneLine && tableText(text, page).bytes.size() > f.length)
        return heading + " holds " + std::to_string(f.length) + " characters";
      return {};
    }
    case xbase::FieldType::Date:
      return parseDateText(utf8) ? std::string() : heading + " takes a date as MM/DD/YYYY";
    case xbase::FieldType::Logical: return {};
    default: {
      const NumberRule rule = numberRuleForField(f);
      if (numberTextAcceptable(utf8, rule)) return {};
      return heading + (rule.decimals > 0 ? " takes a number " : " takes a whole number ") + numberRangeText(rule);
    }
  }
}

namespace {

// Calls back when the watched widget gains the focus, and when the user moves the focus away
// from it (Tab, a click, a shortcut; not another window or a pop-up taking it for a while).
class FocusWatcher : public QObject {
 public:
  FocusWatcher(QWidget* w, std::function<void()> in, std::function<void()> out)
      : QObject(w), in_(std::move(in)), out_(std::move(out)) {
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::FocusIn && in_) in_();
    if (e->type() == QEvent::FocusOut && out_) {
      const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
      if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason && r != Qt::MenuBarFocusReason) out_();
    }
    return false;
  }

 private:
  std::function<void()> in_, out_;
};

// Calls back with each key pressed in the watched widget, before the widget takes it.
class KeyWatcher : public QObject {
 public:
  KeyWatcher(QWidget* w, std::function<void(QKeyEvent*)> key) : QObject(w), key_(std::move(key)) {
    w->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) key_(static_cast<QKeyEvent*>(e));
    return false;
  }

 private:
  std::function<void(QKeyEvent*)> key_;
};

// Checks every edit of a one-line box before the box takes it. `check` returns empty to take the
// edit (it may change the text: upper case) or why not; a refused edit is not taken, and the
// box tells the user why through inputRejected.
class BoxValidator : public QValidator {
 public:
  using Check = std::function<std::string(QString& input)>;
  BoxValidator(Check check, QObject* parent) : QValidator(parent), check_(std::move(check)) {}
  State validate(QString& input, int& pos) const override {
    QString out = input.normalized(QString::NormalizationForm_C);  // "e" + accent is "é"
    std::string why = check_(out);
    if (!why.empty()) {
      refusal_ = std::move(why);
      return Invalid;
    }
    refusal_.clear();
    if (out != input) {
      pos = std::clamp(static_cast<int>(pos + out.size() - input.size()), 0, static_cast<int>(out.size()));
      input = out;
    }
    return Acceptable;
  }
  // Why the last edit was refused; empty after one that was taken.
  const std::string& refusal() const { return refusal_; }

 private:
  Check check_;
  mutable std::string refusal_;
};

// The mask's check; the refusal names what the mask takes.
BoxValidator::Check maskCheck(std::string mask, std::function<std::string()> refusal) {
  return [mask = std::move(mask), refusal = std::move(refusal)](QString& input) {
    auto fitted = conformToMask(mask, input.toStdString());
    if (!fitted) return refusal();
    input = QString::fromStdString(*fitted);
    return std::string();
  };
}

// Room for `chars` capitals or digits (a full counter, a State code), the cursor and the frame.
int charsWide(const QWidget* w, int chars) {
  QFontMetrics fm(w->font());
  const int widest = std::max(fm.horizontalAdvance(QLatin1Char('0')), fm.horizontalAdvance(QLatin1Char('X')));
  return widest * chars + fm.averageCharWidth() + 12;
}

// --- a single-line text box: text, upper case, masks, numbers and dates ---
class TextBox : public BoundControl {
 public:
  TextBox(const FieldSpec& spec, EntryKind kind, const DataSource& source, QWidget* parent)
      : BoundControl(spec, kind, source), edit_(new QLineEdit(parent)) {
    const xbase::FieldDef* f = field();
    auto var = readValue();
    int chars = spec.widthChars;
    switch (kind_) {
      case EntryKind::Mask: {
        validator_ = new BoxValidator(
            [this, fits = maskCheck(spec.entry.mask, [this] { return fullRefusal(); })](QString& in) {
              std::string why = fits(in);
              return why.empty() ? unstorable(in) : why;
            },
            edit_);
        edit_->setMaxLength(static_cast<int>(spec.entry.mask.size()));
        if (chars == 0) chars = static_cast<int>(spec.entry.mask.size());
        // A digit mask over a number ("99999" on an N field): the number shown as its digits,
        // what is typed stored as a number.
        maskedNumber_ = effectiveKind(Entry{}, f, var) == EntryKind::Number;
        if (maskedNumber_) {
          auto rule = numberRuleFromMask(spec.entry.mask);
          rule_ = rule ? *rule : f ? numberRuleForField(*f) : NumberRule{static_cast<int>(spec.entry.mask.size()), 0, false};
        }
        break;
      }
      case EntryKind::Number: {
        auto rule = numberRuleFromMask(spec.entry.mask);
        if (rule) rule_ = *rule;
        else if (f) rule_ = numberRuleForField(*f);
        else rule_ = NumberRule{spec.widthChars > 0 ? spec.widthChars : 10, 0, false};
        // A digit the box cannot hold is not taken, with a word, rather than dropped at Save.
        validator_ = new BoxValidator(
            [this](QString& in) { return numberTextAcceptable(in.toStdString(), rule_) ? std::string() : fullRefusal(); },
            edit_);
        edit_->setAlignment(Qt::AlignRight);
        if (chars == 0)
          chars = spec.entry.mask.empty() ? rule_.intDigits + (rule_.decimals ? rule_.decimals + 1 : 0)
                                          : static_cast<int>(spec.entry.mask.size());
        break;
      }
      case EntryKind::Date:
        validator_ = new BoxValidator(maskCheck(std::string(kDateMask), [this] { return fullRefusal(); }), edit_);
        edit_->setMaxLength(static_cast<int>(kDateMask.size()));
        if (chars == 0) chars = static_cast<int>(kDateMask.size());
        break;
      default:  // text, upper case
        validator_ = new BoxValidator(
            [this](QString& in) {
              if (kind_ == EntryKind::Upper) in = QString::fromStdString(upperText(in.toStdString()));
              return unstorable(in);
            },
            edit_);
        break;
    }
    edit_->setValidator(validator_);
    keep(validator_);  // its checks read this control: it goes with it
    // An edit the box does not take (a refused character, a digit past the mask, text past the
    // field's width, a paste cut to fit) is said, never dropped unseen.
    keep(QObject::connect(edit_, &QLineEdit::inputRejected, edit_, [this] {
      if (!editable_ || loading_) return;  // a stored value the rule would refuse is shown as it is
      std::string why = validator_->refusal();
      if (why.empty()) why = fullRefusal();
      showTransient(QString::fromStdString(why));
      rejectedEdit_ = true;  // for this edit only: a refused keystroke edits nothing
      QTimer::singleShot(0, guard(), [this] { rejectedEdit_ = false; });
    }));
    if (kind_ == EntryKind::Text || kind_ == EntryKind::Upper) {
      int width = f ? (f->type == xbase::FieldType::Character ? f->length : 0) : 0;
      if (!f && var && var->kind == xbase::ValueKind::Character) width = static_cast<int>(var->text.size());
      if (spec.widthChars > 0 && !f) width = spec.widthChars;
      varWidth_ = width;
      if (spec.entry.typedChars > 0) width = typedMax_ = spec.entry.typedChars;
      if (width > 0) edit_->setMaxLength(width);
      if (chars == 0) chars = width > 0 ? width : 20;
    }
    // Sized to the field: a two-letter State is not as wide as a folder path; only wide boxes
    // take the room a larger window gives.
    chars = std::min(chars, 60);
    edit_->setMinimumWidth(charsWide(edit_, chars));
    if (chars < 30) edit_->setMaximumWidth(charsWide(edit_, chars));
    // Enter confirms the box: its check first, as on leaving, so a refused value is not stored.
    keep(QObject::connect(edit_, &QLineEdit::returnPressed, edit_, [this] {
      if (editable_ && !storing_) accept();
    }));
    // What is typed into a box showing an unreadable value replaces it whole.
    keep(new KeyWatcher(edit_, [this](QKeyEvent* e) {
      const bool typing = !e->text().isEmpty() || e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete;
      if (typing && editable_ && showsUnreadable() && edit_->text() == unreadableText()) edit_->clear();
    }));
    // Typing the box full moves on to the next field without Enter, so that what is typed past
    // the last position goes to the next box instead of being dropped. A paste cut to fit stays,
    // with its notice, where the user can see what was taken.
    keep(QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this] {
      if (std::exchange(rejectedEdit_, false)) return;
      const int max = edit_->maxLength();
      if (!editable_ || max <= 0 || max >= kUnlimited || edit_->hasSelectedText()) return;
      if (edit_->text().size() < max || edit_->cursorPosition() < max) return;
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QCoreApplication::sendEvent(edit_, &tab);
    }));
  }

  QWidget* widget() const override { return edit_; }
  bool isTextBox() const override { return true; }

  void load() override {
    auto v = readValue();
    QString shown;
    const std::string fault = checkReadable();
    if (!fault.empty()) {
      shown = unreadableText();
    } else if (v) {
      switch (kind_) {
        case EntryKind::Number: shown = QString::fromStdString(formatNumberText(v->number, rule_)); break;
        case EntryKind::Date: shown = QString::fromStdString(formatDateText(v->date)); break;
        default:
          if (maskedNumber_ && v->kind == xbase::ValueKind::Numeric)
            shown = QString::fromStdString(formatNumberText(v->number, rule_));
          else
            shown = v->kind == xbase::ValueKind::Character ? screenText({v->text, codePage()}) : QString();
      }
    }
    QFont font = edit_->font();
    font.setItalic(!fault.empty());
    edit_->setFont(font);
    if (typedMax_ > 0) edit_->setMaxLength(std::max(typedMax_, static_cast<int>(shown.size())));
    loading_ = true;
    edit_->setText(shown);
    loading_ = false;
    edit_->setCursorPosition(0);
    loaded_ = shown;
  }

  bool dirty() const override { return edit_->text() != loaded_; }
  QString text() const override { return edit_->text(); }

 protected:
  std::string entryRefusal() const override {
    if (!dirty()) return {};
    const std::string typed = edit_->text().toStdString();
    if (kind_ == EntryKind::Number) return numberTextAcceptable(typed, rule_) ? std::string() : fullRefusal();
    if (kind_ == EntryKind::Date) return {};  // parse() says what a date takes
    return unstorable(edit_->text());
  }

  bool write() override {
    storing_ = true;
    std::optional<xbase::Value> v = parse();
    bool ok = v && writeValue(*v);
    if (ok) load();
    storing_ = false;
    return ok;
  }

  void applyEditable(bool on) override { edit_->setReadOnly(!on); }

 private:
  static constexpr int kUnlimited = 32767;  // QLineEdit's maxLength when none is set

  std::optional<xbase::Value> parse() {
    std::string typed = edit_->text().toStdString();
    if (kind_ == EntryKind::Number || maskedNumber_) {
      auto n = parseNumberText(typed, rule_);
      if (!n) {
        messageBox(edit_, QString::fromStdString(fullRefusal()), QStringLiteral(" "), MessageIcon::Exclamation);
        return std::nullopt;
      }
      return xbase::Value::numeric(*n);
    }
    if (kind_ == EntryKind::Date) {
      auto d = parseDateText(typed);
      if (!d) {
        messageBox(edit_, QStringLiteral("Please enter a valid date (MM/DD/YYYY)."), QStringLiteral(" "),
                   MessageIcon::Exclamation);
        return std::nullopt;
      }
      return xbase::Value::ofDate(*d);
    }
    QString shown = edit_->text();
    // The literals that follow what was typed are the mask's too: "555-999" is kept "555-999-".
    if (kind_ == EntryKind::Mask)
      shown = QString::fromStdString(withFollowingLiterals(spec_.entry.mask, shown.toStdString()));
    std::string bytes = tableText(shown, codePage()).bytes;
    if (!binding_.isField() && varWidth_ > 0) bytes = xbase::padRight(bytes, static_cast<size_t>(varWidth_));
    return xbase::Value::character(std::move(bytes));
  }

  // What a one-line box of this table cannot hold in `text`, said; empty when it holds all.
  std::string unstorable(const QString& text) const {
    const std::string what = unstorableText(text.toStdString(), codePage(), true);
    return what.empty() ? what : caption() + " cannot hold " + what;
  }
  // What the box takes, said when an edit goes past it.
  std::string fullRefusal() const {
    switch (kind_) {
      case EntryKind::Number:
        return caption() + (rule_.decimals > 0 ? " takes a number " : " takes a whole number ") + numberRangeText(rule_);
      case EntryKind::Mask: return caption() + " takes " + spec_.entry.mask;
      case EntryKind::Date: return caption() + " takes a date as MM/DD/YYYY";
      default: return caption() + " holds " + std::to_string(edit_->maxLength()) + " characters - the rest was not taken";
    }
  }

  QLineEdit* edit_;
  BoxValidator* validator_ = nullptr;
  bool loading_ = false;
  bool rejectedEdit_ = false;  // the edit under way was cut or refused
  NumberRule rule_;
  int varWidth_ = 0;
  int typedMax_ = 0;  // the declared typing limit; a longer loaded value widens it
  bool maskedNumber_ = false;
  QString loaded_;
  bool storing_ = false;
};

// --- a multi-line memo box; line breaks are kept as CR LF in the table ---
class MemoBox : public BoundControl {
 public:
  MemoBox(const FieldSpec& spec, const DataSource& source, QWidget* parent)
      : BoundControl(spec, EntryKind::Memo, source), edit_(new QPlainTextEdit(parent)) {
    edit_->setTabChangesFocus(true);
    edit_->setMinimumWidth(charsWide(edit_, spec.widthChars > 0 ? std::min(spec.widthChars, 60) : 40));
    const int lineSpacing = QFontMetrics(edit_->font()).lineSpacing();
    if (spec.entry.lines > 0) edit_->setFixedHeight(lineSpacing * spec.entry.lines + 12);
    else edit_->setMinimumHeight(lineSpacing * 3 + 12);
  }
  QWidget* widget() const override { return edit_; }

  void load() override {
    auto v = readValue();
    QString shown;
    if (v && v->kind == xbase::ValueKind::Character) {
      shown = QString::fromStdString(xbase::toUtf8({v->text, codePage()}));
      shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      shown.replace(QChar('\r'), QChar('\n'));
    }
    edit_->setPlainText(shown);
    loaded_ = shown;
  }
  bool dirty() const override { return edit_->toPlainText() != loaded_; }
  QString text() const override { return edit_->toPlainText(); }

 protected:
  std::string entryRefusal() const override {
    if (!dirty()) return {};
    const std::string what =
        unstorableText(edit_->toPlainText().normalized(QString::NormalizationForm_C).toStdString(), codePage(), false);
    return what.empty() ? what : caption() + " cannot hold " + what;
  }

  bool write() override {
    QString text = edit_->toPlainText().normalized(QString::NormalizationForm_C);
    text.replace(QChar('\n'), QStringLiteral("\r\n"));
    if (!writeValue(xbase::Value::character(tableText(text, codePage()).bytes))) return false;
    loaded_ = edit_->toPlainText();
    return true;
  }

  void applyEditable(bool on) override { edit_->setReadOnly(!on); }

 private:
  QPlainTextEdit* edit_;
  QString loaded_;
};

// --- a check box for a logical field ---
class CheckBox : public BoundControl {
 public:
  CheckBox(const FieldSpec& spec, const DataSource& source, QWidget* parent)
      : BoundControl(spec, EntryKind::Logical, source), box_(new QCheckBox(parent)) {
    keep(QObject::connect(box_, &QCheckBox::clicked, box_, [this] {
      if (editable_) store();
    }));
  }
  QWidget* widget() const override { return box_; }
  void load() override {
    auto v = readValue();
    loaded_ = v && v->kind == xbase::ValueKind::Logical && v->logical;
    const bool unreadable = !checkReadable().empty();
    box_->setTristate(unreadable);  // neither ticked nor clear until the user chooses
    box_->setCheckState(unreadable ? Qt::PartiallyChecked : loaded_ ? Qt::Checked : Qt::Unchecked);
  }
  bool dirty() const override {
    if (showsUnreadable()) return box_->checkState() != Qt::PartiallyChecked;
    return box_->isChecked() != loaded_;
  }

 protected:
  bool write() override {
    if (!writeValue(xbase::Value::boolean(box_->isChecked()))) {
      load();
      return false;
    }
    load();
    return true;
  }

  void applyEditable(bool on) override { box_->setEnabled(on); }

 private:
  QCheckBox* box_;
  bool loaded_ = false;
};

// --- a drop-down list of fixed values for a text field ---
class ListBox : public BoundControl {
 public:
  ListBox(const FieldSpec& spec, const DataSource& source, QWidget* parent)
      : BoundControl(spec, EntryKind::List, source), box_(new QComboBox(parent)) {
    for (const auto& item : spec.entry.items) box_->addItem(QString::fromStdString(xbase::cp1252ToUtf8(item)));
    keep(QObject::connect(box_, &QComboBox::activated, box_, [this] {
      if (editable_) store();
    }));
  }
  QWidget* widget() const override { return box_; }
  void load() override {
    auto v = readValue();
    int found = -1;
    if (v && v->kind == xbase::ValueKind::Character) {
      for (size_t i = 0; i < spec_.entry.items.size(); ++i)
        if (xbase::textEquals(spec_.entry.items[i], v->text)) {
          found = static_cast<int>(i);
          break;
        }
    }
    box_->setCurrentIndex(found);
    loaded_ = found;
  }
  bool dirty() const override { return box_->currentIndex() != loaded_; }
  QString text() const override { return box_->currentText(); }

 protected:
  bool write() override {
    if (box_->currentIndex() < 0) return true;
    const std::string& item = spec_.entry.items[static_cast<size_t>(box_->currentIndex())];
    if (!writeValue(xbase::Value::character(item))) {
      box_->setCurrentIndex(loaded_);
      return false;
    }
    loaded_ = box_->currentIndex();
    return true;
  }

  void applyEditable(bool on) override { box_->setEnabled(on); }

 private:
  QComboBox* box_;
  int loaded_ = -1;
};

}  // namespace

QValidator* maskValidator(std::string mask, QObject* parent) {
  return new BoxValidator(maskCheck(mask, [mask] { return "The cell takes " + mask; }), parent);
}

BoundControl::BoundControl(FieldSpec spec, EntryKind kind, DataSource source)
    : spec_(std::move(spec)), binding_(Binding::parse(spec_.binding)), kind_(kind), source_(source) {
  guard_ = new QObject;
  keep(guard_);
}

BoundControl::~BoundControl() {
  for (auto& c : connections_) QObject::disconnect(c);
  for (auto& h : helpers_) delete h.data();
}

std::string BoundControl::caption() const {
  std::string c = caption_.empty() ? spec_.label : caption_;
  while (!c.empty() && (c.back() == ':' || c.back() == ' ')) c.pop_back();
  while (!c.empty() && c.front() == ' ') c.erase(0, 1);
  return c.empty() ? xbase::upperBytes(binding_.name) : c;
}

QString BoundControl::refusal() const {
  // The box's own rules first (what it cannot hold), then the field's check (table bytes).
  const std::string own = entryRefusal();
  if (!own.empty()) return QString::fromStdString(own);
  if (spec_.hooks.valid) return QString::fromStdString(xbase::cp1252ToUtf8(spec_.hooks.valid(*this)));
  return {};
}

std::string BoundControl::checkReadable() {
  fault_ = source_.unreadable(binding_);
  if (!fault_.empty()) widget()->setToolTip(unreadableTip(fault_));
  else if (style_.tip.empty()) widget()->setToolTip({});
  return fault_;
}

bool BoundControl::store() {
  if (!dirty()) return true;
  if (const std::string why = entryRefusal(); !why.empty()) {
    refuse(QString::fromStdString(why));
    return false;
  }
  if (!write()) return false;
  if (spec_.hooks.onConfirm) spec_.hooks.onConfirm(*this);
  return true;
}

bool BoundControl::accept() {
  if (showsUnreadable() && !dirty()) return true;  // kept as it is: nothing typed to judge
  if (const QString why = refusal(); !why.isEmpty()) {
    refuse(why);
    return false;
  }
  return store();
}

void BoundControl::picked() {
  load();
  if (spec_.hooks.onConfirm) spec_.hooks.onConfirm(*this);
}

void BoundControl::entered() {
  if (spec_.hooks.onFocus && !refusing_) spec_.hooks.onFocus(*this);
}

void BoundControl::left() {
  if (!editable_ || refusing_) return;
  // An unreadable value left as it is stays as it is: nothing was typed to judge.
  if (showsUnreadable() && !dirty()) return;
  if (const QString why = refusal(); !why.isEmpty()) {
    // The focus is on its way elsewhere: take it back once it has arrived.
    refusing_ = true;
    QTimer::singleShot(0, guard_, [this, why] {
      refusing_ = false;
      refuse(why);
    });
    return;
  }
  if (!store()) {
    // Told already (a date or number the box cannot read): the box takes the focus back too.
    refusing_ = true;
    QTimer::singleShot(0, guard_, [this] {
      takeFocus();
      refusing_ = false;
    });
    return;
  }
  if (spec_.hooks.onLeave) spec_.hooks.onLeave(*this);
}

bool BoundControl::leaveNow() {
  if (!editable_) return true;
  if (!accept()) return false;
  if (spec_.hooks.onLeave) spec_.hooks.onLeave(*this);
  return true;
}

void BoundControl::takeFocus() {
  QWidget* w = widget();
  // A box on a page that is not shown: bring its page forward first.
  for (QWidget* child = w, *p = w->parentWidget(); p; child = p, p = p->parentWidget())
    if (auto* stack = qobject_cast<QStackedWidget*>(p)) stack->setCurrentWidget(child);
  w->setFocus(Qt::OtherFocusReason);
}

void BoundControl::refuse(const QString& why) {
  refusing_ = true;
  takeFocus();
  // Refusals pass in the message window: the box keeps the keyboard, so the next key corrects it.
  showTransient(why);
  refusing_ = false;
}

void BoundControl::setEditable(bool on) {
  modeOn_ = on;
  const bool off = spec_.entry.disabled || style_.disabled || (spec_.editModeOnly && !on);
  editable_ = on && !off && !spec_.entry.readOnly && !style_.readOnly;
  QWidget* w = widget();
  w->setEnabled(!off);
  if (!off) applyEditable(editable_);
  // A box that cannot be typed into looks so; a style's colour goes on a box that can.
  if (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)) {
    QPalette pal = QApplication::palette(w);
    if (!style_.colour.empty() && (editable_ || style_.colourInViewMode))
      pal.setColor(QPalette::Base, QColor(QString::fromStdString(style_.colour)));
    else if (!editable_)
      pal.setColor(QPalette::Base, pal.color(QPalette::Window));
    w->setPalette(pal);
  }
}

void BoundControl::restyle() {
  if (!spec_.hooks.style) return;
  style_ = spec_.hooks.style(*this);
  if (auto* l = qobject_cast<QLabel*>(label_.data())) {
    if (labelText_.isEmpty()) labelText_ = l->text();
    l->setText(labelText_ + QString::fromStdString(style_.captionMark));
  }
  widget()->setToolTip(QString::fromStdString(style_.tip));
  setEditable(modeOn_);
}

bool BoundControl::writeValue(const xbase::Value& v) {
  try {
    source_.write(binding_, v);
    return true;
  } catch (const xbase::XbaseError& e) {
    messageBox(widget(), engineErrorText(e), QStringLiteral(" "), MessageIcon::Exclamation);
    return false;
  }
}

EntryKind effectiveKind(const Entry& entry, const xbase::FieldDef* field, const std::optional<xbase::Value>& var) {
  if (entry.kind != EntryKind::Text) return entry.kind;
  if (field) {
    switch (field->type) {
      case xbase::FieldType::Numeric:
      case xbase::FieldType::Float:
      case xbase::FieldType::Integer:
      case xbase::FieldType::Currency:
      case xbase::FieldType::Double: return EntryKind::Number;
      case xbase::FieldType::Date: return EntryKind::Date;
      case xbase::FieldType::Logical: return EntryKind::Logical;
      case xbase::FieldType::Memo: return EntryKind::Memo;
      default: return EntryKind::Text;
    }
  }
  if (var) {
    switch (var->kind) {
      case xbase::ValueKind::Numeric: return EntryKind::Number;
      case xbase::ValueKind::Date: return EntryKind::Date;
      case xbase::ValueKind::Logical: return EntryKind::Logical;
      default: break;
    }
  }
  return EntryKind::Text;
}

std::unique_ptr<BoundControl> makeControl(const FieldSpec& spec, const DataSource& source, QWidget* parent,
                                          const QString& objectName) {
  Binding b = Binding::parse(spec.binding);
  EntryKind kind = effectiveKind(spec.entry, source.field(b), b.isField() ? std::nullopt : source.read(b));
  std::unique_ptr<BoundControl> c;
  switch (kind) {
    case EntryKind::Memo: c = std::make_unique<MemoBox>(spec, source, parent); break;
    case EntryKind::Logical: c = std::make_unique<CheckBox>(spec, source, parent); break;
    case EntryKind::List: c = std::make_unique<ListBox>(spec, source, parent); break;
    default: c = std::make_unique<TextBox>(spec, kind, source, parent); break;
  }
  QWidget* w = c->widget();
  w->setObjectName(objectName);
  w->setProperty(kBindingProperty, QString::fromStdString(spec.binding));
  QString hint = QString::fromStdString(spec.entry.hint);
  if (!hint.isEmpty()) w->setStatusTip(hint);
  BoundControl* raw = c.get();
  // The window's status bar shows the text while the box has the focus (status_line.h).
  c->keep(new FocusWatcher(w, [raw] { raw->entered(); }, [raw] { raw->left(); }));
  if (!spec.entry.rightClick) {
    // A right click on a box without a picker does nothing: no toolkit edit menu, and not the
    // menu of the page around it either.
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    for (QLineEdit* inner : w->findChildren<QLineEdit*>()) inner->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  if (spec.entry.disabled) w->setEnabled(false);
  if (spec.entry.readOnly || spec.entry.disabled) w->setFocusPolicy(spec.entry.disabled ? Qt::NoFocus : Qt::ClickFocus);
  c->setEditable(false);
  return c;
}

}  // namespace formbase
