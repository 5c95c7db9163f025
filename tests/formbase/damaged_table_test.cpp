// A form over a damaged table: a date, number or logical field whose bytes are none shows as
// unreadable (not as a blank date or a zero), a Save leaves the bytes as they are and a value
// typed over it is stored; a table that cannot be opened is named with the way back.
#include <gtest/gtest.h>

#include <filesystem>

#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "support/form_test_support.h"
#include "formbase/bound_controls.h"
#include "formbase/record_bar.h"
#include "xbase/cursor.h"
#include "xbase/dbf_header.h"
#include "xbase/file_io.h"

namespace {

using fbtest::MessageLog;
using fbtest::RoadsFolder;

struct Damaged {
  RoadsFolder f;
  xbase::DbfHeader h;
  Damaged() {
    auto file = xbase::openFile(f.path("roads.dbf"), xbase::OpenMode::ReadWrite);
    h = xbase::readDbfHeader(*file, "roads.dbf");
    put(*file, "indate", "2O2X1301");
    put(*file, "sec", "1x2");
    put(*file, "paved", "x");
  }
  void put(xbase::FileHandle& file, const char* field, const std::string& bytes) {
    file.writeAt(h.recordOffset(1) + h.schema.find(field)->offset, bytes.data(), bytes.size());
  }
  std::string bytesOf(const char* field) const {
    std::string all = f.bytes("roads.dbf");
    const xbase::FieldDef* d = h.schema.find(field);
    return all.substr(size_t(h.recordOffset(1) + d->offset), d->length);
  }
};

TEST(UnreadableValue, IsShownAsSuchAndKeptUntilANewOneIsTyped) {
  Damaged d;
  MessageLog log;
  auto form = fbtest::openRoadForm(d.f);
  ASSERT_EQ(form->mainTable()->recno(), 1u);
  for (const char* box : {"SEC1", "INDATE1"}) {
    EXPECT_EQ(form->shown(box), formbase::unreadableText()) << box;
    EXPECT_TRUE(form->box(box)->font().italic()) << box;
  }
  EXPECT_TRUE(form->box("INDATE1")->toolTip().contains("which is no date")) << form->box("INDATE1")->toolTip().toStdString();
  auto* paved = qobject_cast<QCheckBox*>(form->box("PAVED1"));
  ASSERT_NE(paved, nullptr);
  EXPECT_EQ(paved->checkState(), Qt::PartiallyChecked);
  EXPECT_EQ(form->shown("BEGLOG1").isEmpty(), false);  // a readable number beside them reads as before

  const std::string before = d.f.bytes("roads.dbf");
  form->bar()->cmdEdit->click();
  form->box("SEC1")->setFocus();
  form->box("INDATE1")->setFocus();  // through the boxes without typing
  form->bar()->cmdAdd->click();      // Save
  EXPECT_FALSE(form->bar()->EditMode);
  EXPECT_TRUE(log.seen.empty()) << log.last()->text.toStdString();
  EXPECT_EQ(d.f.bytes("roads.dbf"), before);

  form->bar()->cmdEdit->click();
  auto* date = qobject_cast<QLineEdit*>(form->box("INDATE1"));
  date->setFocus();
  date->end(false);
  QTest::keyClicks(date, "04052024");  // replaces it whole, wherever the cursor stood
  form->box("SEC1")->setFocus();
  form->bar()->cmdAdd->click();
  EXPECT_EQ(d.bytesOf("indate"), "20240405");
  EXPECT_EQ(d.bytesOf("sec"), "1x2");
  EXPECT_EQ(d.bytesOf("paved"), "x");
  EXPECT_EQ(form->shown("INDATE1"), "04/05/2024");
  EXPECT_FALSE(form->box("INDATE1")->font().italic());
  EXPECT_EQ(form->shown("SEC1"), formbase::unreadableText());
}

TEST(DamagedTable, AFormThatCannotOpenItNamesTheFileAndTheWayBack) {
  RoadsFolder f;
  std::filesystem::remove(f.path("roads.fpt"));
  MessageLog log;
  fbtest::RoadForm form(f.dir);
  EXPECT_FALSE(form.load());
  ASSERT_NE(log.last(), nullptr);
  EXPECT_EQ(log.last()->text, "The table roads.dbf could not be opened.\n\nThe memo file of roads.dbf is missing. "
                              "Use System > Scan and Repair Data Files.");
}

}  // namespace
