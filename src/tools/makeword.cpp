// The merge program `makeword`, started from the program folder, whose settings file `control`
// names the data folder: a letter to each caller whose call was completed on the day asked,
// shown, printed or saved as the user answers.
#include <QApplication>
#include <QMessageBox>

#include "reports/forms/makeword_run.h"
#include "shell/paths.h"
#include "shell/settings.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("callward");
  auto settings = shell::Settings::load("control");
  if (!settings.found) {
    QMessageBox::critical(nullptr, "Merge",
                          "The settings file control is not in this folder. Start the merge in the program folder.");
    return 1;
  }
  return reports::runMakewordProgram(shell::dataFolder(settings.settings));
}
