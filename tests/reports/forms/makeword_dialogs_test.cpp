// The merge's two prompts: the completion date, and the document name with its refusals.
#include "reports/forms/makeword_run.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "platform/message_window.h"

namespace {

TEST(MakewordDialogs, TheNamePromptShowsTheRefusedNameAndRefusesAnEmptyOne) {
  reports::DocumentNameDialog d("old letters");
  d.show();
  auto* existing = d.findChild<QLabel*>("existing");
  ASSERT_NE(existing, nullptr);
  EXPECT_EQ(existing->text(), "Existing file name: <span style=\"color:red\">old letters</span>");
  auto* entry = d.findChild<QLineEdit*>("docname");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->maxLength(), 25);
  auto* save = d.findChild<QPushButton*>("save");
  // Blanks alone count as no name: Save leaves the prompt open and puts its refusal in the shared
  // message window.
  QTest::keyClicks(entry, "   ");
  save->click();
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(platform::MessageWindow::instance().text(), "Enter a name for the Word Document");
  // setText replaces the three blanks; typed keys would be added behind them.
  entry->setText("May letters");
  save->click();
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.name(), "May letters");
  // the first time there is no refused name to show
  reports::DocumentNameDialog first("");
  // The label is left out altogether, not shown empty, so code that looks it up must expect null.
  EXPECT_EQ(first.findChild<QLabel*>("existing"), nullptr);
}

TEST(MakewordDialogs, TheDatePromptStartsOnToday) {
  reports::MergeDateDialog d;
  auto* day = d.findChild<QDateEdit*>("completed");
  ASSERT_NE(day, nullptr);
  EXPECT_EQ(d.date(), QDate::currentDate());
  // The date is changed after the dialog is built, so date() has to give the edit's present value
  // rather than the starting day.
  day->setDate(QDate(2003, 11, 12));
  EXPECT_EQ(d.date(), QDate(2003, 11, 12));
}

}  // namespace
