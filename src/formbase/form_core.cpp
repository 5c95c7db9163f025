// The part every form on the bases shares (see form_core.h).
#include "formbase/form_core.h"

#include <QApplication>
#include <QKeyEvent>
#include <QAbstractButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include <filesystem>

#include "formbase/form_io.h"
#include "formbase/core/registry.h"
#include "formbase/resizable.h"
#include "formbase/roaddet.h"
#include "formbase/core/variables.h"
#include "formbase/window_placement.h"
#include "formbase/window_size.h"
#include "platform/key_stuffing.h"
#include "xbase/codepage.h"
#include "xbase/cursor.h"
#include "xbase/data_session.h"

namespace formbase {
namespace {

// The form widget's property that leads to its core, for formHoldingTable.
constexpr const char* kCoreProperty = "callwardFormCore";

bool sameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

}  // namespace

std::string formHoldingTable(const std::string& tablePath) {
  for (QWidget* w : QApplication::allWidgets()) {
    auto* core = static_cast<FormCore*>(w->property(kCoreProperty).value<void*>());
    if (!core || !core->ownsSession()) continue;
    for (const std::string& alias : core->session().aliases())
      if (xbase::Cursor* c = core->session().find(alias); c && sameFile(c->path(), tablePath))
        return xbase::utf8ToCp1252(core->caption());
  }
  return {};
}

void runLookup(const LookupRequest& request) {
  const Registry* registry = request.context ? request.context->registry : nullptr;
  const LookupRunner* runner = registry ? registry->hook<LookupRunner>() : nullptr;
  if (runner && *runner && !request.dispatcher.empty())
    (*runner)(request);
  else
    FormIo(request.form).show(QStringLiteral("Popup selection is not available for this field"));
}

FormCore::FormCore(QWidget* form, const FormContext& context, std::function<bool(QKeyEvent*)> keys)
    : form_(form), context_(context), ownIo_(form, formHoldingTable), io_(context_.io ? context_.io : &ownIo_) {
  setFormIo(form_, io_);
  if (context_.session) {
    session_ = context_.session;
  } else {
    ownSession_ = std::make_unique<xbase::DataSession>();
    session_ = ownSession_.get();
  }
  variables_ = context_.variables ? context_.variables : &Variables::global();
  fields_ = std::make_unique<FieldPanel>(DataSource{session_, variables_});
  fields_->onRightClick = [this](BoundControl* c) { rightClicked(c); };
  resizable_ = new Resizable(form);
  keys_ = std::make_unique<KeyPreview>(form, std::move(keys));
  // F10 and F11 act as F5 and F6 from the first form on the bases for the rest of the run.
  platform::mapF10ToF5();
  platform::mapF11ToF6();
  watchWindowPlacement();
  qApp->installEventFilter(this);
  form_->setProperty(kCoreProperty, QVariant::fromValue(static_cast<void*>(this)));
}

FormCore::~FormCore() {
  form_->setProperty(kCoreProperty, QVariant());
  if (qApp) qApp->removeEventFilter(this);
  keys_.reset();  // no key reaches a half-destroyed form
  setFormIo(form_, nullptr);
}

bool FormCore::popup(PopupKey key, bool textBoxTest,
                     const std::function<void(const std::string&, PopupKey)>& dispatch, bool boundTest) {
  QWidget* focus = QApplication::focusWidget();
  if (focus && focus != form_ && !form_->isAncestorOf(focus)) focus = nullptr;
  std::string binding;
  if (auto* g = focus ? qobject_cast<RoadDet*>(focus) : nullptr) {
    binding = g->activeBinding();
    key = PopupKey::F5;  // a grid has one lookup per column
  } else {
    BoundControl* c = focus ? fields_->control(focus) : nullptr;
    if ((textBoxTest && (!c || !c->isTextBox())) || (boundTest && !c)) {
      formbase::FormIo(form_).show(QStringLiteral("Place cursor in textbox first"));
      return false;
    }
    if (c && c->spec().entry.noSelection) {
      formbase::FormIo(form_).show(QStringLiteral("Popup selection is not available for this field"));
      return false;
    }
    if (c) {
      if (!c->store()) return false;  // what was typed is refused: keep it and stop
      binding = c->spec().binding;
    } else if (focus) {
      binding = focus->property(kBindingProperty).toString().toStdString();
    }
  }
  popfield1() = binding;
  dispatch(binding, key);
  return true;
}

std::string FormCore::caption() const { return form_->windowTitle().toStdString(); }

void FormCore::runDispatcher(const std::string& dispatcher, const std::string& binding) {
  const FieldPanel::Values before = fields_->values();
  runLookup({dispatcher, binding, form_, &context_, session_, variables_});
  // What the picker wrote goes through the rules of its boxes, as typed and confirmed.
  if (fields_) fields_->confirmPicked(before);
}

void FormCore::rightClicked(BoundControl* c) {
  QWidget* w = c->widget();
  w->setFocus(Qt::MouseFocusReason);
  platform::stuffKey(w, Qt::Key_F10);
}

bool FormCore::holdsKeyboard() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus && (focus == form_ || form_->isAncestorOf(focus))) return true;
  // The form of the main window's active sub-window, while the keyboard is on no other form (on
  // its frame, or nowhere), answers too.
  auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || area->activeSubWindow() != sub || !form_->window()->isActiveWindow()) return false;
  return !focus || focus == sub || !area->isAncestorOf(focus);
}

QAbstractButton* FormCore::accessKeyButton(const QKeyEvent& e) const {
  if ((e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != Qt::AltModifier) return nullptr;
  if (!holdsKeyboard()) return nullptr;
  const QKeySequence pressed(Qt::ALT | Qt::Key(e.key()));
  // Every button of the form, the declared rows and the pages' own alike.
  for (QAbstractButton* b : form_->findChildren<QAbstractButton*>())
    if (b->isEnabled() && b->isVisible() && b->window() == form_->window() && QKeySequence::mnemonic(b->text()) == pressed)
      return b;
  return nullptr;
}

bool FormCore::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
    if (QAbstractButton* b = accessKeyButton(*static_cast<QKeyEvent*>(event))) {
      event->accept();  // the key is the form's, not the menu bar's
      if (event->type() == QEvent::KeyPress) b->animateClick();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

void FormCore::shown(bool normalOnActivate) {
  if (shownOnce_) return;
  shownOnce_ = true;
  if (maximizedByMarker(context_.programFolder)) openMaximized(form_);
  if (normalOnActivate)
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form_->parentWidget()))
      connect(sub, &QMdiSubWindow::aboutToActivate, form_, [this] { backToNormalSize(form_); });
}

void FormCore::activationChanged(bool normalOnActivate) {
  if (normalOnActivate && form_->isWindow() && form_->isActiveWindow()) backToNormalSize(form_);
}

}  // namespace formbase
