// The batch geocoding's progress as the clerk sees it, with a service that answers slowly: each
// record's text is painted before that record goes to the service, and the window is painted
// again while an answer is awaited, with the bar of records done and to do once the run has taken
// a second.
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/geo_log_fixture.h"
#include "geo/log_geocoding.h"
#include "platform/message_window.h"
#include "platform/widget_user_io.h"

using th::N;

namespace {

// Shows and paints like the program; the closing count is taken without waiting for a key.
struct PaintingIo : platform::WidgetUserIo {
  PaintingIo() : WidgetUserIo(nullptr) {}
  std::string showAndWait(const std::string& text) override {
    closing = text;
    return " ";
  }
  std::string closing;
};

struct Painted {
  QString what;       // the text, or the bar's "n of m"
  size_t requests;    // requests the service had been sent when it was painted
};

// Records each painting of the message window's text and bar.
class PaintLog : public QObject {
 public:
  PaintLog(const geotest::LocalHttpsServer& server) : server_(server) {
    platform::MessageWindow& w = platform::MessageWindow::instance();
    text_ = w.findChild<QLabel*>("messageText");
    bar_ = w.progressBar();
    text_->installEventFilter(this);
    bar_->installEventFilter(this);
  }
  ~PaintLog() override {
    text_->removeEventFilter(this);
    bar_->removeEventFilter(this);
  }
  std::vector<Painted> texts, bars;

  // The request count when `text` was first painted; -1 when it never was.
  long firstPaintOf(const QString& text) const {
    for (const Painted& p : texts)
      if (p.what == text) return long(p.requests);
    return -1;
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) {
      const size_t sent = server_.requests().size();
      if (o == text_) texts.push_back({text_->text(), sent});
      else bars.push_back({bar_->text(), sent});
    }
    return false;
  }

 private:
  const geotest::LocalHttpsServer& server_;
  QLabel* text_ = nullptr;
  QProgressBar* bar_ = nullptr;
};

// Two calls to look up, the second behind one with an address already.
struct ThreeCallFolder : geotest::GeoLogFolder {
  ThreeCallFolder()
      : GeoLogFolder({{{{"latitude", N(41.1)}, {"longitude", N(-81.1)}}},
                      {{{"latitude", N(41.2)}, {"longitude", N(-81.2)}, {"address", th::S("12 MAIN ST")}}},
                      {{{"latitude", N(41.3)}, {"longitude", N(-81.3)}}}}) {}
};
using BatchProgress = geotest::AnsweringServerTest<ThreeCallFolder>;

}  // namespace

TEST_F(BatchProgress, EachTextIsPaintedBeforeItsRecordIsSentAndTheWindowIsRedrawnWhileAnAnswerIsAwaited) {
  server.delayAnswers(2);
  platform::keepScreenDrawnWhileWaiting();
  PaintingIo io;
  PaintLog log(server);

  const geo::LogGeocodingRun run = geo::geocodeLog(f.data.str(), f.program.str(), io);
  EXPECT_EQ(run.sent, 2);
  EXPECT_EQ(io.closing, "     2 Callward Records updated");

  const QString first = QString::fromStdString(geo::geocodingProgressText(1));
  const QString third = QString::fromStdString(geo::geocodingProgressText(3));
  EXPECT_EQ(log.firstPaintOf(first), 0) << "the first record's text was on the screen before it was sent";
  EXPECT_EQ(log.firstPaintOf(third), 1) << "the third record's text was on the screen before it was sent";
  // The first answer took two seconds: meanwhile the bar came, counting records done and to do.
  ASSERT_FALSE(log.bars.empty());
  EXPECT_EQ(log.bars.front().what, "0 of 3");
  EXPECT_EQ(log.bars.front().requests, 1u);
  size_t paintedWhileWaiting = 0;
  for (const Painted& p : log.texts)
    if (p.requests == 1 && p.what == first) ++paintedWhileWaiting;
  EXPECT_GE(paintedWhileWaiting + log.bars.size(), 2u) << "the window was drawn again during the wait";
  platform::MessageWindow::instance().clear();
  EXPECT_FALSE(platform::MessageWindow::instance().progressBar()->isVisible());
}
