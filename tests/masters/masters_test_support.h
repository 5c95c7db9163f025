// Helpers of the master form tests: a demo data folder, a shown form over it, the messages the
// bases show and the dispatcher calls the forms make.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "formbase/core/registry.h"
#include "formbase/form_messages.h"
#include "masters/master_form.h"
#include "support/qt/event_pump.h"
#include "support/temp_folder.h"

class QLineEdit;

namespace mtest {

struct Messages {
  std::vector<QString> seen;
  Messages();
  ~Messages();
  bool saw(const QString& text) const;
};

struct PopupCall {
  std::string dispatcher;
  std::string binding;
};

// Records what the forms over `registry` ask the lookups for, instead of opening a picker, while
// it lives; `pick` runs as the picker's write-back would.
struct Popups {
  std::vector<PopupCall> calls;
  std::function<void(masters::MasterForm&)> pick;
  explicit Popups(formbase::Registry& registry);
  ~Popups();

 private:
  formbase::Registry& registry_;
};

class FormFixture {
 public:
  using Maker = masters::MasterForm* (*)(const formbase::FormContext&);
  explicit FormFixture(Maker make);
  ~FormFixture();
  testsupport::TempFolder folder{"masters"};
  formbase::Registry registry;  // the form's; empty: its pop-up keys say the pop-up is not available
  std::unique_ptr<masters::MasterForm> form;
  void open(Maker make);

  QLineEdit* box(const char* binding) const;
  std::string field(const char* name) const;  // the main table's current record
  static void type(const QString& keys);      // into the focused widget
  static void key(int qtKey);                 // to the focused widget
  bool loaded = false;
};

}  // namespace mtest
