// Pages 3 to 5 and the field rules as the form runs them: the receiver button only while editing,
// its message without a receiver and its position with one; the PDF page loading only a local
// file; the priority's due date and the route rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QPdfDocument>
#include <QPdfView>

#include "support/tagged_jpeg.h"
#include "platform/gps/gps_receiver.h"
#include "support/zlog_form_fixture.h"

using namespace calllogtest;
using xbase::Value;

namespace {

// Stands in for a real receiver: it keeps the port for the test to read, gives a fixed position,
// and returns from `connected()` whatever the test puts in `answer`. The port starts at -1, so a
// port set by the form can be told from none set.
struct FakeReceiver : platform::GpsReceiver {
  int port = -1, answer = 0;
  void setPort(int p) override { port = p; }
  void setSpeed(int) override {}
  void open() override {}
  int connected() override { return answer; }
  double latitude() const override { return 41.25; }
  double longitude() const override { return -83.5; }
  void close() override {}
};

}  // namespace

TEST(ZlogMedia, TheReceiverButtonWorksWhileEditingAndTellsWhenNoReceiverAnswers) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}}}},
               {{"gpsdeflt", {{{{"portno", S("02")}, {"baudrate", S("4800")}}}}}});
  auto fake = std::make_unique<FakeReceiver>();
  // The form takes ownership in the move that follows, so the plain pointer is taken first. It
  // stays valid while the form keeps this receiver.
  FakeReceiver* receiver = fake.get();
  f.form->receiver = std::move(fake);
  auto* button = f.form->findChild<QPushButton*>("retrieveGps");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->isEnabled());

  f.form->bar()->cmdEdit->click();
  ASSERT_TRUE(button->isEnabled());
  button->click();
  // The stored text "02" reaches the receiver as the number 2.
  EXPECT_EQ(receiver->port, 2);
  ASSERT_FALSE(f.io.waited.empty());
  EXPECT_EQ(f.io.waited.back(), "GPS Receiver not communicating on port        2 Check System Variables");
  // Without an answer no position may be written; the blank number field reads as 0.
  EXPECT_EQ(f.form->mainTable()->get("latitude").number, 0);

  // With 2 as the answer the same button takes the position, so the form asks the receiver again
  // at the second click.
  receiver->answer = 2;
  button->click();
  EXPECT_DOUBLE_EQ(f.form->mainTable()->get("latitude").number, 41.25);
  EXPECT_DOUBLE_EQ(f.form->mainTable()->get("longitude").number, -83.5);
  EXPECT_EQ(f.shown("zlog.latitude").toDouble(), 41.25);
}

TEST(ZlogMedia, ThePdfPageLoadsOnlyALocalFile) {
  struct Case {
    const char* what;
    std::string pdffile;
    bool loaded;
  };
  // Declared before the loop, so the PDF file lasts through all the cases.
  LogFolder scratch;
  const std::string local = scratch.root.file("work.pdf");
  {
    // The smallest document a PDF reader opens: one empty page.
    QFile out(QString::fromStdString(local));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // No cross-reference table is written, so the reader has to find the objects by scanning. The
    // file closes at the end of the block, which puts its bytes on disk before a form opens it.
    out.write("%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
              "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\ntrailer<</Root 1 0 R>>\n%%EOF\n");
  }
  // `/dev/zero` can be opened but has no end, so reading it whole would not finish. The web
  // address points at this machine, so the case needs no outside network.
  for (const Case& c : {Case{"no document: the blank one the program carries", "", true},
                        Case{"a local file", local, true}, Case{"a web address", "https://127.0.0.1:9/x.pdf", false},
                        Case{"a device", "/dev/zero", false}}) {
    SCOPED_TRACE(c.what);
    FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"pdffile", S(c.pdffile)}}}});
    auto* view = f.form->findChild<QPdfView*>("pdfView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->document()->status() == QPdfDocument::Status::Ready, c.loaded);
    // The caption follows the stored path and not the loading: the device is not loaded, yet its
    // page says DISPLAYED.
    EXPECT_EQ(f.form->pageCaption(5), c.pdffile.empty() ? "PDF" : "PDF (DISPLAYED)");
  }
}

TEST(ZlogMedia, PriorityGivesTheDueDateAndTheRouteItsLowestSection) {
  // Section 002 is stored before 001, so taking the route's first stored record would give UPPER
  // ROAD and fail the test.
  FormFolder f("0000000041", {},
               {{"zprior", {{{{"assignment", S("URGENT")}, {"overdue_in", N(3)}}}}},
                {"rdmast",
                 {{{{"route", S("CR5")}, {"loccode", S("CR5    002")}, {"roadname", S("UPPER ROAD")}}},
                  {{{"route", S("CR5")}, {"loccode", S("CR5    001")}, {"roadname", S("LOWER ROAD")},
                    {"fromloc", S("MAIN ST")}, {"toloc", S("ELM ST")}}}}}});
  f.add();
  // The date goes in before the priority because the due date is counted from it at that moment:
  // 03/01 plus 3 days is 03/04.
  f.type("zlog.date", "03/01/2024");
  f.type("zlog.priority", "URGENT");
  EXPECT_EQ(f.shown("zlog.datedue"), "03/04/2024");
  f.type("zlog.date", "03/10/2024");  // a later change of the call date leaves it
  EXPECT_EQ(f.shown("zlog.datedue"), "03/04/2024");
  f.type("zlog.route", "CR5");
  EXPECT_EQ(f.shown("zlog.rdname"), "LOWER ROAD");
  EXPECT_EQ(f.shown("zlog.location"), "MAIN ST");
  EXPECT_EQ(f.shown("zlog.toloc"), "ELM ST");
}

TEST(ZlogMedia, TheFileDialogsOpenButtonCarriesTheCaptionGiven) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}}}});
  QString seen;
  // `chooseFile` does not return while its dialog is open, so the timer is set beforehand and
  // fires inside the dialog's event loop.
  QTimer::singleShot(50, qApp, [&seen] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) {
        for (QPushButton* b : d->findChildren<QPushButton*>())
          if (b->text() == "Browse") seen = b->text();
        // Ends the dialog so that `chooseFile` can return, with an empty path.
        d->reject();
      }
  });
  EXPECT_EQ(f.form->media().chooseFile("Select Image file ", "Browse image file (*.jpg)", "Browse"), QString());
  EXPECT_EQ(seen, "Browse");
}

TEST(ZlogMedia, AGeocodedPhotoGivesItsPositionAndDateAndOneWithoutTagsChangesNothing) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"latitude", N(40)}, {"longitude", N(-80)}}}});
  f.form->bar()->cmdEdit->click();
  const std::string tagged = f.root.file("tagged.jpg"), plain = f.root.file("plain.jpg");
  // Degrees, minutes and seconds are fractions: 41 + 30/60 = 41.5, and 81 + 45/60 + 36/3600 =
  // 81.76, negative because of the W.
  writeTaggedJpeg(tagged, {"2001:05:01 10:20:30", "41/1 30/1 0/1", "N", "81/1 45/1 36/1", "W"});
  writeTaggedJpeg(plain, {});
  std::string chosen = plain;
  QString accept;
  // `chosen` is captured by reference, so assigning it changes the photo that the next click gets.
  f.form->media().chooseFile = [&chosen, &accept](const QString&, const QString&, const QString& button) {
    accept = button;
    return QString::fromStdString(chosen);
  };
  auto* button = f.form->findChild<QPushButton*>("selectGeocodedPhoto");

  // The photo without tags goes first, while the form still holds 40 and -80, so a wrong overwrite
  // would show.
  button->click();
  EXPECT_EQ(accept, "Browse");  // the chooser's open button
  EXPECT_FALSE(f.io.all.empty());  // told why nothing changed
  EXPECT_EQ(f.shown("zlog.latitude").toDouble(), 40);
  EXPECT_EQ(f.shown("zlog.longitude").toDouble(), -80);

  chosen = tagged;
  button->click();
  EXPECT_DOUBLE_EQ(f.shown("zlog.latitude").toDouble(), 41.5);
  EXPECT_DOUBLE_EQ(f.shown("zlog.longitude").toDouble(), -81.76);
  EXPECT_EQ(f.shown("zlog.gpspic"), QString::fromStdString(tagged));
  // A photo older than the start-up date gets the start-up date (here: none set, so today).
  EXPECT_EQ(f.shown("zlog.gpsdate"), QDate::currentDate().toString("MM/dd/yyyy"));
  EXPECT_EQ(f.form->pageCaption(4), "GPS (DISPLAYED)");
}

TEST(ZlogMedia, AChosenPathTheLogCannotHoldIsRefusedAndTheFieldKeepsItsPath) {
  FormFolder f("0000000041", {{{{"logno", S("0000000007")}, {"picfile", S("/pics/old.jpg")}}}});
  f.form->bar()->cmdEdit->click();
  f.form->media().chooseFile = [](const QString&, const QString&, const QString&) {
    return QString::fromUtf8("/pics/Фото/1.jpg");
  };
  f.form->findChild<QPushButton*>("selectPicture1")->click();
  ASSERT_FALSE(f.messages.empty());
  // Each character that does not fit is named once: the second "о" of the folder name is not
  // repeated.
  EXPECT_EQ(f.messages.back().text.toStdString(),
            "The chosen file's path cannot be stored: it holds \"Ф\", \"о\", \"т\" - the table's code page has no such "
            "character");
  // A character field comes back padded with blanks to its width, hence the trim.
  EXPECT_EQ(xbase::rtrim(f.form->mainTable()->text("picfile").bytes), "/pics/old.jpg");
}
