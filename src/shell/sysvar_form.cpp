// The System Variables form's widgets and key handling.
#include "shell/sysvar_form.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

#include "data/catalogue.h"
#include "formbase/entry_rules.h"
#include "formbase/key_preview.h"
#include "platform/caps_lock.h"
#include "platform/key_stuffing.h"
#include "platform/message_box.h"
#include "platform/message_window.h"
#include "shell/app_info.h"
#include "shell/application.h"
#include "shell/error_log.h"
#include "shell/main_window.h"
#include "shell/paths.h"
#include "shell/plain_words.h"
#include "shell/run_context.h"
#include "shell/text.h"

namespace shell {
namespace {

// The dynamic property under which addBox() and addList() store a control's binding, the same text
// as its object name.
const char* const kBinding = "binding";
const char* const kTitle = "System Variables";

// Trailing blanks come off because a value padded to full width would leave no room to type in a
// box of that length.
QString shown(const std::string& bytes) { return fromBytes(trimRight(bytes)); }

// The entry rule "upper case": every letter typed becomes a capital.
class UpperCase : public QValidator {
 public:
  using QValidator::QValidator;
  // Rewrites the text in place and never refuses it, so a small letter turns into its capital
  // instead of being blocked.
  State validate(QString& input, int&) const override {
    input = QString::fromStdString(formbase::upperText(input.toStdString()));
    return Acceptable;
  }
};

}  // namespace

// Builds the controls from two sources: the owner lines and the web site from the run's settings,
// the rest from the working copy in logic_. That copy comes back through collect() when the user
// confirms.
SysVarForm::SysVarForm(RunContext& run, QWidget* parent) : QWidget(parent), logic_(run) {
  setObjectName("sysvarf");
  setWindowTitle(kTitle);
  logic_.controlPath = kControlFile;
  // Must come before the boxes are made, which are filled from logic_.values and
  // logic_.countersOpen().
  logic_.open();
  const Settings& s = run.settings;

  auto* outer = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  outer->addLayout(grid);
  int row = 0;
  QLineEdit* owner = addBox(grid, row++, "Program Owner", "cfcompany", 0, false);
  owner->setText(shown(s.text("cfcompany")));
  owner->setReadOnly(true);
  owner->setFocusPolicy(Qt::NoFocus);  // skipped by Tab
  // `name` is both the box's binding and the setting it changes; a width of 0 sets no length
  // limit.
  struct Owner {
    const char* label;
    const char* name;
    int width;
    bool upper;
  };
  for (const Owner& o : {Owner{"Address 1", "cfaddr1", 0, false}, Owner{"Address 2", "cfaddr2", 0, false},
                         Owner{"Phone", "cfphone", 40, true}, Owner{"Fax", "cffax", 40, true}}) {
    QLineEdit* box = addBox(grid, row++, o.label, o.name, o.width, o.upper);
    // Filled before textChanged is connected, so showing the stored value does not write it back
    // to the settings with its trailing blanks gone.
    box->setText(shown(s.text(o.name)));
    const std::string name = o.name;
    // These change in the settings as they are typed (Abort keeps them for the run).
    connect(box, &QLineEdit::textChanged, this,
            [this, name](const QString& text) { logic_.setOwnerField(name, toBytes(text)); });
  }
  // The address behind the about box's web-site button, shown so the user knows where it goes.
  QLineEdit* site = addBox(grid, row++, "Web Site", kWebSiteSetting, 0, false);
  site->setText(shown(s.text(kWebSiteSetting)));
  site->setReadOnly(true);
  site->setFocusPolicy(Qt::NoFocus);
  // `row` is not advanced here, since the Select Directory button goes into the third column of
  // the same row.
  dataLocation_ = addBox(grid, row, "Data Location", "mcfi1", int(kFolderSettingWidth), false);
  dataLocation_->setText(shown(logic_.values.dataLocation));
  select_ = new QPushButton("&Select Directory", this);
  select_->setObjectName("selectDirectory");
  grid->addWidget(select_, row++, 2);
  connect(select_, &QPushButton::clicked, this, &SysVarForm::chooseFolder);

  auto* heading = new QLabel("Default Values for Callward Entry:", this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid->addWidget(heading, row++, 0, 1, 3);
  // One box of the working copy; `value` points into logic_.values and is used only to fill the
  // box.
  struct Copy {
    const char* label;
    const char* binding;
    int width;
    bool upper;
    std::string* value;
  };
  SysVarValues& v = logic_.values;
  for (const Copy& c : {Copy{"City", "mcfcity", 20, false, &v.city}, Copy{"State", "mcfstate", 2, true, &v.state},
                        Copy{"Zip", "mcfzip", 12, true, &v.zip}, Copy{"Twp", "mcftwp", 3, true, &v.twp},
                        Copy{"User", "mcfuser", 30, false, &v.user}})
    addBox(grid, row++, c.label, c.binding, c.width, c.upper)->setText(shown(*c.value));
  QLineEdit* wonum = addBox(grid, row++, "Last Work Order Number", "znumber.lstwonum", 16, true);
  lastLog_ = addBox(grid, row++, "Last Log Number", "znumber.logno", 10, true);
  wonum->setText(shown(v.lastWorkOrder));
  lastLog_->setText(shown(v.lastLog));
  // Without the counters the two number boxes stay visible but greyed, with the reason as their
  // tool tip. The rest of the form can still be used.
  if (!logic_.countersOpen()) {
    wonum->setEnabled(false);
    lastLog_->setEnabled(false);
    const QString why = QString::fromStdString(reportedFailure(kTitle, logic_.countersError()));
    wonum->setToolTip(why);
    lastLog_->setToolTip(why);
    // Said over the form once it shows, not only by the greyed boxes.
    QTimer::singleShot(0, this, [this, why] {
      platform::messageBox(this, QString::fromStdString(countersUnavailable(why.toStdString())), kTitle,
                           platform::Icon::Exclamation);
    });
  }

  // Index 0 stands for true in this list and the next; collect() tests for the same index, so the
  // order of the items matters.
  addList(grid, row++, "Initial  Window Size", "windowSize", {"Maximized", "Normal"})
      ->setCurrentIndex(v.maximized ? 0 : 1);
  addList(grid, row++, "Caps Lock On?", "capsLock", {"Yes", "No"})->setCurrentIndex(v.capsLock ? 0 : 1);
  QComboBox* matp = addList(grid, row++, "Material Location", "mcfmatp", {"Cost Table File", "KZP Master File"});
  // findText() gives -1 for a stored value that is not among the items, and the list then shows no
  // choice. collect() turns that into three blanks.
  matp->setCurrentIndex(matp->findText(QString::fromStdString(v.matp)));
  QComboBox* eqpp =
      addList(grid, row++, "Equipment Location", "mcfeqpp", {"Cost Table File", "Vehicle Master File"});
  eqpp->setCurrentIndex(eqpp->findText(QString::fromStdString(v.eqpp)));
  QStringList labels;
  for (const data::SortOrder& o : data::logBrowseSortOrders()) labels << QString::fromStdString(o.label);
  QComboBox* sort = addList(grid, row++, "Browse Sort Order", "zlogopt.sortby", labels);
  // Setting the index from code does not emit activated(), so showing the stored order does not
  // write it again.
  sort->setCurrentIndex(sort->findText(QString::fromStdString(logic_.sortOrder())));
  // The kept order is written at once, without waiting for Confirm.
  connect(sort, &QComboBox::activated, this, [this, sort](int index) {
    if (index < 0) return;
    // An empty answer means the order was kept; otherwise it is the reason to show.
    const std::string why = logic_.setSortOrder(sort->itemText(index).toStdString());
    if (!why.empty())
      platform::messageBox(this, QString::fromStdString(reportedFailure("Browse Sort Order", why)), kTitle,
                           platform::Icon::Exclamation);
  });

  auto* buttons = new QHBoxLayout;
  confirm_ = new QPushButton("&Confirm", this);
  confirm_->setObjectName("Confirm");
  abort_ = new QPushButton("&Abort", this);
  abort_->setObjectName("Abort");
  buttons->addStretch();
  buttons->addWidget(confirm_);
  buttons->addWidget(abort_);
  outer->addLayout(buttons);
  connect(confirm_, &QPushButton::clicked, this, &SysVarForm::confirm);
  connect(abort_, &QPushButton::clicked, this, &SysVarForm::abort);

  // The form sees every key before the focused control; F10 is F5 from now on, everywhere.
  platform::mapF10ToF5();
  // Returning true ends the key's handling here; false lets it go on to the focused control. F5
  // together with CTRL or ALT is not the popup key and passes through.
  keys_ = std::make_unique<formbase::KeyPreview>(this, [this](QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      popup();
      return true;
    }
    // Reached for an access key once eventFilter() has claimed it from the menu bar.
    if (QPushButton* b = accessKeyButton(*e)) {
      b->animateClick();
      return true;
    }
    return false;
  });
  // The form's access keys come before the menu bar's (ALT+A is also Favorites, ALT+S System).
  qApp->installEventFilter(this);
}

// The button whose access key `e` is, or null. Both eventFilter() and the key preview ask here, so
// a key claimed in the first is matched by the same rule in the second. A disabled button gives up
// its key.
QPushButton* SysVarForm::accessKeyButton(const QKeyEvent& e) const {
  // ALT must be the only one of CTRL, ALT and META held: ALT+C finds Confirm, CTRL+ALT+C finds
  // nothing. SHIFT is not looked at.
  if ((e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::AltModifier) return nullptr;
  QWidget* focus = QApplication::focusWidget();
  // The event filter sits on the whole application, so without this test the form would take ALT+A
  // and ALT+S while the user works in another window.
  if (!focus || !isAncestorOf(focus)) return nullptr;
  for (QPushButton* b : {confirm_, abort_, select_})
    if (b && b->isEnabled() && QKeySequence::mnemonic(b->text()) == QKeySequence(Qt::ALT | Qt::Key(e.key())))
      return b;
  return nullptr;
}

SysVarForm::~SysVarForm() {
  // qApp is null when the application object has gone before the form.
  if (qApp) qApp->removeEventFilter(this);
}

// Puts the label in column 0 and the box in column 1. The binding becomes the object name, by
// which control() finds the box again. The label is the box's buddy, so an & in its text would
// make an access key.
QLineEdit* SysVarForm::addBox(QGridLayout* grid, int row, const QString& label, const QString& binding, int width,
                              bool upper) {
  auto* l = new QLabel(label, this);
  auto* box = new QLineEdit(this);
  box->setObjectName(binding);
  box->setProperty(kBinding, binding);
  l->setBuddy(box);
  if (width > 0) {
    box->setMaxLength(width);
    // Two thirds of an M for each character, counted up to 40: with an M of 9 pixels, a width of
    // 30 gives 9 * 30 * 2 / 3 = 180 pixels. Wider fields get no larger minimum, which keeps the
    // form narrow.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance('M') * std::min(width, 40) * 2 / 3);
  }
  if (upper) box->setValidator(new UpperCase(box));
  grid->addWidget(l, row, 0);
  grid->addWidget(box, row, 1);
  return box;
}

QComboBox* SysVarForm::addList(QGridLayout* grid, int row, const QString& label, const QString& binding,
                               const QStringList& items) {
  auto* l = new QLabel(label, this);
  auto* list = new QComboBox(this);
  list->setObjectName(binding);
  list->setProperty(kBinding, binding);
  list->addItems(items);
  l->setBuddy(list);
  grid->addWidget(l, row, 0);
  grid->addWidget(list, row, 1);
  return list;
}

// Searches by object name and returns null when there is none, so a binding has to be unique
// within the form.
QWidget* SysVarForm::control(const QString& binding) const { return findChild<QWidget*>(binding); }

// Copies the controls into logic_.values. The casts are unchecked: each name here must be that of
// a control made in the constructor, of the same kind. The owner lines and the sort order are left
// out because they are passed to logic_ as soon as they change.
void SysVarForm::collect() {
  SysVarValues& v = logic_.values;
  auto text = [this](const char* binding) { return toBytes(static_cast<QLineEdit*>(control(binding))->text()); };
  v.dataLocation = text("mcfi1");
  v.city = text("mcfcity");
  v.state = text("mcfstate");
  v.zip = text("mcfzip");
  v.twp = text("mcftwp");
  v.user = text("mcfuser");
  v.lastWorkOrder = text("znumber.lstwonum");
  v.lastLog = text("znumber.logno");
  auto list = [this](const char* binding) { return static_cast<QComboBox*>(control(binding)); };
  v.maximized = list("windowSize")->currentIndex() == 0;
  v.capsLock = list("capsLock")->currentIndex() == 0;
  // No choice is stored as three blanks, not as an empty text.
  v.matp = list("mcfmatp")->currentIndex() < 0 ? "   " : list("mcfmatp")->currentText().toStdString();
  v.eqpp = list("mcfeqpp")->currentIndex() < 0 ? "   " : list("mcfeqpp")->currentText().toStdString();
}

// Goes from the boxes to logic_ and closes the form only when logic_ reports the work done. A
// refusal, a failure or a No to the folder question leaves it open with the typed text.
void SysVarForm::confirm() {
  if (refusing_) return;  // the Last Log Number refusal is still on screen
  // Must come before the calls on logic_, which take no arguments and know the typed text only
  // through logic_.values.
  collect();
  // Asked before logic_.confirm(), so that No goes back to the box without confirming anything.
  if (const std::string missing = logic_.missingDataFolder(); !missing.empty() &&
      !platform::askYesNo(this, QString::fromStdString(missingFolderQuestion(missing)), kTitle)) {
    dataLocation_->setFocus();
    return;
  }
  const ConfirmOutcome r = logic_.confirm();
  if (!r.refusal.empty()) {
    // The refusal's text decides which box gets the focus: the log number's own text leads to that
    // box, another one to Data Location.
    QLineEdit* box = r.refusal == kLogNumberRefusal ? lastLog_ : dataLocation_;
    box->setFocus();
    platform::showMessage(QString::fromStdString(r.refusal));  // passing: the next key is the box's
    return;
  }
  // Shown before r.done is looked at, so notices are seen even when the confirm then turns out to
  // have failed.
  for (const std::string& notice : r.notices)
    platform::messageBox(this, QString::fromStdString(notice), kTitle, platform::Icon::Exclamation);
  if (!r.done) {
    platform::messageBox(this, QString::fromStdString(reportedFailure(kTitle, r.failure)), kTitle,
                         platform::Icon::Stop);
    return;  // the form stays open with what was typed
  }
  // The keyboard follows the choice only after a successful confirm.
  platform::setCapsLock(logic_.values.capsLock);
  emit confirmed();
  // The target of the key is found while the form is still open: the main window if there is one,
  // otherwise the form's own window.
  QWidget* window = this->window();
  if (auto* app = Application::instance(); app && app->mainWindow()) window = app->mainWindow();
  // Closed before ALT+S is sent. With the focus still in the form, accessKeyButton() would take
  // that key for Select Directory and the menu bar would not get it.
  closeForm();
  platform::stuffKey(window, QKeySequence("Alt+S"));
}

// Does not call collect(), so text in the other boxes is dropped. Owner lines already typed and a
// sort order already chosen are not undone.
void SysVarForm::abort() { closeForm(); }

void SysVarForm::closeForm() {
  // The sub-window goes with the form.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

void SysVarForm::popup() {
  // The log-field dispatcher will open the user picker for "mcfuser"; until the pickers exist
  // every control answers as one without a picker.
  platform::showMessage(kPopupNotAvailable);
}

// Runs from the event loop after the focus has moved. By then the form may be hidden, for example
// because the user left the box by clicking Abort, and nothing is said.
void SysVarForm::refuseLogNumber() {
  if (refusing_ || !isVisible()) return;
  // Held while the focus moves and the message is up, so that a FocusOut in between does not queue
  // another refusal and confirm() does nothing.
  refusing_ = true;
  lastLog_->setFocus();
  platform::showMessage(kLogNumberRefusal);  // passing: the next key is the box's
  refusing_ = false;
}

// Installed on the application, so it sees the events of other windows too; both branches
// therefore check that the event concerns this form.
bool SysVarForm::eventFilter(QObject* watched, QEvent* event) {
  // Qt sends ShortcutOverride before it tries a shortcut. Accepting it makes the key arrive as an
  // ordinary key press, which the key preview turns into a click.
  if (event->type() == QEvent::ShortcutOverride && accessKeyButton(*static_cast<QKeyEvent*>(event))) {
    event->accept();  // the key comes to the form as a key press, not to the menu bar
    return true;
  }
  // The check is put off with a zero timer because the focus change is still under way here;
  // setting the focus back at once would interfere with it. A disabled box is not checked, as the
  // user could not correct it.
  if (watched == lastLog_ && event->type() == QEvent::FocusOut && lastLog_->isEnabled() && !refusing_) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // Leaving the box (Tab, a click elsewhere), not another window taking the focus.
    if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason ||
         reason == Qt::ShortcutFocusReason || reason == Qt::OtherFocusReason) &&
        !validLogNumber(toBytes(lastLog_->text())))
      QTimer::singleShot(0, this, &SysVarForm::refuseLogNumber);
  }
  return QWidget::eventFilter(watched, event);
}

void SysVarForm::chooseFolder() {
  const QString folder = QFileDialog::getExistingDirectory(this, "Select Directory", dataLocation_->text());
  // Empty when the user cancels; the box keeps its text.
  if (folder.isEmpty()) return;
  // The entry ends in one slash: "/srv/data" becomes "/srv/data/", and "/" stays as it is.
  const QString typed = folder.endsWith('/') ? folder : folder + '/';
  if (!dataLocationEntry(toBytes(typed)).ok) {  // never cut a path to fit
    platform::showMessage(kDataLocationRefusal);
    return;
  }
  // Changes only the box; the folder reaches logic_.values with the next collect().
  dataLocation_->setText(typed);
}

// Brings a visible System Variables form to the front instead of opening a second one, whose
// separate working copy could overwrite the first one's values. A hidden form does not count.
void openSysvarf(Application& app) {
  if (MainWindow* w = app.mainWindow())
    for (QMdiSubWindow* sub : w->workspace()->subWindowList())
      if (qobject_cast<SysVarForm*>(sub->widget()) && sub->widget()->isVisible()) {
        w->workspace()->setActiveSubWindow(sub);
        return;
      }
  app.openForm(new SysVarForm(run()));
}

}  // namespace shell
