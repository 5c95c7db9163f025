// QProcess::startDetached with a check that the program is there and may be run.
#include "platform/program_start.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

// Checks a program path and launches it as a process of its own, reporting failure as text.
// startDetached calls cannotStart first, and only an empty answer lets the launch go on.
QString cannotStart(const QString& program) {
  const QFileInfo info(program);
  if (!info.exists()) return QStringLiteral("%1 was not found").arg(program);
  if (!info.isFile() || !info.isExecutable()) return QStringLiteral("%1 is not a program that can be run").arg(program);
  return {};
}

StartOutcome startDetached(const QString& program, const QStringList& arguments,
                           const QString& workingFolder) {
  StartOutcome out;
  out.error = cannotStart(program);
  if (!out.error.isEmpty()) return out;
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  // Standard input is the null device, so a child that reads it meets end of file at once.
  process.setStandardInputFile(QProcess::nullDevice());
  out.started = process.startDetached(&out.pid);
  // A start can still fail after the check passed; the reason then comes from QProcess.
  if (!out.started) out.error = process.errorString();
  return out;
}

}  // namespace platform
