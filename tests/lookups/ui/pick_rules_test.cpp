// What a picker writes into a box goes through the box's rules as the same value typed and
// confirmed: for the boxes of the log form, the work-code form and the road master form that a
// picker fills, picking a row and typing its values leave the same record, on the demo data.
#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "support/recording_io.h"
#include "calllog/forms/zlog_form.h"
#include "data/demo_data.h"
#include "formbase/bound_controls.h"
#include "formbase/record_bar.h"
#include "lookups/ui/form_lookups.h"
#include "masters/forms.h"
#include "masters/master_form.h"
#include "support/temp_folder.h"
#include "support/window_script.h"
#include "xbase/cursor.h"

namespace {

using Typed = std::vector<std::pair<const char*, const char*>>;

enum class Form { Zlog, Kvmoptab, Kvroad };

struct Case {
  const char* what;
  Form form;
  const char* binding;  // the box the pick is for
  const char* row;      // the list row picked, by its first column
  Typed typed;          // the same values typed and confirmed, box by box
  std::vector<const char*> compared;
  std::vector<std::string> waited = {};  // what the rules showed, waiting for a key, after the pick
};

// The demo data folder, made once and copied for each form.
const std::string& demoFolder() {
  static testsupport::TempFolder demo{"pickdemo"};
  static const bool made = (data::createDemoDataFolder(demo.str()), true);
  (void)made;
  static const std::string path = demo.str();
  return path;
}

// One form over a fresh copy of the demo data folder, in edit mode on its first record.
struct Opened {
  testsupport::TempFolder folder{"pickrules"};
  testing_io::RecordingIo io;
  lkui::WindowScript script;
  formbase::Registry registry = lkui::formLookups();
  std::unique_ptr<formbase::KvForm> form;

  explicit Opened(Form which) {
    std::filesystem::copy(demoFolder(), folder.str(), std::filesystem::copy_options::recursive);
    formbase::FormContext c;
    c.dataFolder = folder.str();
    c.programFolder = folder.str();
    c.registry = &registry;
    c.io = &io;
    switch (which) {
      case Form::Zlog: form = std::make_unique<calllog::ZlogForm>(c); break;
      case Form::Kvmoptab: form.reset(masters::makeKvmoptab(c)); break;
      case Form::Kvroad: form.reset(masters::makeKvroad(c)); break;
    }
    EXPECT_TRUE(form->load());
    form->show();
    QApplication::setActiveWindow(form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->bar()->cmdEdit->click();
  }
  ~Opened() { form.reset(); }

  QLineEdit* box(const char* binding) { return qobject_cast<QLineEdit*>(form->fields().control(binding)->widget()); }
  void leave(QLineEdit* edit) {
    QTest::keyClick(edit, Qt::Key_Tab);
    lkui::pump();
  }
  void pick(const char* binding, const char* row) {
    QLineEdit* edit = box(binding);
    edit->setFocus();
    script.actions.push_back(lkui::doubleClickRow(row));
    lkui::press(edit, Qt::Key_F10);
    leave(edit);
  }
  void type(const char* binding, const char* text) {
    QLineEdit* edit = box(binding);
    edit->setFocus();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
    leave(edit);
  }
  // The compared fields of the record after Save, as the grids show them.
  std::vector<QString> saved(const std::vector<const char*>& fields) {
    form->bar()->cmdAdd->click();
    EXPECT_EQ(form->mode(), formbase::Mode::View);
    xbase::Cursor& c = *form->mainTable();
    std::vector<QString> out;
    for (const char* f : fields) out.push_back(formbase::cellText(c.get(f), *c.schema().find(f), c.codePage()));
    return out;
  }
};

TEST(PickRules, APickAndTheSameValueTypedLeaveTheSameRecord) {
  const std::vector<Case> cases = {
      {"priority: the due date", Form::Zlog, "zlog.priority", "HIGH", {{"zlog.priority", "HIGH"}},
       {"priority", "datedue"}},
      {"work code: the description", Form::Zlog, "zlog.opno", "DRN", {{"zlog.opno", "DRN"}, {"zlog.opcode", "4.5"}},
       {"opno", "opcode", "opdesc"}},
      {"work code by description", Form::Zlog, "zlog.opdesc", "SIGN REPAIR",
       {{"zlog.opno", "SGN"}, {"zlog.opcode", "6"}}, {"opno", "opcode", "opdesc"}},
      {"custom code by category", Form::Kvmoptab, "moptab.custom", "100",
       {{"moptab.custom", "100"}, {"moptab.custom2", "GRAVEL"}}, {"custom", "custom2"}},
      {"custom code by classification", Form::Kvmoptab, "moptab.custom2", "FUEL",
       {{"moptab.custom2", "FUEL"}, {"moptab.custom", "200"}}, {"custom", "custom2"}},
      {"route: the road and its section",
       Form::Zlog,
       "zlog.route",
       "CR204",
       {{"zlog.rdname", ""},
        {"zlog.location", ""},
        {"zlog.route", "CR204"},
        {"zlog.loccode", "CR204  003"},
        {"zlog.twp", "STP"},
        {"zlog.log_point", "0"}},
       {"route", "rdname", "location", "toloc", "loccode", "twp", "log_point"}},
      {"road section: its road", Form::Zlog, "zlog.loccode", "CR204  003",
       {{"zlog.route", "CR204"}, {"zlog.rdname", "OLD MILL ROAD"}, {"zlog.loccode", "CR204  003"},
        {"zlog.twp", "STP"}, {"zlog.location", "RIVER STREET"}, {"zlog.toloc", "QUARRY ROAD"},
        {"zlog.log_point", "0"}},
       {"route", "rdname", "location", "toloc", "loccode", "twp", "log_point"},
       {"Road Width-ROW      24.00"}},
      {"township", Form::Kvroad, "rdmast.twp", "STP", {{"rdmast.twp", "STP"}}, {"twp"}},
      {"road class", Form::Kvroad, "rdmast.class", "COLLECTOR", {{"rdmast.class", "COLLECTOR"}}, {"class"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<QString> picked, typed;
    {
      Opened f(c.form);
      f.pick(c.binding, c.row);
      EXPECT_EQ(f.script.shown.size(), 1u);
      EXPECT_EQ(f.io.waited, c.waited);
      picked = f.saved(c.compared);
      EXPECT_EQ(f.io.texts(), c.waited);  // and nothing else was said
    }
    {
      Opened f(c.form);
      for (auto [binding, text] : c.typed) f.type(binding, text);
      typed = f.saved(c.compared);
    }
    EXPECT_EQ(picked, typed);
  }
}

TEST(PickRules, HighOnTheDemoPrioritiesMakesTheCallDueThreeDaysAfterItsDate) {
  Opened f(Form::Zlog);
  xbase::Cursor& zlog = *f.form->mainTable();
  ASSERT_NE(xbase::rtrim(zlog.text("priority").bytes), "HIGH");
  const xbase::Date date = zlog.date("date");
  f.pick("zlog.priority", "HIGH");
  EXPECT_EQ(f.box("zlog.datedue")->text(), formbase::cellText(xbase::Value::ofDate(xbase::Date{date.julian + 3}),
                                                              *zlog.schema().find("datedue"), zlog.codePage()));
  f.form->bar()->cmdAdd->click();
  EXPECT_EQ(zlog.date("datedue").julian, date.julian + 3);
}

}  // namespace
