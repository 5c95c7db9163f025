// A declared path box on the dialog base: the chosen path goes into the box and its variable, a
// cancelled choice keeps or empties the box as declared, a folder gets one closing '/', and a
// path refused by the choice or by the variable's code page is left out and the user told why.
#include <memory>

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include "support/recording_io.h"
#include "formbase/bound_controls.h"
#include "formbase/core/variables.h"
#include "formbase/path_box.h"
#include "formbase/program_dialog.h"
#include "xbase/codepage.h"

namespace {

struct Case {
  const char* what;
  formbase::PathChoice choice;
  QString answer;     // the dialog's answer; empty: cancelled
  QString box;        // what the box shows afterwards
  std::string held;   // what the variable holds afterwards
  bool taken;         // the choice's next step ran
  std::string told;   // the start of what the user read; empty: nothing
};

const char* const kOld = "/old/";

std::string refuseLong(const QString& path) { return path.size() > 12 ? "Too long for the box" : ""; }

}  // namespace

TEST(PathBox, TheChosenPathGoesIntoTheBoxAsItsChoiceSays) {
  const formbase::PathChoice folder = formbase::folderChoice("Select Folder");
  const std::vector<Case> cases = {
      {"a chosen folder", folder, "/new", "/new", "/new", true, ""},
      {"a folder gets its closing slash", folder.withSlash(), "/new", "/new/", "/new/", true, ""},
      {"the slash is not doubled", folder.withSlash(), "/new/", "/new/", "/new/", true, ""},
      {"a cancelled choice keeps the box", folder.withSlash(), "", kOld, kOld, false, ""},
      {"or empties it where declared", folder.emptiedOnCancel(), "", "", "", true, ""},
      {"a path the choice refuses", folder.refusing(refuseLong), "/a/much/longer/path", kOld, kOld, false,
       "Too long for the box"},
      {"a path the code page cannot hold", folder, QString::fromUtf8("/new/\u0416"), QString::fromUtf8("/new/\u0416"),
       kOld, false, "Folder cannot hold"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_io::RecordingIo io;
    formbase::Variables vars;
    formbase::FormContext context;
    context.io = &io;
    context.variables = &vars;
    QString offered;
    formbase::PathDialog dialog = [&](const QString& current) {
      offered = current;
      return c.answer;
    };
    bool taken = false;
    formbase::DialogSpec s = formbase::programDialog("pathtest", "Path Test", "Path Test");
    const formbase::PathBox path =
        formbase::pathBox(formbase::FieldSpec("mpath", "Folder", formbase::text()).width(40), {"cmdChoose", "&Choose"},
                          c.choice.then([&] { taken = true; }), &dialog);
    s.fields = {path.box};
    s.widgets = {path.button};
    s.variables = {{"mpath", xbase::Value::character(kOld)}};
    auto form = std::make_unique<formbase::RptForm>(s, context);
    ASSERT_TRUE(form->load());
    auto* box = qobject_cast<QLineEdit*>(form->fields().control("mpath")->widget());
    auto* button = form->findChild<QPushButton*>("cmdChoose");
    ASSERT_TRUE(box && button);
    EXPECT_EQ(button->text(), "&Choose");
    EXPECT_FALSE(button->autoDefault());

    button->click();
    EXPECT_EQ(offered, kOld);  // the dialog is handed the box's path
    EXPECT_EQ(box->text(), c.box);
    EXPECT_EQ(xbase::rtrim(vars.get("mpath")->text), c.held);
    EXPECT_EQ(taken, c.taken);
    if (c.told.empty()) {
      EXPECT_TRUE(io.seen.empty()) << io.texts().front();
    } else {
      ASSERT_FALSE(io.seen.empty());
      EXPECT_TRUE(io.seen.back().text.startsWith(c.told)) << io.seen.back().text;
    }
  }
}

TEST(PathBox, AnUnboundBoxTakesTheChoiceAndACancelledOneAsDeclared) {
  auto parent = std::make_unique<QWidget>();
  QLineEdit* box = formbase::pathLine(parent.get(), "FILENAME1");
  auto* button = new QPushButton(parent.get());
  QString answer = "/data/roads.dbf";
  formbase::PathDialog dialog = [&](const QString&) { return answer; };
  formbase::choosesInto(button, box, formbase::tableFileChoice("Select Table").emptiedOnCancel(), &dialog);
  EXPECT_EQ(box->objectName(), "FILENAME1");
  button->click();
  EXPECT_EQ(box->text(), "/data/roads.dbf");
  answer.clear();
  button->click();
  EXPECT_EQ(box->text(), "");
}
