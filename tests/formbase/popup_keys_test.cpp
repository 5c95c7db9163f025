// The pop-up keys of the entry forms: the view-mode gate, F10 as F5 and F11 as F6, the right
// click on a picker box, the text-box test, and a picker's write-back waiting in the buffer.
#include <memory>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "support/form_test_support.h"
#include "formbase/key_preview.h"
#include "xbase/cursor.h"

using fbtest::MessageLog;
using fbtest::openRoadForm;
using fbtest::RoadForm;
using fbtest::RoadsFolder;
using formbase::PopupKey;

namespace {

void press(QWidget* box, Qt::Key key) {
  box->setFocus();
  QTest::keyClick(box, key);
  fbtest::pump(30);  // mapped and stuffed keys arrive as posted events
}

// A right click as the window system delivers it: the press, then the context-menu event.
void rightClick(QWidget* box) {
  QTest::mousePress(box, Qt::RightButton, Qt::NoModifier, box->rect().center());
  QContextMenuEvent e(QContextMenuEvent::Mouse, box->rect().center(), box->mapToGlobal(box->rect().center()));
  QApplication::sendEvent(box, &e);
  QTest::mouseRelease(box, Qt::RightButton, Qt::NoModifier, box->rect().center());
  fbtest::pump(30);
}

}  // namespace

TEST(PopupKeys, InViewModeTheKeysDoNothingAndAfterEditF10ReachesTheHandlerAsF5) {
  RoadsFolder f;
  MessageLog log;
  auto form = openRoadForm(f);
  QWidget* route = form->box("ROUTE1");
  for (Qt::Key k : {Qt::Key_F10, Qt::Key_F5, Qt::Key_F11, Qt::Key_F6}) press(route, k);
  rightClick(route);
  EXPECT_TRUE(form->popups.empty());
  EXPECT_TRUE(log.seen.empty());  // ignored without a message

  form->bar()->cmdEdit->click();
  press(route, Qt::Key_F10);
  ASSERT_EQ(form->popups.size(), 1u);
  EXPECT_EQ(form->popups[0].first, "roads.route");
  EXPECT_EQ(form->popups[0].second, PopupKey::F5);
  EXPECT_EQ(formbase::popfield1(), "roads.route");

  rightClick(form->box("ROADNAME1"));  // a picker box: the right click stuffs F10
  ASSERT_EQ(form->popups.size(), 2u);
  EXPECT_EQ(form->popups[1].first, "roads.roadname");
  EXPECT_EQ(form->popups[1].second, PopupKey::F5);

  rightClick(form->box("LOCCODE1"));  // no picker there: its own menu, no lookup
  QWidget* menu = QApplication::activePopupWidget();
  if (menu) menu->close();
  EXPECT_EQ(form->popups.size(), 2u);

  press(route, Qt::Key_F11);  // this form has no second lookup
  EXPECT_EQ(form->popups.size(), 2u);
  EXPECT_TRUE(log.seen.empty());
}

TEST(PopupKeys, F11ReachesTheSecondLookupAsF6WhereTheFormHasOne) {
  RoadsFolder f;
  MessageLog log;
  RoadForm::Options o;
  o.secondPopup = true;
  auto form = openRoadForm(f, o);
  form->bar()->cmdEdit->click();
  press(form->box("TWP1"), Qt::Key_F11);
  press(form->box("TWP1"), Qt::Key_F6);
  ASSERT_EQ(form->popups.size(), 2u);
  for (const auto& p : form->popups) {
    EXPECT_EQ(p.first, "roads.twp");
    EXPECT_EQ(p.second, PopupKey::F6);
  }
}

TEST(PopupKeys, OutsideATextBoxTheKeySaysPlaceCursorInTextboxFirst) {
  RoadsFolder f;
  MessageLog log;
  auto form = openRoadForm(f);
  form->bar()->cmdEdit->click();
  form->showPage(2);
  press(form->box("NOTES1"), Qt::Key_F10);  // a memo box
  form->showPage(1);
  press(form->box("PAVED1"), Qt::Key_F10);  // a check box
  EXPECT_TRUE(form->popups.empty());
  ASSERT_EQ(log.seen.size(), 2u);
  for (const auto& m : log.seen) {
    EXPECT_EQ(m.kind, formbase::MessageKind::Transient);
    EXPECT_EQ(m.text, "Place cursor in textbox first");
  }
}

TEST(PopupKeys, AFieldWithoutAPickerGetsTheBaseDispatchersMessage) {
  RoadsFolder f;
  MessageLog log;
  RoadForm::Options o;
  o.baseDispatcher = true;
  auto form = openRoadForm(f, o);
  form->bar()->cmdEdit->click();
  press(form->box("LOCCODE1"), Qt::Key_F5);
  ASSERT_EQ(log.seen.size(), 1u);
  EXPECT_EQ(log.seen[0].text, "Popup selection is not available for this field");
}

TEST(PopupKeys, WhatAPickerWritesWaitsInTheBufferUntilSaveOrRevert) {
  RoadsFolder f;
  MessageLog log;
  auto form = openRoadForm(f);
  const std::string before = f.bytes("roads.dbf");
  form->picker = [&](const std::string& binding) {
    // A road-name picker: the value and a companion field, into the caller's current record.
    xbase::Cursor* t = form->mainTable();
    if (binding == "roads.roadname") {
      t->replace("roadname", xbase::Value::character("PICKED ROAD"));
      t->replace("twp", xbase::Value::character("XYZ"));
    }
  };
  form->bar()->cmdEdit->click();
  QWidget* road = form->box("ROADNAME1");
  qobject_cast<QLineEdit*>(road)->selectAll();
  QTest::keyClicks(road, "TYPED FIRST");
  press(road, Qt::Key_F10);
  EXPECT_EQ(form->shown("ROADNAME1"), "PICKED ROAD");  // the form was refreshed
  EXPECT_EQ(form->shown("TWP1"), "XYZ");
  EXPECT_TRUE(f.bytes("roads.dbf") == before);  // nothing committed by the picker
  form->bar()->cmdEdit->click();  // Revert
  EXPECT_EQ(form->shown("ROADNAME1"), "RD ELM LAKE");
  EXPECT_TRUE(f.bytes("roads.dbf") == before);
}
