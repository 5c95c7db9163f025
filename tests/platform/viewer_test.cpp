// The desktop's opener: one that finds no program for the file is told apart from one that
// started a viewer, and the message then names the file by its full path.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/viewer.h"

namespace {

TEST(Viewer, OpenerThatFindsNoProgramIsReportedWithTheFullPath) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QByteArray oldPath = qgetenv("PATH");
  struct Case {
    const char* script;
    bool shown;
  };
  for (const Case& c : {Case{"#!/bin/sh\necho 'no method available for opening' >&2\nexit 3\n", false},
                        Case{"#!/bin/sh\nexit 0\n", true}, Case{"#!/bin/sh\nsleep 2\n", true}}) {
    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
    opener.write(c.script);
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("PATH", bin.path().toUtf8() + ":" + oldPath);
    const QString why = platform::openInViewer("pdffiles/selfiles.xlsx");
    qputenv("PATH", oldPath);
    EXPECT_EQ(why.isEmpty(), c.shown) << c.script;
    if (!c.shown) {
      EXPECT_EQ(why, "no program is set up to show XLSX files");
    }
  }
  EXPECT_EQ(platform::fileNotShown("pdffiles/selfiles.xlsx", "no program is set up to show XLSX files"),
            "The file was written to\n" + QDir::current().absoluteFilePath("pdffiles/selfiles.xlsx") +
                "\nIt could not be shown: no program is set up to show XLSX files.");
}

}  // namespace
