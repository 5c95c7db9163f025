/*
 * Puts a master form on screen over a fresh demo data folder and lets a test drive it with key
 * events. Opening fills a context with the folder, registry and message receiver, then loads the
 * form, shows it and waits until its window is active, because typing goes to whichever widget has
 * the focus. Lookup requests end in a hook that records them and can change the form in the
 * picker's place.
 */
#include "masters_test_support.h"

#include "formbase/core/lookup_request.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "data/demo_data.h"
#include "formbase/bound_controls.h"
#include "xbase/cursor.h"

namespace mtest {

Popups::Popups(formbase::Registry& registry) : registry_(registry) {
  registry_.setHook<formbase::LookupRunner>([this](const formbase::LookupRequest& r) {
    calls.push_back({r.dispatcher, r.binding});
    if (auto* f = qobject_cast<masters::MasterForm*>(r.form); f && pick) pick(*f);
  });
}
// The hook holds this object's address, so it is emptied before the object goes; the registry must
// outlive it.
Popups::~Popups() { registry_.setHook<formbase::LookupRunner>({}); }

FormFixture::FormFixture(Maker make, app_core::UserIo* io) : io(io ? io : &messages) {
  messages.yes = true;
  data::createDemoDataFolder(folder.str());
  if (make) open(make);
}
FormFixture::~FormFixture() = default;

void FormFixture::open(Maker make) {
  formbase::FormContext c;
  c.dataFolder = folder.str();
  c.programFolder = folder.str();
  c.registry = &registry;
  c.io = io;
  form.reset(make(c));
  loaded = form->load();
  if (!loaded) return;
  form->resize(800, 600);
  form->show();
  QApplication::setActiveWindow(form.get());
  loaded = QTest::qWaitForWindowActive(form.get());
}

QLineEdit* FormFixture::box(const char* binding) const {
  formbase::BoundControl* c = form->fields().control(binding);
  return c ? qobject_cast<QLineEdit*>(c->widget()) : nullptr;
}

std::string FormFixture::field(const char* name) const { return form->mainTable()->get(name).text; }

void FormFixture::type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
void FormFixture::key(int qtKey) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(qtKey)); }

}  // namespace mtest
