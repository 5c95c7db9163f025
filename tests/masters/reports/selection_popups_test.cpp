// The pop-up keys of the master report selections: each box's binding name reaches the
// selection's dispatcher and the case there that opens the picker the box is for; boxes
// without a picker say so without reaching it.
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/form_test_support.h"
#include "formbase/bound_controls.h"
#include "formbase/core/registry.h"
#include "lookups/registrations.h"
#include "support/lookups/registry_with.h"
#include "lookups/dispatch.h"
#include "masters/reports/selzname_selection.h"
#include "masters/reports/selrdmast_selection.h"
#include "masters/reports/seltown_selection.h"
#include "masters_reports_support.h"

namespace {

constexpr const char* kNone = "";  // the box's key reaches no dispatcher

struct Box {
  const char* variable;  // the box's binding name
  const char* picker;    // the picker its dispatcher opens, or kNone
};

struct Selection {
  const char* name;
  std::function<std::unique_ptr<formbase::SelectionForm>(const formbase::FormContext&)> open;
  const char* dispatcher;
  std::vector<Box> boxes;
};

// The picker the dispatcher's case opens for `binding`; "fallback" when no case takes it.
std::string pickerOf(const std::string& dispatcher, const std::string& binding) {
  static const formbase::Registry lookupsOwn = testsupport::registryWith(lookups::registerAll);
  const lookups::Dispatcher* d = lookupsOwn.get<lookups::Dispatcher>(dispatcher);
  if (!d) return "no dispatcher " + dispatcher;
  const lookups::DispatchCase* c = lookups::findCase(*d, binding);
  return c ? c->picker : "fallback";
}

}  // namespace

TEST(SelectionPopups, EachBoxReachesThePickerItIsFor) {
  const mrtest::DemoFolder demo{"mrpop"};
  std::vector<formbase::LookupRequest> requests;
  formbase::Registry registry;
  registry.setHook<formbase::LookupRunner>([&](const formbase::LookupRequest& r) { requests.push_back(r); });
  formbase::FormContext context = demo.context();
  context.registry = &registry;
  auto& log = demo.messages.fromNow();
  const Selection selections[] = {
      {"RDMAST", [](const formbase::FormContext& c) { return masters::openRoadMasterReport(c); }, "poproadr",
       {{"unitb2", "gettwp"}, {"unite2", "gettwp"}, {"roadnameb2", "getroad"}, {"roadnamee2", "getroad"},
        {"routeb2", "getroute"}, {"routee2", "getroute"}, {"loccodb2", "getrdsec"}, {"loccode2", "getrdsec"},
        {"classb2", "getclass"}, {"classe2", "getclass"}, {"typeb2", "gettype"}, {"typee2", "gettype"},
        {"srouteb2", "getsnrte"}, {"sroutee2", "getsnrte"}}},
      {"TOWNSHIP", [](const formbase::FormContext& c) { return masters::openTownshipReport(c); }, "poptown",
       {{"unitb3", "gettwp"}, {"unite3", "gettwp"}}},
      {"LOGNAME", [](const formbase::FormContext& c) { return masters::openConstituentReport(c); }, "znamepop",
       {{"blname", "getzlnam"}, {"elname", "getzlnam"}, {"bsupnam", "getzvend"}, {"esupnam", "getzvend"},
        {"bvend1", "getzvndn"}, {"evend1", "getzvndn"}, {"bemp1", "getzemp"}, {"eemp1", "getzemp"},
        // the dispatcher would take "bemp14" for another caller's employee box
        {"beg", kNone}, {"bzip", kNone}, {"ezip", kNone}, {"bven14", kNone}, {"bemp14", kNone}, {"eemp14", kNone}}},
  };
  for (const Selection& s : selections) {
    auto form = s.open(context);
    ASSERT_TRUE(form) << s.name;
    form->show();
    for (const Box& b : s.boxes) {
      SCOPED_TRACE(std::string(s.name) + " " + b.variable);
      formbase::BoundControl* control = form->fields().control(b.variable);
      ASSERT_NE(control, nullptr);
      QWidget* box = control->widget();
      box->window()->activateWindow();
      QApplication::setActiveWindow(box->window());
      box->setFocus();
      fbtest::pump(5);
      requests.clear();
      log.seen.clear();
      QTest::keyClick(box, Qt::Key_F10);
      fbtest::pump(10);
      if (*b.picker == '\0') {
        EXPECT_TRUE(requests.empty());
        EXPECT_TRUE(log.sawPart("Popup selection is not available for this field"));
        continue;
      }
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0].dispatcher, s.dispatcher);
      EXPECT_EQ(requests[0].binding, b.variable);
      EXPECT_EQ(pickerOf(requests[0].dispatcher, requests[0].binding), b.picker);
    }
  }
}
