// Carrying out a dispatcher's cases (see dispatch.h).
#include "lookups/dispatch.h"

#include "lookups/lookup_context.h"
#include "lookups/picker_session.h"
#include "xbase/data_session.h"

namespace lookups {
namespace {

// The caller's selected work area, selected again however the lookup ends.
class SelectionKeeper {
 public:
  explicit SelectionKeeper(xbase::DataSession* s) : session_(s) {
    if (session_ && session_->selected()) alias_ = session_->selected()->alias();
  }
  ~SelectionKeeper() {
    if (session_ && !alias_.empty() && session_->has(alias_)) session_->select(alias_);
  }

 private:
  xbase::DataSession* session_;
  std::string alias_;
};

}  // namespace

const DispatchCase* findCase(const Dispatcher& d, std::string_view binding) {
  for (const DispatchCase& c : d.cases)
    if (c.test.matches(binding)) return &c;
  return nullptr;
}

void dispatch(const Dispatcher& d, const std::string& popfield, LookupContext& ctx) {
  SelectionKeeper keep(ctx.session);
  const DispatchCase* c = findCase(d, popfield);
  if (!c) {
    ctx.show(kNotAvailable);
    return;
  }
  if (!c->guardTable.empty() && !ctx.tableExists(c->guardTable)) {
    ctx.show(c->guardMessage);
    return;
  }
  if (!c->program.empty()) {
    auto it = ctx.programs.find(c->program);
    if (it == ctx.programs.end())
      ctx.message(kFeatureNotAvailable);
    else
      it->second(popfield);
    return;
  }
  openPicker(c->picker, popfield, ctx);
}

void dispatch(std::string_view dispatcher, const std::string& popfield, LookupContext& ctx) {
  if (const Dispatcher* d = findDispatcher(dispatcher))
    dispatch(*d, popfield, ctx);
  else
    ctx.message(kFeatureNotAvailable);
}

}  // namespace lookups
