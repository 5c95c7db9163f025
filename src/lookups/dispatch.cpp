// Carrying out a dispatcher's cases (see dispatch.h).
#include "lookups/dispatch.h"

#include "formbase/core/registry.h"
#include "lookups/lookup_context.h"
#include "lookups/picker_session.h"
#include "xbase/data_session.h"

namespace lookups {
namespace {

// The caller's selected work area, selected again however the lookup ends.
class SelectionKeeper {
 public:
  // Keeps the alias, not a pointer to the work area, since a lookup may close that area before the
  // destructor runs.
  explicit SelectionKeeper(xbase::DataSession* s) : session_(s) {
    if (session_ && session_->selected()) alias_ = session_->selected()->alias();
  }
  ~SelectionKeeper() {
    // An alias that is no longer open is left alone, as is a session that had nothing selected.
    if (session_ && !alias_.empty() && session_->has(alias_)) session_->select(alias_);
  }

 private:
  xbase::DataSession* session_;
  std::string alias_;
};

}  // namespace

DispatchAction actionOf(const DispatchCase& c, const LookupContext& ctx) {
  // A rule replaces the case's fixed fields entirely; without one the message stays empty.
  return c.rule ? c.rule(ctx) : DispatchAction{c.picker, c.program, c.guardTable, c.guardMessage, ""};
}

const DispatchCase* findCase(const Dispatcher& d, std::string_view binding) {
  for (const DispatchCase& c : d.cases)
    if (c.test.matches(binding)) return &c;
  // A found case is a pointer into `d.cases`, good only while that table lives unchanged.
  return nullptr;
}

void dispatch(const Dispatcher& d, const std::string& popfield, LookupContext& ctx) {
  // Declared first so that its destructor covers every return below.
  SelectionKeeper keep(ctx.form.session);
  const DispatchCase* c = findCase(d, popfield);
  if (!c) {
    ctx.show(kNotAvailable);
    return;
  }
  const DispatchAction a = actionOf(*c, ctx);
  // The order decides: a message ends the call before the guard is tested, and the guard is tested
  // before a program or picker starts.
  if (!a.message.empty()) {
    ctx.show(a.message);
    return;
  }
  if (!a.guardTable.empty() && !ctx.tableExists(a.guardTable)) {
    ctx.show(a.guardMessage);
    return;
  }
  // A program wins over a picker when an action names both.
  if (!a.program.empty()) {
    const LookupProgram* p = ctx.form.registry ? ctx.form.registry->get<LookupProgram>(a.program) : nullptr;
    if (!p || !p->run)
      ctx.message(kFeatureNotAvailable);
    else
      p->run(ctx, popfield);
    return;
  }
  if (!a.picker.empty()) openPicker(a.picker, popfield, ctx);
}

const Dispatcher* findDispatcher(const LookupContext& ctx, std::string_view name) {
  return ctx.form.registry ? ctx.form.registry->get<Dispatcher>(name) : nullptr;
}

void dispatch(std::string_view dispatcher, const std::string& popfield, LookupContext& ctx) {
  if (const Dispatcher* d = findDispatcher(ctx, dispatcher))
    dispatch(*d, popfield, ctx);
  else
    ctx.message(kFeatureNotAvailable);
}

}  // namespace lookups
