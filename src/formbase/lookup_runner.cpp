// The installed lookup runner (see lookup_runner.h).
#include "formbase/lookup_runner.h"

#include "formbase/form_io.h"

namespace formbase {
namespace {

// The static is made on first use, so setLookupRunner can be called at any point of start-up.
// Until then the empty runner makes runLookup show its message.
LookupRunner& runner() {
  static LookupRunner r;
  return r;
}

}  // namespace

void setLookupRunner(LookupRunner r) { runner() = std::move(r); }

void runLookup(const LookupRequest& request) {
  if (runner() && !request.dispatcher.empty())
    runner()(request);
  else
    formbase::FormIo(request.form).show(QStringLiteral("Popup selection is not available for this field"));
}

}  // namespace formbase
