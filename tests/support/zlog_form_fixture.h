// The log entry form over a fixture data folder with the form's tables, a scripted user, the
// bases' messages recorded, and a way to answer the road section dialog.
#pragma once
#include <functional>
#include <map>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "support/recording_io.h"
#include "support/calllog_fixture.h"
#include "calllog/forms/zlog_form.h"
#include "formbase/bound_controls.h"
#include "formbase/record_bar.h"
#include "formbase/core/registry.h"

namespace calllogtest {

inline const char* const kFormTables[] = {"zlog", "rdmast", "town", "zprior", "zuser", "zdept",
                                   "zname", "moptab", "gpsdeflt", "zlogopt"};

struct FormFolder : LogFolder {
  // The form's messages, its bases' among them (`io` of the folder); questions answered Yes.
  testing_io::RecordingIo& messages = io;
  formbase::Registry actions;  // what the form may open by name; the tests add openers
  std::unique_ptr<calllog::ZlogForm> form;

  using Tables = std::vector<std::pair<std::string, std::vector<th::RowSpec>>>;
  // `tables`: rows of the form's tables in place of the fixture's, made before the form opens;
  // `spoil` then changes the folder as a test needs it.
  explicit FormFolder(const std::string& logCounter, const std::vector<th::RowSpec>& calls = {},
                      const Tables& tables = {}, const std::function<void(FormFolder&)>& spoil = {}) {
    for (const char* t : kFormTables) make(t);
    if (!calls.empty()) make("zlog", calls);
    make("rdmast", {{{{"route", S("CR5")}, {"loccode", S("CR5    001")}, {"roadname", S("COUNTY ROAD 5")},
                      {"width", N(66)}, {"recnum", N(12)}}}});
    for (const auto& [table, rows] : tables) make(table, rows);
    counter(logCounter);
    if (spoil) spoil(*this);
    messages.yes = true;
    formbase::FormContext c;
    c.dataFolder = data();
    c.programFolder = data();
    c.company = "Greene County Road Department";
    c.registry = &actions;
    c.io = &messages;
    c.setting = [](std::string_view name) {
      static const std::map<std::string, std::string, std::less<>> kSettings = {
          {"cfcity", "NORTHFIELD"}, {"cfstate", "OH"}, {"cfzip", "44067"}, {"cftwp", "GRN"}, {"cfuser", "ADAMS,MARY"}};
      auto it = kSettings.find(name);
      return it == kSettings.end() ? std::string() : it->second;
    };
    form = std::make_unique<calllog::ZlogForm>(c);
    form->choosePrintWhere = [] { return std::string("Exit"); };
    EXPECT_TRUE(form->load());
    form->show();
    form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  ~FormFolder() { form.reset(); }

  formbase::BoundControl* box(const char* binding) const { return form->fields().control(binding); }
  QString shown(const char* binding) const { return box(binding)->text(); }
  void type(const char* binding, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(box(binding)->widget());
    ASSERT_NE(edit, nullptr) << binding;
    edit->setText(text);
    box(binding)->left();
  }
  void add() { form->bar()->cmdAdd->click(); }
  void save() { form->bar()->cmdAdd->click(); }
  std::vector<std::string> stored(const char* table, const char* field) const {
    std::vector<std::string> out;
    for (auto& v : th::column(path(table), field)) out.push_back(xbase::rtrim(v));
    return out;
  }
};

// Clicks a button of the road section dialog as soon as it is open.
inline void answerKvroada(const char* button) {
  auto* poll = new QTimer(qApp);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, button] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "kvroada" && w->isVisible())
        if (auto* b = w->findChild<QPushButton*>(button)) {
          poll->deleteLater();
          poll->stop();
          b->click();
          return;
        }
  });
  poll->start(10);
}

}  // namespace calllogtest
