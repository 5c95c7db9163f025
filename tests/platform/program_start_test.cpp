// Starting another program without waiting, through a fixed path and an argument list.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/program_start.h"
#include "support/qt/ui_helpers.h"

namespace {

// Runs platform::startDetached once on a small shell script that writes its arguments to a file,
// and then on three paths that cannot be run. The first test bounds the time the call takes, waits
// for the script's file and compares it with the list passed in. The second wants a refusal whose
// error text holds the path.
TEST(ProgramStart, ArgumentsArriveLiterallyAndTheCallReturnsAtOnce) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString script = dir.filePath("fake-scan");
  const QString out = dir.filePath("args.txt");
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The list is written to a .tmp file and renamed only when complete, so the wait for args.txt
    // below cannot see half of it.
    f.write("#!/bin/sh\nexec >/dev/null 2>&1\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
            "mv \"$0.tmp\" \"$(dirname \"$0\")/args.txt\"\nsleep 3\n");
  }
  QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const QStringList args = {"/srv/roads data/", "; touch injected", "$(touch injected)", "`x`"};
  QElapsedTimer clock;
  clock.start();
  const platform::StartOutcome r = platform::startDetached(script, args, dir.path());
  EXPECT_LT(clock.elapsed(), 1500);  // the program sleeps 3 s; the call did not wait
  ASSERT_TRUE(r.started) << r.error.toStdString();
  EXPECT_GT(r.pid, 0);
  ASSERT_TRUE(uitest::pumpUntil([&] { return QFile::exists(out); }, 5000));
  QFile f(out);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts), args);
  EXPECT_FALSE(QFile::exists(dir.filePath("injected")));
}

TEST(ProgramStart, MissingOrNonExecutableProgramIsReported) {
  QTemporaryDir dir;
  const QString plain = dir.filePath("not-a-program");
  QFile f(plain);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  // Three ways to fail: a path with no file, a file without execute permission, and a folder.
  for (const QString& program : {dir.filePath("callward-scan"), plain, dir.path()}) {
    const platform::StartOutcome r = platform::startDetached(program, {});
    EXPECT_FALSE(r.started) << program.toStdString();
    EXPECT_TRUE(r.error.contains(program)) << r.error.toStdString();
  }
}

}  // namespace
