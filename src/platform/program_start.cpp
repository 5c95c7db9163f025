// QProcess::startDetached with a check that the program is there and may be run.
#include "platform/program_start.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

StartOutcome startDetached(const QString& program, const QStringList& arguments,
                           const QString& workingFolder) {
  StartOutcome out;
  const QFileInfo info(program);
  if (!info.exists()) {
    out.error = QStringLiteral("%1 was not found").arg(program);
    return out;
  }
  if (!info.isFile() || !info.isExecutable()) {
    out.error = QStringLiteral("%1 is not a program that can be run").arg(program);
    return out;
  }
  QProcess process;
  process.setProgram(program);
  process.setArguments(arguments);
  if (!workingFolder.isEmpty()) process.setWorkingDirectory(workingFolder);
  process.setStandardInputFile(QProcess::nullDevice());
  out.started = process.startDetached(&out.pid);
  if (!out.started) out.error = process.errorString();
  return out;
}

}  // namespace platform
