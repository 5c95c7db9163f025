// The road master form's GPS page against a receiver on a pseudo-terminal and the geocoding
// service on the local HTTPS server: what a capture writes, what Revert gives back, the message
// when no receiver answers, and the buttons doing nothing in view mode.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "support/https_server.h"
#include "support/pty_receiver.h"
#include "formbase/bound_controls.h"
#include "formbase/record_bar.h"
#include "geo/geocoding_config.h"
#include "masters/forms.h"
#include "masters/kvroad_form.h"
#include "masters_test_support.h"
#include "platform/gps/serial_gps_receiver.h"
#include "xbase/cursor.h"
#include "xbase/file_io.h"

namespace {

// Every test starts on the GPS page of a loaded road form, in view mode, with the first road's
// name filled and its locations and addresses blank. The tests read the form's own table, so they
// see a capture before it is saved.
class KvroadPositions : public testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP returns from SetUp and the test body is not run, so a null form is never used.
    if (!server.running()) GTEST_SKIP() << "no openssl or python3 for the local HTTPS server";
    // Both captures get this one answer. It is in mixed case, while the tests expect capitals in
    // the table.
    server.answer(geotest::okAnswer("120 County Road 5, Springfield, OH, USA"));
    f.folder.touch(geo::kGeocodingConfigFile,
                   "host = " + server.host() + "\nkey = k\ncafile = " + server.certificate() + "\n");
    // The port setting "3 ": port 3 is the third device the setting lists.
    set("gpsdeflt", {{"portno", "3 "}, {"baudrate", "4800"}});
    set("rdmast", {{"roadname", "OLD RD"}, {"fromloc", ""}, {"toloc", ""}, {"address", ""}, {"address2", ""}});
    auto roads = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), "rdmast.dbf"));
    roads->first();
    // The blank at the end counts: a capture must leave exactly one blank before the text it adds,
    // and Revert must give the note back with its blank.
    roads->replaceText("notes", "first ");
    roads->commit();

    formbase::FormContext c;
    c.dataFolder = f.folder.str();
    c.programFolder = f.folder.str();
    // A fixed system date makes the capture date and the note text predictable; any other setting
    // reads as empty.
    c.setting = [](std::string_view name) { return name == "cfsysdate" ? std::string("20261227") : std::string(); };
    form.reset(dynamic_cast<masters::KvroadForm*>(masters::makeKvroad(c)));
    ASSERT_TRUE(form && form->load());
    form->gpsNoticeTime = {};
    form->resize(900, 700);
    form->show();
    form->pageFrame()->setCurrentIndex(2);
  }
  // Changes the first record only. The cursor is gone on return, and the commit comes first so
  // that the form, opened later, reads these values.
  void set(const char* table, std::vector<std::pair<const char*, std::string>> values) {
    auto t = xbase::Cursor::open(xbase::findFileNoCase(f.folder.str(), std::string(table) + ".dbf"));
    t->first();
    for (const auto& [field, value] : values) t->replaceText(field, value);
    t->commit();
  }
  // The semicolons leave the first two places of the device list empty, so the device is number 3
  // and matches the port setting "3 ". It must be called after SetUp has made the form and before
  // a capture.
  void receiverOn(const std::string& device) {
    form->receiver = std::make_unique<platform::SerialGpsReceiver>(";;" + device, std::chrono::milliseconds(3000));
  }
  QLineEdit* box(const char* binding) const {
    return qobject_cast<QLineEdit*>(form->fields().control(binding)->widget());
  }
  // click() does nothing on a disabled button, so a press in view mode passes whether the button
  // is disabled or its handler declines.
  void press(const char* button) { form->findChild<QPushButton*>(button)->click(); }
  std::string field(const char* name) const { return xbase::rtrim(form->mainTable()->text(name).bytes); }
  double number(const char* name) const { return form->mainTable()->number(name); }
  // Checks one coordinate of each capture, latitude1 for FROM and longitude2 for TO. SetUp writes
  // neither the coordinates nor indate, so the demo folder's first road must have them empty.
  void expectAsStored() {
    EXPECT_EQ(number("latitude1"), 0);
    EXPECT_EQ(number("longitude2"), 0);
    EXPECT_EQ(field("address"), "");
    EXPECT_EQ(field("address2"), "");
    EXPECT_EQ(field("roadname"), "OLD RD");
    EXPECT_EQ(field("fromloc"), "");
    EXPECT_EQ(form->mainTable()->memo("notes").bytes, "first ");
    EXPECT_TRUE(form->mainTable()->date("indate").empty());
  }

  // Declared first and so destroyed last: the form goes before the folder and the server it uses.
  geotest::LocalHttpsServer server;
  mtest::FormFixture f{nullptr};
  std::unique_ptr<masters::KvroadForm> form;
};

TEST_F(KvroadPositions, ACaptureWritesPositionDateNoteAndAddressAndRevertGivesAllBack) {
  gpstest::PtyReceiver gps(true);
  ASSERT_FALSE(gps.device().empty());
  receiverOn(gps.device());

  // View mode: the four buttons do nothing.
  for (const char* b : {"retrieveGpsFrom", "retrieveFrom", "retrieveGpsTo", "retrieveTo"}) press(b);
  expectAsStored();
  EXPECT_TRUE(server.requests().empty());

  form->bar()->cmdEdit->click();
  EXPECT_EQ(form->pageFrame()->currentIndex(), 2);  // the page the user is on stays
  mtest::Messages m;
  press("retrieveGpsFrom");
  EXPECT_TRUE(m.saw("GPS Receiver detected on port        3"));
  EXPECT_TRUE(m.saw("Latitude          41.50000000 Longitude         -81.76000000"));
  EXPECT_NEAR(number("latitude1"), 41.5, 1e-8);
  EXPECT_NEAR(number("longitude1"), -81.76, 1e-8);
  EXPECT_EQ(form->mainTable()->date("indate"), xbase::Date::fromYmd(2026, 12, 27));
  EXPECT_EQ(form->mainTable()->memo("notes").bytes, "first GPS FROM COORDINATES ADDED 12/27/2026");
  EXPECT_EQ(field("address"), "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA");
  EXPECT_EQ(field("roadname"), "OLD RD");  // filled: kept
  // The location was blank, so it takes the address up to the first comma, house number included.
  EXPECT_EQ(field("fromloc"), "120 COUNTY ROAD 5");
  EXPECT_EQ(box("rdmast.latitude1")->text().trimmed().toDouble(), 41.5);

  // A road name blanked on the form is filled by the TO capture.
  box("rdmast.roadname")->clear();
  // The stored name is still "OLD RD" and only the box was cleared, so the capture has to go by
  // the form's current text. "120 COUNTY ROAD 5" then gives the road name without its house
  // number.
  press("retrieveGpsTo");
  EXPECT_NEAR(number("latitude2"), 41.5, 1e-8);
  EXPECT_EQ(field("address2"), "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA");
  EXPECT_EQ(field("roadname"), "COUNTY ROAD 5");
  EXPECT_EQ(field("toloc"), "120 COUNTY ROAD 5");
  EXPECT_EQ(form->mainTable()->memo("notes").bytes,
            "first GPS FROM COORDINATES ADDED 12/27/2026 GPS TO COORDINATES ADDED 12/27/2026");

  form->bar()->cmdEdit->click();  // Revert
  EXPECT_FALSE(form->editing());
  expectAsStored();
}

TEST_F(KvroadPositions, NoReceiverNamesThePortReadFromTheSettingAndChangesNothing) {
  mtest::Messages m;
  receiverOn("/dev/no-such-receiver");
  form->bar()->cmdEdit->click();
  press("retrieveGpsFrom");
  EXPECT_TRUE(m.saw("GPS Receiver not communicating on port        3 Check System Variables"));
  expectAsStored();
  // A capture that got no position must not go on to ask for an address.
  EXPECT_TRUE(server.requests().empty());

  // The stored position, 0,0 here, is still asked about.
  press("retrieveTo");
  // An ASSERT, because the next check indexes the first request.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_NE(server.requests()[0].target.find("latlng=0.000000,0.000000&"), std::string::npos);
  EXPECT_EQ(field("address2"), "120 COUNTY ROAD 5, SPRINGFIELD, OH, USA");
}

}  // namespace
