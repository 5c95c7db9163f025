// Starting another program without waiting for it: a fixed program path and an argument list,
// never a shell, so no text reaching the arguments can change what runs.
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

struct StartOutcome {
  bool started = false;
  qint64 pid = 0;
  QString error;  // why it did not start, in plain words
};

// Why `program` cannot be started (not there, or not a program that may be run); empty when it can.
QString cannotStart(const QString& program);

StartOutcome startDetached(const QString& program, const QStringList& arguments,
                           const QString& workingFolder = {});

}  // namespace platform
