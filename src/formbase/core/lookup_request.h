// What a form's pop-up key hands to the lookups: the dispatcher it names and what the lookup
// needs (the form, its folders and settings, its data session and variables).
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

// The one that carries a request out: the lookups' windows file it as a hook of the run's registry.
using LookupRunner = std::function<void(const LookupRequest&)>;

}  // namespace formbase
