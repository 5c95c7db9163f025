// The map windows: the description list and the button, the browser opened on the address made
// from the settings with six decimals and a point under any locale, one window at a time, and
// nothing written anywhere.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>

#include "support/table_helpers.h"
#include "geo/forms/viewmapf_window.h"
#include "support/temp_folder.h"

using th::N;
using th::S;

namespace {

// Stands in for the browser while it lives: the hook keeps each address a map button opens. The
// hook holds a pointer to this object, so the destructor takes it out again; otherwise a later
// click would write into a dead object.
struct CaughtAddresses {
  std::vector<QUrl> urls;
  CaughtAddresses() {
    geo::setOpenAddressHook([this](const QUrl& u) { urls.push_back(u); });
  }
  ~CaughtAddresses() { geo::setOpenAddressHook({}); }
};

// Hidden top-level windows are counted as well, so a map window that was only closed and not
// deleted would still show up.
int mapWindows() {
  int n = 0;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<geo::ViewmapfWindow*>(w)) ++n;
  return n;
}

// Writes a table with one row and hands back a cursor standing on it, which the caller owns. The
// folder holds the file and must outlive the cursor.
std::unique_ptr<xbase::Cursor> oneRecord(const testsupport::TempFolder& folder, const std::string& table,
                                         const th::Row& row, const std::string& alias) {
  auto c = xbase::Cursor::open(th::makeCatalogueTable(folder.str(), table, {{row}}), alias);
  c->first();
  return c;
}

}  // namespace

// A German locale writes a decimal comma, and the comma already separates the two coordinates in
// the address. 41.40339 must therefore come out as 41.403390 in both passes.
TEST(MapWindows, ACallOpensTheMapAtItsPositionAndZoomUnderAnyLocale) {
  testsupport::TempFolder data("cw_map");
  auto zlog = oneRecord(data, "zlog",
                        {{"latitude", N(41.40339)}, {"longitude", N(-81.51269)}, {"rdname", S("COUNTY ROAD 5")},
                         {"fname", S("ANNA")}, {"lname", S("SMITH")}},
                        "zlog");
  CaughtAddresses caught;
  const char* before = std::setlocale(LC_ALL, nullptr);
  // Copied, because the text setlocale returns may be overwritten by the calls in the loop, and it
  // is needed afterwards to put the locale back.
  std::string saved = before ? before : "C";
  for (const char* locale : {"C", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale);
    bool comma = std::string(locale) != "C";
    std::setlocale(LC_ALL, locale);  // the C library's, where the system has it; Qt's always
    QLocale::setDefault(comma ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
    // The empty context has no settings, so the address falls back to the default host and
    // pattern. The second pass opens its window while the first one's is still there.
    geo::ViewmapfWindow* w = geo::viewmapf(*zlog, {});
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Location on Google Maps");
    EXPECT_EQ(w->descriptions()->currentText(), "COUNTY ROAD 5-ANNA SMITH");
    EXPECT_EQ(w->showButton()->text(), "Show Map");
    QTest::mouseClick(w->showButton(), Qt::LeftButton);
    ASSERT_FALSE(caught.urls.empty());
    QString url = caught.urls.back().toString();
    EXPECT_TRUE(url.startsWith("https://www.google.com/")) << url.toStdString();
    EXPECT_TRUE(url.contains("41.403390,-81.512690")) << url.toStdString();
    EXPECT_TRUE(url.contains("zoom=20")) << url.toStdString();
    EXPECT_FALSE(url.contains("key")) << url.toStdString();
  }
  // Both locales belong to the whole process and would otherwise carry over into the tests that
  // follow.
  std::setlocale(LC_ALL, saved.c_str());
  QLocale::setDefault(QLocale::c());
  delete geo::openMapWindow();
}

// The position is read from the record when the window is opened, not when the button is pressed.
// The record is changed between two openings to tell these apart: the open window keeps 40.5, and
// the next one has -12.125.
TEST(MapWindows, ASecondOpeningReplacesTheFirstWithThePositionReadThen) {
  testsupport::TempFolder data("cw_map2");
  // The sign table as the sign record form holds it open under `sign2`.
  std::string path = data.file("sign.dbf");
  th::makeTable(path,
                {xbase::FieldDef::character("sign_id", 20), xbase::FieldDef::numeric("latitude", 20, 8),
                 xbase::FieldDef::numeric("longitude", 20, 8)},
                {{{{"sign_id", S("S-1")}, {"latitude", N(40.5)}, {"longitude", N(-80.25)}}}});
  auto sign2 = xbase::Cursor::open(path, "sign2");
  sign2->first();
  CaughtAddresses caught;
  std::string cwd = std::filesystem::current_path();
  // The entries of the working folder are counted before a window exists and again at the end, so
  // a page or log file left there would show as a difference.
  size_t filesBefore = std::distance(std::filesystem::directory_iterator(cwd), {});

  formbase::FormContext c;
  // Only the host and the pattern are set; other names read as empty. The port stays in the
  // address, and the placeholders are filled where the pattern has them, so zoom 14 comes before
  // the coordinates: /at/14/40.500000/-80.250000.
  c.setting = [](std::string_view name) {
    return std::string(name == "cfmaphost" ? "maps.example.org:8443" : name == "cfmappattern" ? "/at/{zoom}/{latitude}/{longitude}" : "");
  };
  // The guarded pointer turns null when the window is deleted, which is how the test sees that the
  // second opening removed the first at once and did not just hide it.
  QPointer<geo::ViewmapfWindow> first = geo::viewgoo2(*sign2, c);
  EXPECT_EQ(first->windowTitle(), "Example with Google Maps");
  EXPECT_EQ(first->descriptions()->currentText(), "Mark1");
  EXPECT_EQ(first->showButton()->text(), "Show map");
  EXPECT_TRUE(first->grab().save(QString::fromStdString(testsupport::picturePath("viewgoo2.png"))));
  sign2->replace("latitude", N(-12.125));  // read once: the open window keeps its position
  QTest::mouseClick(first->showButton(), Qt::LeftButton);
  ASSERT_EQ(caught.urls.size(), 1u);
  EXPECT_EQ(caught.urls[0].toString(), "https://maps.example.org:8443/at/14/40.500000/-80.250000");

  geo::ViewmapfWindow* second = geo::viewgoo2(*sign2, c);
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(mapWindows(), 1);
  EXPECT_EQ(geo::openMapWindow(), second);
  QTest::mouseClick(second->showButton(), Qt::LeftButton);
  EXPECT_EQ(caught.urls.back().toString(), "https://maps.example.org:8443/at/14/-12.125000/-80.250000");
  delete second;
  // Deleting the window from outside must also clear the record of the open one; a stale pointer
  // here would be used by the next opening.
  EXPECT_EQ(geo::openMapWindow(), nullptr);
  // No page file, no click log.
  EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(cwd), {})), filesBefore);
}

// An application-modal form blocks input to other windows but not to its own children, so the map
// has to belong to the form while that is open and be let go before it hides.
TEST(MapWindows, OverAModalFormTheMapTakesClicksAndStaysWhenTheFormCloses) {
  testsupport::TempFolder data("cw_map3");
  std::string path = data.file("sign.dbf");
  th::makeTable(path, {xbase::FieldDef::numeric("latitude", 20, 8), xbase::FieldDef::numeric("longitude", 20, 8)},
                {{{{"latitude", N(40.5)}, {"longitude", N(-80.25)}}}});
  auto sign2 = xbase::Cursor::open(path, "sign2");
  sign2->first();
  CaughtAddresses caught;
  formbase::FormContext c;
  c.setting = [](std::string_view name) {
    return std::string(name == "cfmaphost" ? "maps.example.org" : name == "cfmappattern" ? "/at/{latitude}/{longitude}" : "");
  };
  QDialog signForm;  // modal, as the sign record form is
  signForm.setWindowModality(Qt::ApplicationModal);
  signForm.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&signForm));
  QPointer<geo::ViewmapfWindow> map = geo::viewgoo2(*sign2, c);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(map));
  // The call was not given the form; the map found the modal window itself and became its child.
  EXPECT_EQ(map->parentWidget(), &signForm);
  QTest::mouseClick(map->showButton(), Qt::LeftButton);  // a window the modal form held off would not get it
  EXPECT_EQ(caught.urls.size(), 1u);

  // Hiding a window hides its child windows too, and destroying it deletes them. The map must
  // therefore have no parent after this, yet still be a visible window of its own.
  signForm.hide();
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->isWindow());
  EXPECT_EQ(map->parentWidget(), nullptr);
  EXPECT_TRUE(map->isVisible());
  // With no parent left, nothing else in the test would delete the map.
  delete map.data();
}

// A blank or empty setting gives the default host and pattern. A host that carries a path and a
// question mark, or a pattern that does not begin with a slash, gives an empty address and not a
// repaired one.
TEST(MapAddress, SettingsDefaultsAndRefusals) {
  auto def = geo::mapAddressSetting("  ", "");
  EXPECT_EQ(geo::mapAddress(def, 41.40339, -81.51269, 20),
            "https://www.google.com/maps/@?api=1&map_action=map&center=41.403390,-81.512690&zoom=20");
  EXPECT_EQ(geo::mapAddress(geo::mapAddressSetting("evil.example/x?", "/{zoom}"), 1, 2, 3), "");
  EXPECT_EQ(geo::mapAddress(geo::mapAddressSetting("host", "zoom={zoom}"), 1, 2, 3), "");
}
