// Helpers of the master form tests: a demo data folder, a shown form over it and the dispatcher
// calls the forms make.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "formbase/core/registry.h"
#include "masters/master_form.h"
#include "support/qt/event_pump.h"
#include "support/recording_io.h"
#include "support/temp_folder.h"

class QLineEdit;

namespace mtest {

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
  // `io` hears the form's messages (null: the fixture's own `messages`).
  explicit FormFixture(Maker make, app_core::UserIo* io = nullptr);
  ~FormFixture();
  testsupport::TempFolder folder{"masters"};
  testing_io::RecordingIo messages;  // questions answered Yes
  app_core::UserIo* io = nullptr;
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
