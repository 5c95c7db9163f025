// Forms that name their dispatchers: F5 and F6 (F11) each reach their own on the entry base,
// and a report selection's range box reaches its dispatcher without the view-mode gate, the
// pick stored into the range variable and shown in the box.
#include <memory>

#include <QLineEdit>
#include <gtest/gtest.h>

#include "formbase/bound_controls.h"
#include "formbase/kvform.h"
#include "formbase/record_bar.h"
#include "formbase/rptform.h"
#include "support/lookup_fixture.h"
#include "lookups/ui/form_lookups.h"
#include "support/window_script.h"
#include "xbase/cursor.h"

namespace {

using lkt::S;
using lkui::press;

// A road report selection with From/To boxes bound to range variables of the fixture.
formbase::DialogSpec roadRange(const std::vector<const char*>& variables) {
  formbase::DialogSpec s;
  s.name = "selroads";
  for (const char* v : variables) {
    s.fields.push_back(formbase::FieldSpec(v, v, formbase::upper()).width(32));
    s.variables.push_back({v, xbase::Value::character(std::string(32, ' '))});
  }
  s.dispatcher = "kbrfpop";
  return s;
}

formbase::FormContext contextOf(lkt::LookupFixture& data, app_core::UserIo* io) {
  formbase::FormContext c;
  c.io = io;
  c.dataFolder = data.folder.str();
  c.variables = &data.vars;
  c.registry = &data.registry;
  return c;
}

TEST(NamedDispatchers, F5AndF6OfTheRoadMasterClassBoxReachPoproadAndPoproad2) {
  lkt::LookupFixture data;
  lkui::addFormLookups(data.registry);  // the lookup runner joins the lookups' own
  testing_io::RecordingIo messages;
  lkui::WindowScript script;
  data.table("rdclass", {{{{"class", S("COLLECTOR")}}}, {{{"class", S("ARTERIAL")}}}});
  data.table("rdmast", {{{{"roadname", S("ZED ROAD")}, {"class", S("LOCAL")}}}});
  formbase::FormSpec s;
  s.name = "roadclass";
  formbase::TableSpec t;
  t.alias = "rdmast";
  s.tables = {t};
  s.fields = {formbase::FieldSpec("rdmast.class", "Class:", formbase::upper()).width(20)};
  s.dispatcher = "poproad";
  s.dispatcher2 = "poproad2";
  formbase::FormContext c;
  c.dataFolder = data.folder.str();
  c.registry = &data.registry;
  c.io = &messages;
  formbase::KvForm form(s, c);
  ASSERT_TRUE(form.load());
  form.show();
  form.bar()->cmdEdit->click();
  QWidget* box = form.fields().control("rdmast.class")->widget();

  script.actions.push_back(lkui::doubleClickRow("ARTERIAL"));
  press(box, Qt::Key_F5);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"getclass"}));
  EXPECT_EQ(form.fields().control("rdmast.class")->text().trimmed(), "ARTERIAL");

  press(box, Qt::Key_F11);  // the project code picker, whose table this folder lacks
  EXPECT_EQ(script.shown.size(), 1u);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].text, "rm3code File not found");
  EXPECT_EQ(formbase::popfield1(), "rdmast.class");
}

TEST(NamedDispatchers, ARangeBoxOfAReportSelectionStoresThePickIntoItsVariable) {
  lkt::LookupFixture data;
  lkui::addFormLookups(data.registry);  // the lookup runner joins the lookups' own
  testing_io::RecordingIo messages;
  lkui::WindowScript script;
  data.table("rdmast", {{{{"roadname", S("ZED ROAD")}}}, {{{"roadname", S("ALPHA ROAD")}}}});
  formbase::RptForm dialog(roadRange({"mrdname5", "erdname5"}), contextOf(data, &messages));
  ASSERT_TRUE(dialog.load());
  dialog.show();

  script.actions = {lkui::doubleClickRow("ZED ROAD"), lkui::escape()};
  press(dialog.fields().control("erdname5")->widget(), Qt::Key_F10);
  press(dialog.fields().control("mrdname5")->widget(), Qt::Key_F10);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"getroad", "getroad"}));
  EXPECT_EQ(data.text("erdname5"), "ZED ROAD");
  EXPECT_EQ(data.text("mrdname5"), "");
  EXPECT_EQ(dialog.fields().control("erdname5")->text().trimmed(), "ZED ROAD");
  EXPECT_TRUE(messages.seen.empty());
}

}  // namespace

namespace {

TEST(NamedDispatchers, WithoutAnInstalledRunnerTheKeySaysNotAvailable) {
  lkt::LookupFixture data;  // its registry has the lookups' pickers but no runner
  testing_io::RecordingIo messages;
  data.table("rdmast", {{{{"roadname", S("ZED ROAD")}}}});
  formbase::RptForm dialog(roadRange({"mrdname5"}), contextOf(data, &messages));
  ASSERT_TRUE(dialog.load());
  dialog.show();
  press(dialog.fields().control("mrdname5")->widget(), Qt::Key_F10);
  ASSERT_EQ(messages.seen.size(), 1u);
  EXPECT_EQ(messages.seen[0].text, "Popup selection is not available for this field");
}

}  // namespace
