// Helpers of the form-base tests (see form_test_support.h).
#include "support/form_test_support.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "formbase/form_declaration.h"
#include "platform/report/output_hooks.h"
#include "support/fixtures.h"

namespace fbtest {

namespace {

// No test opens a viewer on the files it writes.
class NoViewerEnvironment : public testing::Environment {
 public:
  void SetUp() override { report::hooks::setOpenFileHook([](const QString&) {}); }
};

// Registered during static initialisation, so the hook is in place before the first test runs.
// GoogleTest takes ownership of the environment and deletes it.
const auto* const kEnvironment = testing::AddGlobalTestEnvironment(new NoViewerEnvironment);

formbase::FormSpec roadSpec(const RoadForm::Options& o) {
  using namespace formbase;
  const std::string pick = "Press F10 or RIGHT MOUSE CLICK to select ";
  FormSpec s;
  s.name = "kvroadtest";
  s.caption = "ROADS";
  s.heading = "Road Test File";
  TableSpec t;
  t.alias = "roads";
  t.lockWait = o.lockWait;
  t.readOnly = o.readOnlyTable;
  s.tables = {t};
  s.pages = {"Road Section", "Notes"};
  s.secondPopup = o.secondPopup;
  // roads.recnum is bound twice, the second time on page 2, so a lookup by binding alone does not
  // single out one field.
  s.fields = {
      {"roads.route",    "Route:",               upper().picker(pick)},
      {"roads.roadname", "Road Name:",           text().picker(pick)},
      {"roads.loccode",  "Road Section:",        upper()},
      FieldSpec("roads.twp", "Township:", upper().status("Township")).sameLine(),
      {"roads.sec",      "Section:",             number(o.secMask)},
      {"roads.beglog",   "Beginning Log Point:", number("999.9999")},
      {"roads.indate",   "Inspection Date:",     date()},
      {"roads.paved",    "Paved:",               logical()},
      FieldSpec("roads.recnum", "", readOnly()).column(1),
      FieldSpec("roads.notes", "Notes:", memo()).page(2),
      FieldSpec("roads.recnum", "", readOnly()).page(2),
  };
  return s;
}

}  // namespace

RoadsFolder::RoadsFolder() { testsupport::copyPeerTable("roads", folder.path()); }


// The script goes through a file, which the temporary stream has flushed and closed by the end of
// its statement, before Python starts. The process id in the name keeps test programs running in
// parallel apart. Error output is merged into the result, so a Python traceback shows up in the
// failing comparison.
std::string python(const std::string& script) {
  std::string path = std::filesystem::temp_directory_path() / ("fb_py_" + std::to_string(::getpid()) + ".py");
  std::ofstream(path) << script;
  std::string out;
  if (FILE* p = ::popen(("/usr/bin/python3 " + path + " 2>&1").c_str(), "r")) {
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  std::filesystem::remove(path);
  return out;
}

namespace {
formbase::FormContext contextFor(const std::string& folder, app_core::UserIo* io) {
  formbase::FormContext c;
  c.io = io;
  c.dataFolder = folder;
  c.programFolder = folder;
  return c;
}
}  // namespace

// The base is built before options_, so the spec has to come from the parameter and not from the
// member.
RoadForm::RoadForm(const std::string& folder, Options options)
    : KvFrame(roadSpec(options), contextFor(folder, options.io)), options_(options) {}

QWidget* RoadForm::box(const char* objectName) const { return findChild<QWidget*>(QString::fromLatin1(objectName)); }

// A missing widget and one that is not a line edit both give the marker text, so neither can pass
// for an empty field.
QString RoadForm::shown(const char* objectName) const {
  auto* e = qobject_cast<QLineEdit*>(box(objectName));
  return e ? e->text() : QStringLiteral("<no line edit>");
}

void RoadForm::positioncursor() {
  ++positioned;
  KvFrame::positioncursor();
}

// With baseDispatcher set, nothing is recorded and picker does not run. Otherwise the popup is
// recorded first, so a picker can already find its own call at the end of popups.
void RoadForm::dispatchPopup(const std::string& binding, formbase::PopupKey key) {
  if (options_.baseDispatcher) {
    KvFrame::dispatchPopup(binding, key);
    return;
  }
  popups.emplace_back(binding, key);
  if (picker) picker(binding);
}

bool RoadForm::openBrowse() { return browse ? browse() : KvFrame::openBrowse(); }

// The checks are EXPECT ones because ASSERT cannot be used in a function that returns a value;
// after a failure the form is still returned. A default QSize is invalid (-1 by -1) and leaves the
// form at its own size. The folder must outlive the form, as its files go away with it.
std::unique_ptr<RoadForm> openRoadForm(const RoadsFolder& f, RoadForm::Options o, QSize size) {
  auto form = std::make_unique<RoadForm>(f.dir, o);
  EXPECT_TRUE(form->load());
  if (size.isValid()) form->resize(size);
  form->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  form->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  return form;
}

}  // namespace fbtest
