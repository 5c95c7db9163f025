/*
 * Builds the spec a utility dialog starts from: the given texts, a Continue exit in place of the
 * printer/screen one, and no pop-ups.
 */
#include "formbase/program_dialog.h"

namespace formbase {

DialogSpec programDialog(std::string name, std::string caption, std::string heading,
                         std::vector<std::string> explanation) {
  DialogSpec s;
  s.name = std::move(name);
  s.caption = std::move(caption);
  s.heading = std::move(heading);
  s.explanation = std::move(explanation);
  s.outputs.printerScreenExit = false;
  s.outputs.continueExit = true;
  s.popups = false;
  return s;
}

}  // namespace formbase
