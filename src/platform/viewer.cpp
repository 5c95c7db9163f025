// The desktop's opener (xdg-open) run as a child: it ends at once with an error when no program
// is set up for the file's type, and otherwise stays with the program it started, which is then
// left to run.
#include "platform/viewer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {
namespace {

std::function<QString(const QString&)>& opener() {
  static std::function<QString(const QString&)> f;
  return f;
}

QString desktopOpen(const QString& path) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (program.isEmpty()) return QStringLiteral("this desktop has no program to open files with");
  auto* process = new QProcess(QCoreApplication::instance());
  process->setProgram(program);
  process->setArguments({path});
  process->setStandardInputFile(QProcess::nullDevice());
  process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
  QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
  process->start();
  if (!process->waitForStarted(3000)) {
    process->deleteLater();
    return QStringLiteral("the program to open files with could not be started");
  }
  // An opener that finds no viewer says so within moments; one that found one waits for it.
  if (process->waitForFinished(1500) &&
      (process->exitStatus() != QProcess::NormalExit || process->exitCode() != 0))
    return QStringLiteral("no program is set up to show %1 files").arg(QFileInfo(path).suffix().toUpper());
  return {};
}

}  // namespace

QString openInViewer(const QString& path) { return opener() ? opener()(path) : desktopOpen(path); }

QString fileNotShown(const QString& path, const QString& why) {
  return QStringLiteral("The file was written to\n%1\nIt could not be shown: %2.")
      .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()), why);
}

void useViewerOpener(std::function<QString(const QString&)> f) { opener() = std::move(f); }

}  // namespace platform
