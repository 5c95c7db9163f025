// The run's context.
#include "shell/run_context.h"

#include <memory>

#include "shell/paths.h"

namespace shell {
namespace {
// Built on first use, so code that runs during static start-up can already ask for the context.
std::unique_ptr<RunContext>& holder() {
  static std::unique_ptr<RunContext> ctx = std::make_unique<RunContext>();
  return ctx;
}
}  // namespace

RunContext& run() { return *holder(); }
// Destroys the old context, so a reference taken from run() before this call must not be used
// after it.
void resetRun() { holder() = std::make_unique<RunContext>(); }

// The shell:: prefix is needed: inside the member, the plain name would find the member itself and
// hide the free function.
std::string RunContext::dataFolder() const { return shell::dataFolder(settings); }
std::string RunContext::programFolder() const { return shell::programFolder(settings); }

data::Folders RunContext::foldersFor(const char* dataSetting) const {
  return {settingFolder(settings, dataSetting), programFolder(), settingFolder(settings, "cfz")};
}

// The folders, company and curapp are copies from this moment, while c.setting looks a value up in
// run() at each call and so sees later changes.
formbase::FormContext RunContext::formContext() const {
  formbase::FormContext c;
  c.dataFolder = dataFolder();
  c.programFolder = programFolder();
  c.company = trimRight(settings.text("cfcompany"));
  c.setting = [](std::string_view name) { return run().settings.text(name); };  // the run's, as they are then
  c.curapp = curapp;
  return c;
}

std::string RunContext::tablePath(const std::string& fileName) const {
  return shell::tablePath(settings, fileName);
}

}  // namespace shell
