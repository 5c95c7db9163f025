// The System Variables form's declaration and its Confirm, Abort and Select Directory.
#include "shell/sysvarf_form.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include "data/catalogue.h"
#include "formbase/bound_controls.h"
#include "formbase/form_io.h"
#include "formbase/path_box.h"
#include "platform/caps_lock.h"
#include "platform/key_stuffing.h"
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

using formbase::BoundControl;
using formbase::FieldSpec;
using formbase::FieldStyle;
using formbase::Place;

const char* const kTitle = "System Variables";
// The owner's address, telephone and fax: they change in the settings as they are confirmed,
// and Abort keeps them for the run.
const char* const kOwnerFields[] = {"cfaddr1", "cfaddr2", "cfphone", "cffax"};
constexpr int kOwnerWidth = 60;

// The working copies the boxes edit, by the variable each box is bound to.
struct Copy {
  const char* variable;
  std::string SysVarValues::*value;
};
const Copy kCopies[] = {{"mcfi1", &SysVarValues::dataLocation}, {"mcfcity", &SysVarValues::city},
                        {"mcfstate", &SysVarValues::state},      {"mcfzip", &SysVarValues::zip},
                        {"mcftwp", &SysVarValues::twp},          {"mcfuser", &SysVarValues::user},
                        {"mlstwonum", &SysVarValues::lastWorkOrder}, {"mlogno", &SysVarValues::lastLog}};

std::string trimmed(const std::string& bytes) { return xbase::rtrim(bytes); }

}  // namespace

SysvarfForm::SysvarfForm(RunContext& run, const formbase::Registry* registry, QWidget* parent)
    : KvForm([&] {
        // The user picker reads the data folder's `zuser` and stores into the form's own copy.
        const formbase::FormContext run_context = run.formContext();
        formbase::FormContext c;
        c.dataFolder = run_context.dataFolder;
        c.company = run_context.company;
        c.curapp = run_context.curapp;
        c.variables = &vars_;
        c.registry = registry;
        return c;
      }(), parent),
      run_(run),
      logic_(run) {
  logic_.controlPath = kControlFile;
  logic_.open();
  declareVariables();
  load();
  if (!logic_.countersOpen()) {
    // Said over the form once it shows, not only by the greyed boxes.
    const std::string why = reportedFailure(kTitle, logic_.countersError());
    QTimer::singleShot(0, this, [this, why] {
      formbase::FormIo(this).message(QString::fromStdString(countersUnavailable(why)), kTitle,
                                     app_core::Icon::Exclamation);
    });
  }
}

formbase::FormSpec SysvarfForm::declaration() {
  using formbase::list;
  using formbase::readOnly;
  using formbase::text;
  using formbase::upper;
  formbase::FormSpec s;
  s.name = "sysvarf";
  s.caption = kTitle;
  s.recordBar = false;
  s.textBoxTest = false;  // every box answers the pop-up key
  s.dispatcher = "kbrfpop";  // only "mcfuser" has a picker: the user's id into the form's copy

  // The owner's boxes go into the settings as they are confirmed.
  auto intoSettings = [this](BoundControl& b) { logic_.setOwnerField(b.spec().binding, toBytes(b.text())); };
  // The counters' boxes are greyed, and say why, while the counters cannot be had.
  auto counterState = [this](const BoundControl&) {
    FieldStyle st;
    st.disabled = !logic_.countersOpen();
    st.tip = st.disabled ? logic_.countersError() : std::string();
    return st;
  };
  const formbase::PathBox dataLocation = formbase::pathBox(
      FieldSpec("mcfi1", "Data Location", text()).width(int(kFolderSettingWidth)), {"selectDirectory", "&Select Directory"},
      formbase::folderChoice("Select Directory").fromBox().withSlash().refusing([](const QString& folder) {
        // never cut a path to fit
        return dataLocationEntry(toBytes(folder)).ok ? std::string() : std::string(kDataLocationRefusal);
      }));
  std::vector<std::string> sorts;
  for (const data::SortOrder& o : data::logBrowseSortOrders()) sorts.push_back(o.label);

  s.fields = {
      FieldSpec("cfcompany", "Program Owner", readOnly()).width(kOwnerWidth),
      FieldSpec("cfaddr1", "Address 1", text()).width(kOwnerWidth).confirm(intoSettings),
      FieldSpec("cfaddr2", "Address 2", text()).width(kOwnerWidth).confirm(intoSettings),
      FieldSpec("cfphone", "Phone", upper()).width(40).confirm(intoSettings),
      FieldSpec("cffax", "Fax", upper()).width(40).confirm(intoSettings),
      // The address behind the about box's web-site button, shown so the user knows where it goes.
      FieldSpec(kWebSiteSetting, "Web Site", readOnly()).width(kOwnerWidth),
      dataLocation.box,
      FieldSpec("mcfcity", "City", text()).width(20),
      FieldSpec("mcfstate", "State", upper()).width(2),
      FieldSpec("mcfzip", "Zip", upper()).width(12),
      FieldSpec("mcftwp", "Twp", upper()).width(3),
      FieldSpec("mcfuser", "User", text()).width(30),
      FieldSpec("mlstwonum", "Last Work Order Number", upper()).width(16).named("znumber.lstwonum").styled(counterState),
      FieldSpec("mlogno", "Last Log Number", upper()).width(10).named("znumber.logno").styled(counterState)
          .validate([](const BoundControl& b) {
            return validLogNumber(toBytes(b.text())) ? std::string() : std::string(kLogNumberRefusal);
          }),
      FieldSpec("windowSize", "Initial  Window Size", list({"Maximized", "Normal"})),
      FieldSpec("capsLock", "Caps Lock On?", list({"Yes", "No"})),
      FieldSpec("mcfmatp", "Material Location", list({"Cost Table File", "KZP Master File"})),
      FieldSpec("mcfeqpp", "Equipment Location", list({"Cost Table File", "Vehicle Master File"})),
      // The kept order is written at once, without waiting for Confirm.
      FieldSpec("msortby", "Browse Sort Order", list(sorts)).named("zlogopt.sortby").confirm([this](BoundControl& b) {
        const std::string why = logic_.setSortOrder(b.text().toStdString());
        if (why.empty()) return;
        formbase::FormIo(this).message(QString::fromStdString(reportedFailure("Browse Sort Order", why)), kTitle,
                                       app_core::Icon::Exclamation);
      }),
  };
  s.widgets = {
      dataLocation.button,
      {"entryDefaults", 1,
       [](QWidget* page) {
         auto* heading = new QLabel("Default Values for Callward Entry:", page);
         QFont bold = heading->font();
         bold.setBold(true);
         heading->setFont(bold);
         return heading;
       },
       "mcfi1"},
  };
  s.buttons = {{"Confirm", "&Confirm", [this] { confirm(); }}, {"Abort", "&Abort", [this] { abort(); }}};
  return s;
}

void SysvarfForm::declareVariables() {
  const Settings& settings = run_.settings;
  const SysVarValues& v = logic_.values;
  auto declare = [this](const char* name, const std::string& bytes) {
    vars_.declare(name, xbase::Value::character(bytes));
  };
  declare("cfcompany", trimmed(settings.text("cfcompany")));
  declare(kWebSiteSetting, trimmed(settings.text(kWebSiteSetting)));
  for (const char* name : kOwnerFields) declare(name, trimmed(settings.text(name)));
  for (const Copy& c : kCopies) declare(c.variable, trimmed(v.*c.value));
  declare("windowSize", v.maximized ? "Maximized" : "Normal");
  declare("capsLock", v.capsLock ? "Yes" : "No");
  declare("mcfmatp", v.matp);
  declare("mcfeqpp", v.eqpp);
  declare("msortby", logic_.sortOrder());
}

std::string SysvarfForm::value(const char* variable) const {
  auto v = vars_.get(variable);
  return v ? trimmed(v->text) : std::string();
}

QWidget* SysvarfForm::control(const QString& name) const {
  if (BoundControl* c = fields().control(name.toStdString())) return c->widget();
  return findChild<QWidget*>(name);  // a box named apart from its variable
}
QPushButton* SysvarfForm::confirmButton() const { return findChild<QPushButton*>("Confirm"); }
QPushButton* SysvarfForm::abortButton() const { return findChild<QPushButton*>("Abort"); }

void SysvarfForm::collect() {
  SysVarValues& v = logic_.values;
  for (const Copy& c : kCopies) v.*c.value = value(c.variable);
  v.maximized = value("windowSize") == "Maximized";
  v.capsLock = value("capsLock") == "Yes";
  auto choice = [this](const char* variable) {
    auto chosen = vars_.get(variable);
    return chosen && !trimmed(chosen->text).empty() ? chosen->text : std::string("   ");
  };
  v.matp = choice("mcfmatp");
  v.eqpp = choice("mcfeqpp");
}

void SysvarfForm::confirm() {
  if (refusing_) return;  // a refusal is still on screen
  if (!fields().storeAll()) return;  // a box refused its value and has the focus
  collect();
  if (const std::string missing = logic_.missingDataFolder();
      !missing.empty() && !formbase::FormIo(this).askYesNo(QString::fromStdString(missingFolderQuestion(missing)),
                                                           kTitle, app_core::Icon::Question, true)) {
    control("mcfi1")->setFocus();
    return;
  }
  const ConfirmOutcome r = logic_.confirm();
  if (!r.refusal.empty()) {
    QWidget* box = control(r.refusal == kLogNumberRefusal ? "znumber.logno" : "mcfi1");
    box->setFocus();
    formbase::FormIo(this).show(QString::fromStdString(r.refusal));  // passing: the next key is the box's
    return;
  }
  for (const std::string& notice : r.notices)
    formbase::FormIo(this).message(QString::fromStdString(notice), kTitle, app_core::Icon::Exclamation);
  if (!r.done) {
    formbase::FormIo(this).message(QString::fromStdString(reportedFailure(kTitle, r.failure)), kTitle,
                                   app_core::Icon::Stop);
    return;  // the form stays open with what was typed
  }
  platform::setCapsLock(logic_.values.capsLock);
  emit confirmed();
  QWidget* window = this->window();
  if (auto* app = Application::instance(); app && app->mainWindow()) window = app->mainWindow();
  closeForm();
  platform::stuffKey(window, QKeySequence("Alt+S"));
}

void SysvarfForm::abort() {
  // What was typed into the owner's boxes stays in force for the run.
  for (const char* name : kOwnerFields)
    if (BoundControl* c = fields().control(name)) c->store();
  closeForm();
}

void SysvarfForm::closeForm() {
  // The sub-window goes with the form.
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

}  // namespace shell
