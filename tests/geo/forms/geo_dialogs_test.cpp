// The two Maintenance dialogs on the dialog base: their captions with the closing blanks, the
// explanation lines, Continue and Exit; Continue runs the batch or the import with the run's
// settings and closes the dialog, Exit sends and makes nothing. Both are registered for the bars.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>

#include "support/tagged_jpeg.h"
#include "support/geo_log_fixture.h"
#include "formbase/core/registry.h"
#include "formbase/core/variables.h"
#include "geo/forms/getfadd_dialog.h"
#include "geo/forms/getpicsf_dialog.h"
#include "geo/forms/registrations.h"

using th::N;

namespace {

// The context points at the folder's `io`, so the folder must outlive every form made from it. The
// settings are copied into the lookup and need not outlive the call; a name that is not among them
// reads as an empty text.
formbase::FormContext contextOf(geotest::GeoLogFolder& f, std::map<std::string, std::string> settings = {}) {
  formbase::FormContext c;
  c.io = &f.io;
  c.dataFolder = f.data.str();
  c.programFolder = f.program.str();
  c.setting = [settings](std::string_view name) {
    auto it = settings.find(std::string(name));
    return it == settings.end() ? std::string() : it->second;
  };
  return c;
}

// Gives null for a button the dialog does not have, which the test of the missing printer button
// relies on.
QPushButton* button(QWidget* w, const char* name) { return w->findChild<QPushButton*>(QString::fromLatin1(name)); }
QString label(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
  return l ? l->text() : QStringLiteral("<none>");
}

// One call with a position and no address.
struct OneCallFolder : geotest::GeoLogFolder {
  OneCallFolder() : GeoLogFolder({{{{"latitude", N(41.1)}, {"longitude", N(-81.1)}}}}) {}
};
using GeoDialogs = geotest::AnsweringServerTest<OneCallFolder>;

}  // namespace

// Two dialogs run on the same folder and server. The first is left by Exit and must leave the
// request count at zero, so the single request counted at the end belongs to Continue in the
// second.
TEST_F(GeoDialogs, GetfaddExplainsItselfExitSendsNothingAndContinueRunsTheBatch) {
  {
    geo::GetfaddDialog form(contextOf(f));
    ASSERT_TRUE(form.load());
    // The closing blank belongs to the caption; the comparison is exact and fails without it.
    EXPECT_EQ(form.windowTitle(), "Update Callward Records with Physical Address ");
    EXPECT_EQ(label(&form, "Label1"), "Update Callward File");
    EXPECT_EQ(label(&form, "Label2"), "This option will attempt to find the Physical Address of each Callward by ");
    EXPECT_EQ(label(&form, "Label3"), "using the Latitude and Longitude Values stored in the Callward record.");
    ASSERT_TRUE(button(&form, "cmdContinue") && button(&form, "cmdExit"));
    EXPECT_EQ(button(&form, "cmdContinue")->text(), "&Continue");
    EXPECT_EQ(button(&form, "cmdExit")->text(), "E&xit");
    EXPECT_FALSE(button(&form, "cmdPrinter"));
    form.show();
    EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::picturePath("getfadd.png"))));
    QTest::mouseClick(button(&form, "cmdExit"), Qt::LeftButton);
    EXPECT_EQ(form.prtwhere, "Exit");
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(server.requests().empty());
  }
  geo::GetfaddDialog form(contextOf(f));
  ASSERT_TRUE(form.load());
  form.show();
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  EXPECT_EQ(form.prtwhere, "Continue");
  EXPECT_EQ(form.lastSent(), 1);
  EXPECT_EQ(form.result(), QDialog::Accepted);  // closed after one run
  EXPECT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(f.column("address"), std::vector<std::string>{"120 COUNTY ROAD 5, SPRINGFIELD, OH, USA"});
  // The closing count goes through the waiting call of the scripted io, so the test reads it there
  // and no key is needed. The number is padded to six places: five blanks and the 1.
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     1 Callward Records updated"});
}

// The picture folder stands apart from the log's data folder. The dialog is taken through a
// cancelled choice, a refused Continue and a real import in turn, so the later steps also show
// that the earlier ones left it usable.
TEST_F(GeoDialogs, GetpicsfImportsTheChosenFolderWithTheRunsSettings) {
  testsupport::TempFolder pictures("cw_dlgpics");
  // The position is written as fractions: 40/1 degrees, 26/1 minutes and 46302/1000 seconds are 40
  // + 26/60 + 46.302/3600 = 40.446195, which the latitude column below gives back as 40.44619.
  calllogtest::writeTaggedJpeg(pictures.file("a.JPG"), {"2003:11:12 14:02:55", "40/1 26/1 46302/1000", "N", "79/1 58/1 56/1", "W"});
  // Each setting turns up in the new record: the city without its closing blanks, the user under
  // `takeby`, and the date 20261201 as 12/01/2026 in the notes. The fixed date keeps the expected
  // note the same on whatever day the test runs.
  auto context = contextOf(f, {{"cfcity", "NORTHFIELD          "}, {"cfuser", "CLERK"}, {"cfsysdate", "20261201"}});
  geo::GetpicsfDialog form(context);
  ASSERT_TRUE(form.load());
  EXPECT_EQ(form.windowTitle(), "Create Records in Callward File from Pictures ");
  EXPECT_EQ(label(&form, "Label1"), "Create Records in Callward File from Pictures ");
  ASSERT_TRUE(form.folderBox());
  EXPECT_EQ(form.folderBox()->maxLength(), 90);
  EXPECT_EQ(form.selectButton()->text(), "&Select Directory");
  // Loading the dialog must leave this variable in the global store, which outlives the dialog.
  EXPECT_TRUE(formbase::Variables::global().has("curdeflt"));
  form.show();
  EXPECT_TRUE(form.grab().save(QString::fromStdString(testsupport::picturePath("getpicsf.png"))));

  // A cancelled folder dialog empties the box; a blank folder keeps the dialog open.
  form.folderBox()->setText("/somewhere");
  // The replaced function answers in place of a real folder dialog, which would wait for a user.
  // An empty string stands for a cancelled choice, and the text set just before shows that the box
  // is really emptied.
  form.chooseFolder = [](const QString&) { return QString(); };
  QTest::mouseClick(form.selectButton(), Qt::LeftButton);
  EXPECT_EQ(form.folderBox()->text(), "");
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  // With the box blank, Continue tells the user so and starts no run; the dialog stays visible for
  // another choice.
  EXPECT_FALSE(form.lastRun().started);
  EXPECT_EQ(f.io.messages, std::vector<std::string>{geo::kNoPictureFolder});
  EXPECT_TRUE(form.isVisible());

  form.chooseFolder = [&](const QString&) { return QString::fromStdString(pictures.path()); };
  QTest::mouseClick(form.selectButton(), Qt::LeftButton);
  QTest::mouseClick(button(&form, "cmdContinue"), Qt::LeftButton);
  EXPECT_EQ(form.lastRun().created, 1);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Each column lists two records: the call the folder began with, which the import must leave as
  // it was, and then the one made from the picture.
  EXPECT_EQ(f.column("city"), (std::vector<std::string>{"", "NORTHFIELD"}));
  EXPECT_EQ(f.column("takeby"), (std::vector<std::string>{"", "CLERK"}));
  EXPECT_EQ(f.column("gpsnotes"), (std::vector<std::string>{"", " GPS COORDINATES ADDED 12/01/2026"}));
  EXPECT_EQ(f.column("gpspic"), (std::vector<std::string>{"", pictures.str() + "a.JPG"}));
  EXPECT_EQ(f.column("latitude"), (std::vector<std::string>{"41.1", "40.44619"}));
  EXPECT_EQ(f.io.waited, std::vector<std::string>{"     1 Callward File Records created"});
}

// The registry is the test's own and starts empty, so both names can only have come from
// registerAll.
TEST(GeoRegistrations, TheMaintenanceBarsHaveTheirOpeners) {
  formbase::Registry r;
  geo::registerAll(r);
  EXPECT_TRUE(r.has("getfadd"));
  EXPECT_TRUE(r.has("getpicsf"));
}
