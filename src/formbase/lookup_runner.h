// The way from a form's pop-up key to the dispatchers: the bases name a dispatcher and hand over
// what the lookup needs (the form, its folders and settings, its data session and variables); the
// lookups install the runner that carries it out. The bases sit below the lookups, so the runner
// is installed at start-up (and by tests), never by static registration.
#pragma once
#include <functional>
#include <string>

class QWidget;

namespace xbase {
class DataSession;
}

namespace formbase {

struct FormContext;
class Variables;

struct LookupRequest {
  std::string dispatcher;  // "kbrfpop"
  std::string binding;     // the focused box's binding name
  QWidget* form = nullptr;  // the calling form: the picker windows open over it
  const FormContext* context = nullptr;
  xbase::DataSession* session = nullptr;  // the form's open tables
  Variables* variables = nullptr;
};

using LookupRunner = std::function<void(const LookupRequest&)>;

// Empty: no runner (the keys then say "Popup selection is not available for this field").
void setLookupRunner(LookupRunner runner);
void runLookup(const LookupRequest& request);

}  // namespace formbase
