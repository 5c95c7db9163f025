// What every form on the bases has, whatever its widget class (entry form, dialog, picker,
// browse): the data session (the caller's, or its own), the field panel over that session and
// the run's variables, key preview with F10 as F5 and F11 as F6, the pop-up handler, the access
// keys of its buttons ahead of the menu bar's while it has the keyboard (inside the main window
// too), and its sizing (the `maxk` marker, back to normal size when activated, the re-layout
// object). A form owns one and forwards its events to it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QPushButton>

#include "formbase/field_panel.h"
#include "formbase/core/form_context.h"
#include "formbase/core/lookup_request.h"
#include "formbase/key_preview.h"
#include "platform/widget_user_io.h"

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace xbase {
class DataSession;
}

namespace formbase {

// Hands the request to the lookup runner of the registry in its form context; without one the
// key says "Popup selection is not available for this field".
void runLookup(const LookupRequest& request);

// The caption of the form of this program that holds the table open in a session of its own (a
// dialog working in its caller's tables leaves the naming to its caller); empty: none. The
// program's WidgetUserIos answer UserIo::formHolding with it.
std::string formHoldingTable(const std::string& tablePath);

class Resizable;
class Variables;

class FormCore : public QObject {
  // Not a child of the form: the form drops it first thing in its destructor, so that no key or
  // focus change reaches a form that is half gone.
 public:
  // `keys` sees each key meant for the form before the focused control; true consumes it.
  FormCore(QWidget* form, const FormContext& context, std::function<bool(QKeyEvent*)> keys);
  ~FormCore() override;

  xbase::DataSession& session() { return *session_; }
  bool ownsSession() const { return ownSession_ != nullptr; }
  Variables& variables() { return *variables_; }
  // How the form and its parts speak to the user: the context's io, else a WidgetUserIo over the
  // form.
  app_core::UserIo& io() { return *io_; }
  FieldPanel& fields() { return *fields_; }
  const FieldPanel& fields() const { return *fields_; }
  Resizable* resizable() const { return resizable_; }
  // The form's caption, as a refusal names it ("Close the ZLOG-Callward form first").
  std::string caption() const;

  // The pop-up handler of F5 (F10, a right click) and F6 (F11): the focused box's binding name
  // (a grid's active column) into `popfield1`, what was typed stored first, then `dispatch`.
  // With `textBoxTest` a key outside a text box says "Place cursor in textbox first"; with
  // `boundTest` a key outside every bound control (on a button) says so. False when nothing
  // was dispatched.
  bool popup(PopupKey key, bool textBoxTest, const std::function<void(const std::string&, PopupKey)>& dispatch,
             bool boundTest = false);
  // Runs the named dispatcher over this form's tables and variables (runLookup); then the
  // boxes whose values the picker changed run their confirm rules.
  void runDispatcher(const std::string& dispatcher, const std::string& binding);
  // The box's right click puts F10 into the keyboard buffer: it reaches the form as F5.
  void rightClicked(BoundControl* c);

  // Sizing: the first show opens maximized when the marker says so; with `normalOnActivate`
  // the form goes back to normal size each time it (or its sub-window) is activated.
  void shown(bool normalOnActivate);
  void activationChanged(bool normalOnActivate);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool holdsKeyboard() const;
  QAbstractButton* accessKeyButton(const QKeyEvent& e) const;

  QWidget* form_;
  FormContext context_;
  platform::WidgetUserIo ownIo_;
  app_core::UserIo* io_ = nullptr;
  std::unique_ptr<xbase::DataSession> ownSession_;
  xbase::DataSession* session_ = nullptr;
  Variables* variables_ = nullptr;
  std::unique_ptr<FieldPanel> fields_;
  Resizable* resizable_ = nullptr;
  std::unique_ptr<KeyPreview> keys_;
  bool shownOnce_ = false;
};

}  // namespace formbase
