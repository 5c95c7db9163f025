/*
 * Waits by running Qt's event loop, in 5 ms steps when a condition is watched, so timers and
 * events go on.
 */
#include "event_pump.h"

#include <QElapsedTimer>
#include <QTest>

namespace testsupport {

bool pumpUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return done();
    QTest::qWait(5);
  }
  return true;
}

void pump(int ms) { QTest::qWait(ms); }

}  // namespace testsupport
