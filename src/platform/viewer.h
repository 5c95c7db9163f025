// Showing a written file (a PDF, a workbook) in the desktop's program for it. The caller learns
// whether a program could be started, so that a file nobody sees is at least named to the user.
#pragma once
#include <QString>
#include <functional>

namespace platform {

// Empty when a program to show `path` was started; else why not, in plain words.
QString openInViewer(const QString& path);

// The message that names a written file no program could show.
QString fileNotShown(const QString& path, const QString& why);

// Tests put their own opener in place of the desktop's (empty function: the desktop's again).
void useViewerOpener(std::function<QString(const QString& path)> opener);

}  // namespace platform
